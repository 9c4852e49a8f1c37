#pragma once

#include <optional>
#include <string>

#include "hub/host/RequestOrigin.h"
#include "hub/host/RequestSource.h"
#include "hub/host/StackApi.h"
#include "hub/log/LogLinePeer.h"
#include "hub/transport/ScHostTransport.h"

namespace ZyrSc {

// Who the request the stack is processing comes from, by the stack's origin
// of the request and the transport's record of the connection that
// delivered it. A peer is named in log lines by its VMAC, remote address and
// certificate subject, escaped. Both must outlive it. Main thread only.
class StackRequestSource final : public RequestSource {
public:
    StackRequestSource(StackApi& stack, const ScHostTransport& transport)
        : origin_(stack, transport), transport_(transport) {}

    std::optional<ManagementPeer> DirectPeer() const override;
    std::string PasswordKey() const override;
    std::string LogSource() const override;
    // Whom the stack's lines are about while it works on a received frame,
    // from the moment it took it: the address and certificate identity of
    // the connection that delivered it (a hub connection by its URI); none
    // while it works on none.
    std::optional<LogLinePeerCopy> FramePeer() const;

    // The key of a certificate identity: its digest in hex.
    static std::string KeyOf(const ScPeerIdentity& identity);

private:
    RequestOrigin origin_;
    const ScHostTransport& transport_;
};

}  // namespace ZyrSc
