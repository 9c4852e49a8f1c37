#pragma once

#include "stack/encoding/BACnetPrimitiveScalar.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnet Double (application tag 5): an IEEE 754 double, eight content octets
// big-endian, the length 8 in an extended length octet.
// Values compare as floating-point numbers, but for NaN: 0.0 equals -0.0,
// and a NaN equals any NaN (so a value is equal to itself).
class BACnetPrimitiveDOUBLE
    : public BACnetPrimitiveScalar<BACnetPrimitiveDOUBLE, double, BACnetStackDatatype::kDouble> {
    BACNET_LOG_CLASS(BACnetPrimitiveDOUBLE)
public:
    BACnetPrimitiveDOUBLE() = default;
    explicit BACnetPrimitiveDOUBLE(double value);

    bool SetValue(double value);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The tag header with its length octet and eight octets, set or not.
    std::uint16_t GetEncodedLength() const override;

    std::string GetName() const override { return "Double"; }
    std::string GetValueText() const override;
};

}  // namespace ZyrBACnetStack
