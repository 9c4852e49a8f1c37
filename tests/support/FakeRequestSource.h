#pragma once

#include <optional>
#include <string>

#include "hub/host/RequestSource.h"

namespace ZyrTest {

// Who a test says the request being processed comes from.
class FakeRequestSource final : public ZyrSc::RequestSource {
public:
    std::optional<ZyrSc::ManagementPeer> peer;  // none: routed, remote or another data link
    std::string passwordKey = "unidentified";
    std::string logSource = "BACnet";

    // The request comes straight from `from`, whose wrong passwords count against it.
    void ComeFrom(const ZyrSc::ManagementPeer& from) {
        peer = from;
        passwordKey = from.writer.key;
        logSource = from.connection;
    }

    std::optional<ZyrSc::ManagementPeer> DirectPeer() const override { return peer; }
    std::string PasswordKey() const override { return passwordKey; }
    std::string LogSource() const override { return logSource; }
};

}  // namespace ZyrTest
