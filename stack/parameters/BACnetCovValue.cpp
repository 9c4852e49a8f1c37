#include "stack/parameters/BACnetCovValue.h"

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/RenderableValue.h"

#include <ctime>
#include <new>

namespace ZyrBACnetStack {

BACnetCovValue::BACnetCovValue() {
    BACnetCovValue::Reset();
}

BACnetCovValue::BACnetCovValue(std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value, bool hasArrayIndex,
                               std::uint32_t arrayIndex, bool hasTimeOfChange, std::uint64_t timeOfChange,
                               std::int32_t utcOffsetMinutes)
    : BACnetCovValue() {
    bool set = false;
    if (hasTimeOfChange) {
        const BACnetDateTime moment(static_cast<std::time_t>(timeOfChange), utcOffsetMinutes);
        const BACnetPrimitiveTIME& time = moment.GetTime();
        set = SetCovValue(propertyIdentifier, value, hasArrayIndex, arrayIndex, true, time.GetHour(), time.GetMinute(),
                          time.GetSecond(), 0);
    } else {
        set = SetCovValue(propertyIdentifier, value, hasArrayIndex, arrayIndex, false, 0, 0, 0, 0);
    }
    if (!set) {
        BACNET_LOG_ERROR("Failed to set the cov value");
    }
}

bool BACnetCovValue::SetCovValue(std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value, bool hasArrayIndex,
                                 std::uint32_t arrayIndex, bool hasTimeOfChange, std::uint8_t hour, std::uint8_t minute,
                                 std::uint8_t second, std::uint8_t hundredths) {
    BACnetPrimitiveTIME time;
    const bool timeSet = !hasTimeOfChange || time.SetValue(hour, minute, second, hundredths);
    if (value == nullptr) {
        BACNET_LOG_ERROR("Invalid parameters - propertyValue is NULL");
        return false;
    }
    if (!timeSet) {
        BACNET_LOG_ERROR("Failed to set the timeOfChange");
        if (value != value_.get()) {
            delete value;
        }
        return false;
    }
    propertyIdentifier_.SetValue(propertyIdentifier);
    propertyIdentifier_.SetContextTag(kPropertyIdentifierTag);
    SetOptionalUnsigned(arrayIndex_, hasArrayIndex, arrayIndex, kArrayIndexTag);
    if (value != value_.get()) {
        value_.reset(value);
    }
    timeOfChange_.Reset();
    if (hasTimeOfChange) {
        timeOfChange_ = time;
        timeOfChange_.SetContextTag(kTimeOfChangeTag);
    }
    SetValid(true);
    return true;
}

std::uint16_t BACnetCovValue::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                     BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(propertyIdentifier_, kPropertyIdentifierTag, "Failed to decode propertyIdentifier") ||
        !decoder.Optional(arrayIndex_, kArrayIndexTag, "propertyArrayIndex is present but malformed")) {
        return 0;
    }
    if (!DecodeHeldValue(decoder, value_, kValueTag, "Failed to decode propertyValue")) {
        value_.reset();
        return 0;
    }
    if (!decoder.Optional(timeOfChange_, kTimeOfChangeTag, "timeOfChange is present but malformed")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetCovValue::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                     BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kKeep = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetCovValue object") ||
        !encoder.Context(propertyIdentifier_, kPropertyIdentifierTag, "Failed to encode the propertyIdentifier",
                         kKeep) ||
        (HasArrayIndex() &&
         !encoder.Context(arrayIndex_, kArrayIndexTag, "Failed to encode the propertyArrayIndex", kKeep))) {
        return 0;
    }
    if (value_ == nullptr) {
        BACNET_LOG_ERROR("Value does not exist");
        return 0;
    }
    if (!encoder.Context(*value_, kValueTag, "Failed to encode the propertyValue", kKeep) ||
        (HasTimeOfChange() &&
         !encoder.Context(timeOfChange_, kTimeOfChangeTag, "Failed to encode the timeOfChange", kKeep))) {
        return 0;
    }
    return encoder.Written();
}

BACnetObjectBase* BACnetCovValue::Clone() const {
    if (value_ == nullptr) {
        BACNET_LOG_ERROR("Cannot clone a BACnetCovValue with no property value");
        return nullptr;
    }
    std::unique_ptr<BACnetCovValue> copy(new (std::nothrow) BACnetCovValue());
    std::unique_ptr<BACnetAbstractSyntaxType> value = CloneHeldValue(value_.get());
    if (copy == nullptr || value == nullptr) {
        return nullptr;
    }
    copy->SetCovValue(GetPropertyIdentifier(), value.release(), HasArrayIndex(), GetArrayIndex(), HasTimeOfChange(),
                      timeOfChange_.GetHour(), timeOfChange_.GetMinute(), timeOfChange_.GetSecond(),
                      timeOfChange_.GetHundredths());
    copy->SetValid(IsValid());
    return copy.release();
}

std::uint16_t BACnetCovValue::GetEncodedLength() const {
    std::uint32_t length = propertyIdentifier_.GetEncodedLength();
    if (HasArrayIndex()) {
        length += arrayIndex_.GetEncodedLength();
    }
    if (value_ != nullptr) {
        length += 2U + value_->GetEncodedLength();
    }
    if (HasTimeOfChange()) {
        length += timeOfChange_.GetEncodedLength();
    }
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

void BACnetCovValue::Reset() {
    BACnetObjectBase::Reset();
    propertyIdentifier_.Reset();
    arrayIndex_.Reset();
    value_.reset();
    timeOfChange_.Reset();
}

bool BACnetCovValue::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && IsSameOptionalMember(arrayIndex_, same->arrayIndex_) &&
           IsSameOptionalMember(timeOfChange_, same->timeOfChange_) &&
           propertyIdentifier_.IsEqual(&same->propertyIdentifier_) && IsSameHeldValue(value_.get(), same->value_.get());
}

bool BACnetCovValue::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, propertyIdentifier_, "", kPropertyIdentifierTag);
    if (HasArrayIndex()) {
        AddContextElement(elements, arrayIndex_, "PropertyArrayIndex", kArrayIndexTag);
    }
    RenderableValue::AddElement(elements, value_.get(), "PropertyValue", kValueTag, "context");
    if (HasTimeOfChange()) {
        AddContextElement(elements, timeOfChange_, "TimeOfChange", kTimeOfChangeTag);
    }
    return true;
}

BACNET_DEFINE_SEQUENCE_OF(BACnetCovValue);

}  // namespace ZyrBACnetStack
