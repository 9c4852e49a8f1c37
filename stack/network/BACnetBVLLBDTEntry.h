#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/ICodable.h"
#include "stack/encoding/IRenderable.h"
#include "stack/network/BACnetBipAddress.h"

#include <array>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// One entry of a broadcast distribution table in its Annex J wire form: a
// peer BBMD's B/IP address (6 octets) and its broadcast distribution mask
// (4 octets), 10 octets in all. A refused argument leaves its member zero;
// the codec records nothing in the error container.
class BACnetBVLLBDTEntry : public ICodable, public IRenderable {
    BACNET_LOG_CLASS(BACnetBVLLBDTEntry)
public:
    static constexpr std::uint16_t kEncodedLength = 10;

    BACnetBVLLBDTEntry() = default;
    BACnetBVLLBDTEntry(const std::uint8_t* bbmdIpAddress, std::uint8_t addressLength,
                       const std::uint8_t* distributionMask, std::uint8_t maskLength);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;

    std::string GetName() const override { return "BACnetBVLLBDTEntry"; }
    // "bbmdaddress" (192.168.1.10:47808) and "broadcastdistributionmask" (FFFFFF00).
    bool GetAttributes(RenderableAttributes& attributes) const override;

    bool SetHostIpAddress(const std::uint8_t* bbmdIpAddress, std::uint16_t length);
    bool SetDistributionMask(const std::uint8_t* distributionMask, std::uint16_t length);
    bool GetHostIpAddress(std::uint8_t* ipAddress, std::uint16_t length) const;
    // Where a broadcast for this peer is sent: each IPv4 octet of the
    // address ORed with the inverted mask octet, the port unchanged. An
    // all-ones mask gives the peer itself (two-hop), a subnet mask the
    // directed broadcast of the peer's subnet (one-hop).
    bool CalculateBBMDAddress(std::uint8_t* connectionString, std::uint16_t length) const;

    const BipAddress& Address() const { return address_; }
    const std::array<std::uint8_t, kBipMaskLength>& Mask() const { return mask_; }
    bool operator==(const BACnetBVLLBDTEntry& other) const {
        return address_ == other.address_ && mask_ == other.mask_;
    }

private:
    BipAddress address_{};
    std::array<std::uint8_t, kBipMaskLength> mask_{};
};

}  // namespace ZyrBACnetStack
