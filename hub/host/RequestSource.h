#pragma once

#include <optional>
#include <string>

#include "hub/host/ManagementPeer.h"

namespace ZyrSc {

// Who the request that the stack is processing comes from, asked by the
// hub's stack callbacks while they run. Main thread only.
class RequestSource {
public:
    virtual ~RequestSource() = default;

    // The peer the request came straight from over BACnet/SC, with its
    // certificate identity; none for a request that was routed (the NPDU
    // names a source network), came through the hub connector from a remote
    // hub or over another data link: no identity of theirs has been checked.
    virtual std::optional<ManagementPeer> DirectPeer() const = 0;
    // What wrong passwords of the request count against: the certificate
    // identity of the connection it arrived on; one key shared by requests
    // that arrived on none.
    virtual std::string PasswordKey() const = 0;
    // Whom the log lines about the request's refusals are summarised under:
    // the remote address of its connection, or a fixed text for none.
    virtual std::string LogSource() const = 0;
};

}  // namespace ZyrSc
