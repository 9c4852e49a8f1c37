#include "stack/datatypes/BACnetCalendarEntry.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

BACnetCalendarEntry::BACnetCalendarEntry() {
    BACnetCalendarEntry::Reset();
}

BACnetCalendarEntry::BACnetCalendarEntry(const BACnetCalendarEntry& other) : BACnetCalendarEntry() {
    *this = other;
}

BACnetCalendarEntry& BACnetCalendarEntry::operator=(const BACnetCalendarEntry& other) {
    if (this != &other) {
        choice_ = other.choice_;
        date_ = other.date_;
        date_.SetValid(other.date_.IsValid());
        dateRange_ = other.dateRange_;
        weekNDay_ = other.weekNDay_;
        SetValid(other.IsValid());
    }
    return *this;
}

bool BACnetCalendarEntry::SetDate(const BACnetPrimitiveDATE& date) {
    date_ = date;
    date_.SetContextTag(kDate);
    date_.SetValid(date.IsValid());
    choice_ = kDate;
    SetValid(date.IsValid());
    return date.IsValid();
}

bool BACnetCalendarEntry::SetDateRange(const BACnetDateRange& range) {
    dateRange_ = range;
    dateRange_.SetContextTag(kDateRange);
    choice_ = kDateRange;
    SetValid(range.IsValid());
    return range.IsValid();
}

bool BACnetCalendarEntry::SetWeekNDay(std::uint8_t month, std::uint8_t weekOfMonth, std::uint8_t dayOfWeek) {
    if (!weekNDay_.SetValue(month, weekOfMonth, dayOfWeek)) {
        return false;
    }
    weekNDay_.SetContextTag(kWeekNDay);
    choice_ = kWeekNDay;
    SetValid(true);
    return true;
}

std::uint16_t BACnetCalendarEntry::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    BACnetTag tag;
    if (!PeekChoiceTag(decoder, tag, "Failed to decode the choice tag", BACnetRejectReasonCode::kOther)) {
        return 0;
    }
    const std::uint8_t tagNumber = tag.GetTagNumber();
    bool decoded = false;
    if (tag.IsContextTag(kDate)) {
        decoded = decoder.Required(date_, kDate, "Failed to decode date");
    } else if (tag.IsContextTag(kDateRange)) {
        decoded = decoder.Required(dateRange_, kDateRange, "Failed to decode date-range");
        dateRange_.SetContextTag(kDateRange);
    } else if (tag.IsContextTag(kWeekNDay)) {
        decoded = decoder.Required(weekNDay_, kWeekNDay, "Failed to decode weekNDay");
    } else {
        BACNET_LOG_ERROR("Invalid BACnetCalendarEntry choice tag=[%u]", static_cast<unsigned>(tagNumber));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!decoded) {
        return 0;
    }
    choice_ = tagNumber;
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetCalendarEntry::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    static constexpr const char* kFailureText = "Failed to encode the BACnetCalendarEntry choice";
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetCalendarEntry object")) {
        return 0;
    }
    const BACnetChosenArm arm = ChosenArm();
    if (!arm.Exists()) {
        BACNET_LOG_ERROR("No BACnetCalendarEntry choice selected");
        encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
        return 0;
    }
    return encoder.Context(*arm.Member(), choice_, kFailureText, Record::kKeepMemberRecord) ? encoder.Written() : 0;
}

BACnetChosenArm BACnetCalendarEntry::ChosenArm() const {
    switch (choice_) {
        case kDate:
            return {&date_, false, "Date"};
        case kDateRange:
            return {&dateRange_, true, "DateRange"};
        case kWeekNDay:
            return {&weekNDay_, false, "WeekNDay"};
        default:
            return {};
    }
}

std::uint16_t BACnetCalendarEntry::GetEncodedLength() const {
    return ChosenArm().GetEncodedLength();
}

void BACnetCalendarEntry::Reset() {
    choice_ = kNoChoice;
    date_.Reset();
    dateRange_.Reset();
    weekNDay_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetCalendarEntry::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && same->choice_ == choice_ && ChosenArm().IsSameAs(same->ChosenArm());
}

bool BACnetCalendarEntry::GetElements(RenderableElementList& elements) const {
    ChosenArm().AddElement(elements, kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
