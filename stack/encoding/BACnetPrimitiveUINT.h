#pragma once

#include "stack/encoding/BACnetPrimitiveScalar.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnet Unsigned Integer (application tag 2), up to 32 bits, written in the
// fewest octets that hold it.
class BACnetPrimitiveUINT
    : public BACnetPrimitiveScalar<BACnetPrimitiveUINT, std::uint32_t, BACnetStackDatatype::kUnsignedInteger> {
    BACNET_LOG_CLASS(BACnetPrimitiveUINT)
public:
    BACnetPrimitiveUINT() = default;
    explicit BACnetPrimitiveUINT(std::uint32_t value);

    // Stores the value with its minimal length and marks it valid.
    bool SetValue(std::uint32_t value);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override { return GetNumericEncodedLength(); }

    std::string GetName() const override { return "UnsignedInteger"; }
    std::string GetValueText() const override { return UIntToString(value_); }
};

}  // namespace ZyrBACnetStack
