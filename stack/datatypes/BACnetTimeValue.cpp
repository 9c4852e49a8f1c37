#include "stack/datatypes/BACnetTimeValue.h"

#include "stack/datatypes/BACnetHeldValues.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// A field of 255 (unspecified) counts as 0.
std::uint32_t SpecifiedOrZero(std::uint8_t field) {
    return field == BACnetPrimitiveTIME::kUnspecified ? 0 : field;
}

}  // namespace

BACNET_DEFINE_SEQUENCE_OF(BACnetTimeValue);

BACnetTimeValue::BACnetTimeValue() {
    BACnetTimeValue::Reset();
}

BACnetTimeValue::BACnetTimeValue(const BACnetTimeValue& other) : BACnetTimeValue() {
    *this = other;
}

BACnetTimeValue& BACnetTimeValue::operator=(const BACnetTimeValue& other) {
    if (this == &other) {
        return *this;
    }
    time_ = other.time_;
    SetValid(CopyHeldValue(value_, other.value_.get()) && other.IsValid());
    return *this;
}

std::uint32_t BACnetTimeValue::CalculateHundredthsOfDay(const BACnetPrimitiveTIME& time) {
    const std::uint32_t minutes = std::uint32_t{time.GetHour()} * 60 + time.GetMinute();
    return (minutes * 60 + SpecifiedOrZero(time.GetSecond())) * 100 + SpecifiedOrZero(time.GetHundredths());
}

bool BACnetTimeValue::IsTimeSpecific(const BACnetPrimitiveTIME& time) {
    return time.IsValid() && time.GetHour() != BACnetPrimitiveTIME::kUnspecified &&
           time.GetMinute() != BACnetPrimitiveTIME::kUnspecified;
}

std::uint16_t BACnetTimeValue::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("BACnetTimeValue::Decode - Invalid parameters")) {
        return 0;
    }
    Reset();
    SetValid(false);
    if (!decoder.Application(time_, "BACnetTimeValue::Decode - Failed to decode the Time")) {
        return 0;
    }
    BACnetTag tag;
    if (!decoder.PeekTag(tag)) {
        BACNET_LOG_ERROR("BACnetTimeValue::Decode - Failed to decode the value tag");
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
        return 0;
    }
    const std::uint8_t tagNumber = tag.GetTagNumber();
    if (tag.IsContextSpecific()) {
        BACNET_LOG_ERROR("BACnetTimeValue::Decode - value must be a primitive application type, got a context tag");
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (tagNumber >= BACnetStackDatatype::kPrimitiveCount) {
        BACNET_LOG_ERROR("BACnetTimeValue::Decode - invalid application tag number=[%u]",
                         static_cast<unsigned>(tagNumber));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!DecodeHeldPrimitive(decoder, tagNumber, value_, nullptr)) {
        BACNET_LOG_ERROR("BACnetTimeValue::Decode - Failed to decode the value primitive datatype=[%u]",
                         static_cast<unsigned>(tagNumber));
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetTimeValue::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    LogEncodeArgumentRefusal(buffer, capacity, BACNET_LOG_SITE, "BACnetTimeValue::Encode - Invalid parameters",
                             "BACnetTimeValue::Encode - Out of buffer space, segmentation not supported");
    if (!encoder.CheckArguments(IsValid() && value_ != nullptr, "BACnetTimeValue::Encode - Invalid TimeValue object",
                                BACnetMemberEncoder::ArgumentLog::kInvalidOnly) ||
        !encoder.Plain(time_, "BACnetTimeValue::Encode - Failed to encode the Time", Record::kKeepMemberRecord) ||
        !encoder.Plain(*value_, "BACnetTimeValue::Encode - Failed to encode the value", Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetTimeValue::GetEncodedLength() const {
    const std::uint16_t value = value_ != nullptr ? value_->GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(time_.GetEncodedLength() + value);
}

void BACnetTimeValue::Reset() {
    value_.reset();
    time_.Reset();
}

bool BACnetTimeValue::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && time_.IsEqual(&same->time_) && IsSameHeldValue(value_.get(), same->value_.get());
}

bool BACnetTimeValue::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &time_, "", kNoContextTag, "");
    if (value_ != nullptr) {
        RenderableValue::AddElement(elements, value_.get(), "", kNoContextTag, "");
    }
    return true;
}

bool CanInsertTimeValue(const BACnetTimeValueList& list, const BACnetTimeValue* timeValue, BACnetLogSite site,
                        const char* missingText, const char* invalidText, const char* duplicateText) {
    if (timeValue == nullptr) {
        if (missingText != nullptr) {
            BACNET_LOG_ERROR_AT(site, "%s", missingText);
        }
        return false;
    }
    if (!timeValue->IsValid() || !BACnetTimeValue::IsTimeSpecific(timeValue->GetTime())) {
        BACNET_LOG_ERROR_AT(site, "%s", invalidText);
        return false;
    }
    const std::uint32_t moment = BACnetTimeValue::CalculateHundredthsOfDay(timeValue->GetTime());
    for (std::size_t i = 0; i < list.GetNumberOfElements(); ++i) {
        const BACnetTimeValue* held = list.GetElementAtOffset(i);
        if (held != nullptr && BACnetTimeValue::CalculateHundredthsOfDay(held->GetTime()) == moment) {
            BACNET_LOG_ERROR_AT(site, "%s", duplicateText);
            return false;
        }
    }
    return true;
}

}  // namespace ZyrBACnetStack
