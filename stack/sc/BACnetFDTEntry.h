#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetFDTEntry: SEQUENCE { bacnetip-address [0] OCTET STRING,
// time-to-live [1] Unsigned16, remaining-time-to-live [2] Unsigned16 }, an
// element of a Network Port's BBMD_Foreign_Device_Table. The address is a
// B/IP address and port: 6 octets for IPv4, 18 for IPv6.
class BACnetFDTEntry : public BACnetValue<BACnetFDTEntry, BACnetStackDatatype::kFDTEntry> {
    BACNET_LOG_CLASS(BACnetFDTEntry)
public:
    BACnetFDTEntry();
    // Not valid when the address is not 6 or 18 octets.
    BACnetFDTEntry(const std::uint8_t* address, std::uint8_t length, std::uint16_t timeToLive,
                   std::uint16_t remainingTimeToLive);
    BACnetFDTEntry(const BACnetFDTEntry& other);
    BACnetFDTEntry& operator=(const BACnetFDTEntry& other);
    ~BACnetFDTEntry() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "FDTEntry"; }
    // "bacnetIpAddress", "timeToLive" and "remainingTimeToLive".
    bool GetElements(RenderableElementList& elements) const override;

    // Stores the address and both times; refuses an address that is not 6
    // or 18 octets and leaves the entry not valid.
    bool SetIpAddress(const std::uint8_t* address, std::uint8_t length, std::uint16_t timeToLive,
                      std::uint16_t remainingTimeToLive);

    const std::uint8_t* GetIpAddress() const { return address_.GetValue(); }
    std::uint8_t GetIpAddressLength() const { return static_cast<std::uint8_t>(address_.GetLength()); }
    std::uint16_t GetTimeToLive() const { return static_cast<std::uint16_t>(timeToLive_.GetValue()); }
    std::uint16_t GetRemainingTimeToLive() const { return static_cast<std::uint16_t>(remaining_.GetValue()); }

private:
    bool IsAcceptedLength(std::uint32_t length) const {
        return length == acceptedLengths_[0] || length == acceptedLengths_[1];
    }

    BACnetPrimitiveOctSTRING address_;
    BACnetPrimitiveUINT timeToLive_;
    BACnetPrimitiveUINT remaining_;
    // IPv4 and IPv6 with their ports.
    std::uint8_t acceptedLengths_[2] = {6, 18};
};

}  // namespace ZyrBACnetStack
