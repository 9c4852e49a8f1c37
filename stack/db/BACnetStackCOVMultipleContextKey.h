#pragma once

#include "stack/encoding/DebugMessage.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// The key under which a COV-multiple subscription context is stored: the
// subscriber's process identifier, the source network of its request, its
// connection string when that is 1 to 6 octets long (otherwise the address
// is empty and the context is told apart by its subscriber record), and
// whether its notifications are confirmed.
class BACnetStackCOVMultipleContextKey {
    BACNET_LOG_CLASS(BACnetStackCOVMultipleContextKey)
public:
    static constexpr std::uint8_t kMaxAddressLength = 6;

    // An address that is null or not 1 to 6 octets long is logged and left
    // empty.
    BACnetStackCOVMultipleContextKey(std::uint32_t processIdentifier, std::uint16_t networkNumber,
                                     const std::uint8_t* address, std::uint8_t addressLength,
                                     bool issueConfirmedNotifications);

    std::uint32_t GetProcessIdentifier() const { return processIdentifier_; }
    bool GetIssueConfirmedNotifications() const { return issueConfirmedNotifications_; }

    // By process identifier, then confirmed flag, network number, address
    // length and the address octets.
    bool operator<(const BACnetStackCOVMultipleContextKey& other) const;

private:
    std::uint32_t processIdentifier_;
    std::uint16_t networkNumber_;
    std::array<std::uint8_t, kMaxAddressLength> address_{};
    std::uint8_t addressLength_ = 0;
    bool issueConfirmedNotifications_;
};

}  // namespace ZyrBACnetStack
