#pragma once

#include "stack/encoding/BACnetPrimitiveScalar.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnet Signed Integer (application tag 3), 32-bit two's complement, written in
// the fewest octets that hold it.
class BACnetPrimitiveINT
    : public BACnetPrimitiveScalar<BACnetPrimitiveINT, std::int32_t, BACnetStackDatatype::kSignedInteger> {
    BACNET_LOG_CLASS(BACnetPrimitiveINT)
public:
    BACnetPrimitiveINT() = default;
    explicit BACnetPrimitiveINT(std::int32_t value);

    // Stores the value with its minimal length and marks it valid.
    bool SetValue(std::int32_t value);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override { return GetNumericEncodedLength(); }

    std::string GetName() const override { return "SignedInteger"; }
    std::string GetValueText() const override { return IntToString(value_); }
};

}  // namespace ZyrBACnetStack
