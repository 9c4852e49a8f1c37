#pragma once

#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetBDTEntry: SEQUENCE { bbmd-address [0] BACnetHostNPort,
// broadcast-mask [1] OCTET STRING OPTIONAL }, an element of a Network
// Port's BBMD_Broadcast_Distribution_Table: a BBMD's IPv4 address and UDP
// port and its 4-octet broadcast mask.
class BACnetBDTEntry : public BACnetValue<BACnetBDTEntry, BACnetStackDatatype::kBDTEntry> {
    BACNET_LOG_CLASS(BACnetBDTEntry)
public:
    static constexpr std::uint8_t kIpv4Length = 4;

    BACnetBDTEntry();
    // The first 4 octets of `ipAddress` and of `mask`; without a usable
    // address the entry is not valid, without a usable mask it has none.
    BACnetBDTEntry(const std::uint8_t* ipAddress, std::uint8_t ipAddressLength, std::uint16_t port,
                   const std::uint8_t* mask, std::uint8_t maskLength);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The octets Encode writes: the mask only when there is one.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "BDTEntry"; }
    // "bbmdAddress" and "broadcastMask".
    bool GetElements(RenderableElementList& elements) const override;

    bool SetBbmdAddress(const std::uint8_t* ipAddress, std::uint8_t length, std::uint16_t port);
    bool SetBroadcastMask(const std::uint8_t* mask, std::uint8_t length);

    // Null (and length 0) when the BBMD's host is not an IP address.
    const std::uint8_t* GetBbmdIpAddress() const;
    std::uint8_t GetBbmdIpAddressLength() const;
    std::uint16_t GetBbmdPort() const { return bbmdAddress_.GetPort(); }
    // Null (and length 0) when there is no mask.
    const std::uint8_t* GetBroadcastMask() const;
    std::uint8_t GetBroadcastMaskLength() const;

private:
    bool HasBroadcastMask() const { return broadcastMask_.IsValid(); }

    BACnetHostNPort bbmdAddress_;
    BACnetPrimitiveOctSTRING broadcastMask_;
};

}  // namespace ZyrBACnetStack
