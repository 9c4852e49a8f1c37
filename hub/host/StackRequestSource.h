#pragma once

#include <optional>
#include <string>

#include "hub/host/RequestOrigin.h"
#include "hub/host/RequestSource.h"
#include "hub/host/StackApi.h"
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
    // Whether the stack is processing a message that arrived from the network.
    bool ProcessingReceived() const { return origin_.Arrived().has_value(); }

    // The key of a certificate identity: its digest in hex.
    static std::string KeyOf(const ScPeerIdentity& identity);

private:
    RequestOrigin origin_;
    const ScHostTransport& transport_;
};

}  // namespace ZyrSc
