#pragma once

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// BACnet Octet String (application tag 6): 0 to 65535 octets carried as they
// are, application or context tagged. The empty string is a legal value, and
// an octet string that was never set encodes as the empty one.
class BACnetPrimitiveOctSTRING
    : public BACnetValue<BACnetPrimitiveOctSTRING, BACnetStackDatatype::kOctetString, BACnetPrimitiveBase> {
    BACNET_LOG_CLASS(BACnetPrimitiveOctSTRING)
public:
    BACnetPrimitiveOctSTRING();
    BACnetPrimitiveOctSTRING(const std::uint8_t* octets, std::uint16_t length);
    BACnetPrimitiveOctSTRING(const BACnetPrimitiveOctSTRING& other);
    BACnetPrimitiveOctSTRING& operator=(const BACnetPrimitiveOctSTRING& other);
    ~BACnetPrimitiveOctSTRING() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    // Not valid, application tag 6, no octets; storage for 256 octets stays.
    void Reset() override;
    // Same datatype (6, also a week-n-day) and the same octets.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override;
    // BytesToHexString of the octets; empty text when there are none.
    std::string GetValueText() const override;
    // The primitive attributes and "length".
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // Copies the octets and makes the value valid. No buffer with a length
    // above 0 is refused: the value becomes invalid and keeps its octets.
    bool SetValue(const std::uint8_t* octets, std::uint16_t length);
    // The first octet, null when there are none; good until the value changes.
    const std::uint8_t* GetValue() const;
    std::uint32_t GetLength() const;

private:
    std::vector<std::uint8_t> octets_;
};

}  // namespace ZyrBACnetStack
