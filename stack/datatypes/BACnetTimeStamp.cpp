/*
 * Holds one of three kinds of time stamp and moves it to and from its tagged encoding. The setters
 * and Decode clear the whole value before filling one arm, and copying goes through the setters,
 * so arms not chosen stay in their reset state; IsEqual relies on this. choice_ equals the context
 * tag number of the arm and means something only together with the valid flag, because a reset
 * value also reads kTime.
 */
#include "stack/datatypes/BACnetTimeStamp.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

BACnetTimeStamp::BACnetTimeStamp() {
    BACnetTimeStamp::Reset();
}

BACnetTimeStamp::BACnetTimeStamp(const BACnetTimeStamp& other) : BACnetTimeStamp() {
    *this = other;
}

// A constructor cannot return the setter's refusal, so it logs it and leaves a reset value;
// callers have to check IsValid. The same goes for the two constructors below.
BACnetTimeStamp::BACnetTimeStamp(const BACnetPrimitiveDATE& date, const BACnetPrimitiveTIME& time)
    : BACnetTimeStamp() {
    if (!SetDatetime(date, time)) {
        BACNET_LOG_ERROR("Failed to create timestamp using datetime");
    }
}

BACnetTimeStamp::BACnetTimeStamp(std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint8_t hundredths)
    : BACnetTimeStamp() {
    if (!SetTime(hour, minute, second, hundredths)) {
        BACNET_LOG_ERROR("Failed to create timestamp using individual time elements");
    }
}

BACnetTimeStamp::BACnetTimeStamp(std::time_t seconds) : BACnetTimeStamp() {
    // An offset of 0 minutes keeps the result in UTC.
    if (!SetDatetime(seconds, 0)) {
        BACNET_LOG_ERROR("Failed to create timestamp using datetime timet");
    }
}

BACnetTimeStamp& BACnetTimeStamp::operator=(const BACnetTimeStamp& other) {
    // Needed for more than speed: SetDatetime takes references and resets this value before
    // reading them, so a self-assignment could wipe its own source.
    if (this == &other) {
        return *this;
    }
    if (!other.IsValid()) {
        BACNET_LOG_ERROR_IN("operator=", "invalid rhs");
        // Copying a value that is not set clears the target too, rather than leaving its old time
        // in place.
        Reset();
        return *this;
    }
    // Goes through the setters instead of copying members, which resets the other arms and sets
    // the context tags anew.
    switch (other.choice_) {
        case kTime:
            SetTime(other.time_);
            break;
        case kSequenceNumber:
            // The narrowing loses nothing, since the setter takes 16 bits and Decode refuses
            // anything above 65535.
            SetSequenceNumber(static_cast<std::uint16_t>(other.sequenceNumber_.GetValue()));
            break;
        case kDatetime:
            SetDatetime(other.datetime_.GetDate(), other.datetime_.GetTime());
            break;
        default:
            BACNET_LOG_ERROR_IN("operator=", "invalid type");
            Reset();
            break;
    }
    return *this;
}

bool BACnetTimeStamp::SetTime(std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint8_t hundredths) {
    Reset();
    choice_ = kTime;
    if (!time_.SetValue(hour, minute, second, hundredths)) {
        BACNET_LOG_ERROR("Failed to set the time");
        // Clears whatever the refused SetValue may have left behind, so that the value ends up in
        // the plain reset state.
        Reset();
        return false;
    }
    time_.SetContextTag(kTime);
    SetValid(true);
    return true;
}

bool BACnetTimeStamp::SetTime(const BACnetPrimitiveTIME& time) {
    if (!time.IsValid()) {
        BACNET_LOG_ERROR("Time is not valid, cannot set");
        return false;
    }
    // The four parts are passed by value, so they survive the reset in the other overload even if
    // the argument is this value's own time_.
    return SetTime(time.GetHour(), time.GetMinute(), time.GetSecond(), time.GetHundredths());
}

bool BACnetTimeStamp::SetSequenceNumber(std::uint16_t sequenceNumber) {
    Reset();
    choice_ = kSequenceNumber;
    sequenceNumber_.SetValue(sequenceNumber);
    sequenceNumber_.SetContextTag(kSequenceNumber);
    SetValid(true);
    return true;
}

bool BACnetTimeStamp::SetDatetime(const BACnetPrimitiveDATE& date, const BACnetPrimitiveTIME& time) {
    if (!date.IsValid()) {
        BACNET_LOG_ERROR("Date is not valid, cannot set Datetime");
        return false;
    }
    if (!time.IsValid()) {
        BACNET_LOG_ERROR("Time is not valid, cannot set Datetime");
        return false;
    }
    // Both arguments have been checked by now, so an invalid date or time leaves the old value
    // untouched. They must not refer into this value's own datetime_, because it is cleared here
    // before they are read.
    Reset();
    choice_ = kDatetime;
    if (!datetime_.SetDateTime(date, time)) {
        BACNET_LOG_ERROR("Failed to set the datetime");
        return false;
    }
    SetValid(true);
    return true;
}

bool BACnetTimeStamp::SetDatetime(std::time_t seconds, std::int32_t offsetMinutes) {
    // Converted into a temporary first, so a time that cannot be converted leaves the current
    // value as it was.
    const BACnetDateTime converted(seconds, offsetMinutes);
    if (!converted.IsValid()) {
        BACNET_LOG_ERROR("could not convert the time to a date and time");
        return false;
    }
    return SetDatetime(converted.GetDate(), converted.GetTime());
}

std::uint16_t BACnetTimeStamp::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    BACnetTag tag;
    // Peeks only, so that the arm's Required call below can still read the tag.
    if (!decoder.PeekTag(tag)) {
        BACNET_LOG_ERROR("Failed to decode the tag");
        RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }

    switch (tag.GetTagNumber()) {
        case kTime:
            if (!decoder.Required(time_, kTime, "Failed to decode the time timestamp")) {
                return 0;
            }
            break;
        case kSequenceNumber:
            if (!decoder.Required(sequenceNumber_, kSequenceNumber, "Failed to decode the sequenceNumber timestamp")) {
                return 0;
            }
            // The unsigned decoder accepts wider numbers. 65535 passes and 65536 is refused; if it
            // were let through, the 16-bit cast in operator= would turn it into 0.
            if (sequenceNumber_.GetValue() > kMaxSequenceNumber) {
                BACNET_LOG_ERROR("sequence-number=[%u] is outside 0..65535",
                                 static_cast<unsigned>(sequenceNumber_.GetValue()));
                decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
                // Unlike a failed read, this one has stored a complete number, which
                // GetSequenceNumber would otherwise still return.
                Reset();
                return 0;
            }
            break;
        case kDatetime:
            if (!decoder.Required(datetime_, kDatetime, "Failed to decode the datetime timestamp",
                                  BACnetRejectReasonCode::kInvalidTag)) {
                return 0;
            }
            break;
        default:
            BACNET_LOG_ERROR("Invalid BACnetTimeStamp CHOICE tag=[%u]", static_cast<unsigned>(tag.GetTagNumber()));
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
            return 0;
    }
    // Set only once the arm was decoded and checked. The default case has ruled out other tag
    // numbers, so this is 0, 1 or 2 and matches Choice.
    choice_ = tag.GetTagNumber();
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetTimeStamp::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetTimeStamp object")) {
        return 0;
    }
    // Stays false for an unknown choice, so that path returns 0 just as a failed member does.
    bool encoded = false;
    switch (choice_) {
        case kTime:
            encoded = encoder.Context(time_, kTime, "Failed to encode BACnetTimeStamp time", Record::kKeepMemberRecord);
            break;
        case kSequenceNumber:
            encoded = encoder.Context(sequenceNumber_, kSequenceNumber,
                                      "Failed to encode BACnetTimeStamp sequenceNumber", Record::kKeepMemberRecord);
            break;
        case kDatetime:
            encoded = encoder.Context(datetime_, kDatetime, "Failed to encode BACnetTimeStamp datetime",
                                      Record::kKeepMemberRecord);
            break;
        default:
            BACNET_LOG_ERROR_AT(encoder.Site(), "Invalid type");
            break;
    }
    return encoded ? encoder.Written() : 0;
}

// Returns null when memory runs out, so callers have to check; otherwise the caller owns the copy.
// The copy constructor does the work, so cloning a value that is not valid logs an error and gives
// a reset one.
BACnetObjectBase* BACnetTimeStamp::Clone() const {
    auto* copy = new (std::nothrow) BACnetTimeStamp(*this);
    if (copy == nullptr) {
        BACNET_LOG_ERROR("Not enough memory to clone a TimeStamp");
    }
    return copy;
}

std::uint8_t BACnetTimeStamp::GetDatatype() const {
    return BACnetStackDatatype::kTimeStamp;
}

std::uint16_t BACnetTimeStamp::GetEncodedLength() const {
    // Each test asks for the choice and for a valid arm, so a reset value, whose choice_ is kTime,
    // falls through to 0.
    if (IsTime()) {
        return time_.GetEncodedLength();
    }
    if (IsSequenceNumber()) {
        return sequenceNumber_.GetEncodedLength();
    }
    if (IsDatetime()) {
        // The date-time is constructed and needs an opening and a closing tag [2]. A date and a
        // time of 5 octets each make 10, so the arm takes 12.
        return static_cast<std::uint16_t>(datetime_.GetEncodedLength() + 2);
    }
    return 0;
}

void BACnetTimeStamp::Reset() {
    choice_ = kTime;
    time_.Reset();
    sequenceNumber_.Reset();
    datetime_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetTimeStamp::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // Compares the unused arms as well, which works because they are in the reset state on both
    // sides. A new setter that left an old arm filled would make equal time stamps differ.
    return same != nullptr && same->choice_ == choice_ && time_.IsEqual(&same->time_) &&
           sequenceNumber_.IsEqual(&same->sequenceNumber_) && datetime_.IsEqual(&same->datetime_);
}

bool BACnetTimeStamp::GetElements(RenderableElementList& elements) const {
    // Goes by choice_ alone without asking for validity, so a reset value still adds a "Time"
    // element.
    switch (choice_) {
        case kTime:
            RenderableValue::AddElement(elements, &time_, "Time", kNoContextTag, "");
            return true;
        case kSequenceNumber:
            RenderableValue::AddElement(elements, &sequenceNumber_, "SequenceNumber", kNoContextTag, "");
            return true;
        case kDatetime:
            RenderableValue::AddElement(elements, &datetime_, "Datetime", kNoContextTag, "");
            return true;
        default:
            BACNET_LOG_ERROR("Invalid TimeStamp type");
            return false;
    }
}

}  // namespace ZyrBACnetStack
