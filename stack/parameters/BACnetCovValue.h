#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// One reported value of a COV notification multiple (ANSI/ASHRAE 135 clause
// 21): propertyIdentifier [0], an optional propertyArrayIndex [1], the value
// [2] of any datatype, held by the object, and an optional timeOfChange [3].
class BACnetCovValue : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetCovValue)
public:
    static constexpr std::uint8_t kPropertyIdentifierTag = 0;
    static constexpr std::uint8_t kArrayIndexTag = 1;
    static constexpr std::uint8_t kValueTag = 2;
    static constexpr std::uint8_t kTimeOfChangeTag = 3;

    // Empty and not valid.
    BACnetCovValue();
    // Takes `value` over. With a time of change, `timeOfChange` is system
    // time in seconds and `utcOffsetMinutes` the device's UTC offset: the
    // local time of day of that moment, hundredths 0. Logs when refused.
    BACnetCovValue(std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value, bool hasArrayIndex,
                   std::uint32_t arrayIndex, bool hasTimeOfChange, std::uint64_t timeOfChange,
                   std::int32_t utcOffsetMinutes);
    BACnetCovValue(const BACnetCovValue&) = delete;
    BACnetCovValue& operator=(const BACnetCovValue&) = delete;
    ~BACnetCovValue() override = default;

    // Takes `value` over (also when it refuses, unless it is the one held):
    // a null value or a time that is not one is refused.
    bool SetCovValue(std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value, bool hasArrayIndex,
                     std::uint32_t arrayIndex, bool hasTimeOfChange, std::uint8_t hour, std::uint8_t minute,
                     std::uint8_t second, std::uint8_t hundredths);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Null without a value.
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override { return BACnetStackDatatype::kCovValue; }
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "CovValue"; }
    bool GetElements(RenderableElementList& elements) const override;

    std::uint32_t GetPropertyIdentifier() const { return propertyIdentifier_.GetValue(); }
    bool HasArrayIndex() const { return arrayIndex_.IsValid(); }
    std::uint32_t GetArrayIndex() const { return arrayIndex_.GetValue(); }
    const BACnetAbstractSyntaxType* GetValue() const { return value_.get(); }
    bool HasTimeOfChange() const { return timeOfChange_.IsValid(); }
    const BACnetPrimitiveTIME& GetTimeOfChange() const { return timeOfChange_; }

private:
    BACnetPropertyIdentifier propertyIdentifier_;
    BACnetPrimitiveUINT arrayIndex_;
    std::unique_ptr<BACnetAbstractSyntaxType> value_;
    BACnetPrimitiveTIME timeOfChange_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetCovValue);

}  // namespace ZyrBACnetStack
