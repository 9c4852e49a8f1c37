#pragma once

#include "stack/encoding/BACnetPrimitiveScalar.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnet REAL (application tag 4): an IEEE 754 single, four content octets
// big-endian, the length in the tag octet.
// Values compare as floating-point numbers, but for NaN: 0.0 equals -0.0,
// and a NaN equals any NaN (so a value is equal to itself).
class BACnetPrimitiveREAL
    : public BACnetPrimitiveScalar<BACnetPrimitiveREAL, float, BACnetStackDatatype::kReal> {
    BACNET_LOG_CLASS(BACnetPrimitiveREAL)
public:
    BACnetPrimitiveREAL() = default;
    explicit BACnetPrimitiveREAL(float value);

    bool SetValue(float value);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The tag header and four octets, whether or not a value is set.
    std::uint16_t GetEncodedLength() const override;

    std::string GetName() const override { return "Real"; }
    std::string GetValueText() const override;
};

}  // namespace ZyrBACnetStack
