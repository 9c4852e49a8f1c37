#pragma once

#include "stack/encoding/BACnetPrimitiveScalar.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnet BOOLEAN (application tag 1). In the application class the value is
// the tag's length/value/type and there is no content octet; in the context
// class the length/value/type is 1 and one content octet (0 or 1) follows.
class BACnetPrimitiveBOOL
    : public BACnetPrimitiveScalar<BACnetPrimitiveBOOL, bool, BACnetStackDatatype::kBoolean> {
    BACNET_LOG_CLASS(BACnetPrimitiveBOOL)
public:
    BACnetPrimitiveBOOL() = default;
    explicit BACnetPrimitiveBOOL(bool value);

    bool SetValue(bool value);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void SetContextTag(std::uint8_t tagNumber) override;

    std::string GetName() const override { return "Boolean"; }
    std::string GetValueText() const override { return value_ ? "true" : "false"; }

private:
    // The length/value/type that goes with the value in the tag's class.
    void UpdateLengthValueType();
};

}  // namespace ZyrBACnetStack
