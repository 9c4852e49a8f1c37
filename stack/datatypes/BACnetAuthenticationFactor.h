#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetAuthenticationEnumerations.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetAuthenticationFactor: one credential as it was read, the format
// type [0], the format class [1] and the octets [2].
class BACnetAuthenticationFactor
    : public BACnetSequenceValue<BACnetAuthenticationFactor, BACnetStackDatatype::kAuthenticationFactor> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthenticationFactor)
public:
    static constexpr const char* kDecodeArgumentsText = "Invalid parameters";
    static constexpr const char* kInvalidText = "Invalid BACnetAuthenticationFactor object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog = BACnetMemberEncoder::ArgumentLog::kAll;

    BACnetAuthenticationFactor() { Reset(); }
    // Runs the three setters in order; the first that refuses (logged)
    // leaves the value not valid.
    BACnetAuthenticationFactor(std::uint32_t formatType, std::uint32_t formatClass, const std::uint8_t* octets,
                               std::uint16_t length);

    // Each setter logs a refusal; the value is valid once all three members
    // are set.
    bool SetFormatType(std::uint32_t formatType);
    bool SetFormatClass(std::uint32_t formatClass);
    bool SetValue(const std::uint8_t* octets, std::uint16_t length);

    std::uint32_t GetFormatType() const { return formatType_.GetValue(); }
    std::uint32_t GetFormatClass() const { return formatClass_.GetValue(); }
    const BACnetPrimitiveOctSTRING& GetValue() const { return value_; }

private:
    std::array<BACnetSequenceField, 3> Fields() const;

    BACnetAuthenticationFactorType formatType_;
    BACnetPrimitiveUINT formatClass_;
    BACnetPrimitiveOctSTRING value_;
};

}  // namespace ZyrBACnetStack
