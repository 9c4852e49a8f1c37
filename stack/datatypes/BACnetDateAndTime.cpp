/*
 * Codes a Date followed by a Time as one value, taking every log text from a table that the
 * derived class hands to the constructor. Decode resets the object, fills both members in order
 * and marks the value valid last; Encode checks that flag first and writes the members in the same
 * order. Assignment goes through CopyDate and CopyTime, which rebuild a member field by field
 * instead of assigning it.
 */
#include "stack/datatypes/BACnetDateAndTime.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

BACnetDateAndTime::BACnetDateAndTime(const Texts& texts) : texts_(&texts) {}

BACnetDateAndTime::BACnetDateAndTime(const BACnetDateAndTime& other)
    : BACnetObjectBase(other), date_(other.date_), time_(other.time_), texts_(other.texts_) {}

BACnetDateAndTime& BACnetDateAndTime::operator=(const BACnetDateAndTime& other) {
    // CopyDate and CopyTime reset their target before they read the source, so assigning an object
    // to itself without this test would lose its fields. The texts pointer is not assigned,
    // because it goes with the target's class and not with the value.
    if (this != &other) {
        CopyDate(other.date_);
        CopyTime(other.time_);
        SetValid(other.IsValid());
    }
    return *this;
}

void BACnetDateAndTime::CopyDate(const BACnetPrimitiveDATE& date) {
    // Reset gives the application tag; a source that fills a context field
    // keeps its tag to itself.
    date_.Reset();
    date_.SetValue(date.GetYear(), date.GetMonth(), date.GetDay(), date.GetWeekday());
    // Comes last so that the source's flag overrides whatever Reset and SetValue left.
    date_.SetValid(date.IsValid());
}

void BACnetDateAndTime::CopyTime(const BACnetPrimitiveTIME& time) {
    time_.Reset();
    time_.SetValue(time.GetHour(), time.GetMinute(), time.GetSecond(), time.GetHundredths());
    time_.SetValid(time.IsValid());
}

std::uint16_t BACnetDateAndTime::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                        BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE_OF(texts_->logScope));
    if (!decoder.CheckArguments(texts_->decodeArgumentsText)) {
        return 0;
    }
    // Refused arguments leave the old value in place; from here on it is gone, even when a member
    // then fails.
    Reset();
    // The Time is not tried once the Date has failed, and a failing Time leaves the Date that was
    // just read in the object.
    if (!decoder.Application(date_, texts_->dateDecodeText) || !decoder.Application(time_, texts_->timeDecodeText)) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetDateAndTime::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                        BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE_OF(texts_->logScope));
    if (!encoder.CheckArguments(IsValid(), texts_->invalidText, texts_->encoderLog) ||
        !encoder.Plain(date_, texts_->dateEncodeText, Record::kKeepMemberRecord) ||
        !encoder.Plain(time_, texts_->timeEncodeText, Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetDateAndTime::GetEncodedLength() const {
    // Adds up the members without looking at the object's valid flag, which Encode does check.
    return static_cast<std::uint16_t>(date_.GetEncodedLength() + time_.GetEncodedLength());
}

void BACnetDateAndTime::Reset() {
    date_.Reset();
    time_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetDateAndTime::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && date_.IsEqual(&same->date_) && time_.IsEqual(&same->time_);
}

bool BACnetDateAndTime::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &date_, texts_->dateElementName, kNoContextTag, "");
    RenderableValue::AddElement(elements, &time_, texts_->timeElementName, kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
