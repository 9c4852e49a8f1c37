#pragma once

#include "stack/datatypes/BACnetAddress.h"
#include "stack/encoding/DebugMessage.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// The key under which a COV-multiple subscription context is stored: the
// subscriber's process identifier, whether its notifications are confirmed,
// and the address its notifications go to (network number and MAC, as the
// context is listed): the SNET and SADR of a routed subscriber, the VMAC of
// one on BACnet/SC, the B/IP address or MS/TP station of one on those
// links, and the connection string of a BACnet/SC peer known by nothing
// else.
class BACnetStackCOVMultipleContextKey {
    BACNET_LOG_CLASS(BACnetStackCOVMultipleContextKey)
public:
    static constexpr std::uint32_t kMaxAddressLength = BACnetAddress::kMaxMacLength;

    // A null or empty address is logged and left empty: a subscriber is
    // always reached at some address.
    BACnetStackCOVMultipleContextKey(std::uint32_t processIdentifier, std::uint16_t networkNumber,
                                     const std::uint8_t* address, std::uint8_t addressLength,
                                     bool issueConfirmedNotifications);

    std::uint32_t GetProcessIdentifier() const { return processIdentifier_; }
    bool GetIssueConfirmedNotifications() const { return issueConfirmedNotifications_; }
    std::uint16_t GetNetworkNumber() const { return networkNumber_; }
    // Null when the address is empty.
    const std::uint8_t* GetAddress() const { return addressLength_ == 0 ? nullptr : address_.data(); }
    std::uint8_t GetAddressLength() const { return addressLength_; }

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
