#pragma once

#include "stack/encoding/BACnetPrimitiveBase.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnet Signed Integer (application tag 3), 32-bit two's complement, written in
// the fewest octets that hold it.
class BACnetPrimitiveINT : public BACnetPrimitiveBase {
public:
    BACnetPrimitiveINT();
    explicit BACnetPrimitiveINT(std::int32_t value);

    // Stores the value with its minimal length and marks it valid.
    bool SetValue(std::int32_t value);
    std::int32_t GetValue() const { return value_; }

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override;
    std::uint16_t GetEncodedLength() const override { return GetNumericEncodedLength(); }
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "SignedInteger"; }
    std::string GetValueText() const override { return IntToString(value_); }
    bool GetAttributes(RenderableAttributes& attributes) const override;

private:
    std::int32_t value_ = 0;
};

}  // namespace ZyrBACnetStack
