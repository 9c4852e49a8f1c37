/*
 * Builds, copies, decodes, encodes and compares one exception entry of a schedule. Both period
 * arms are stored side by side, and choice_ alone decides which one counts; ChosenPeriod turns it
 * into a view that encoding, length, comparison and rendering share. A period and time values may
 * be set in any order, but the event becomes valid through SetEventPriority, a successful Decode
 * or a copy of a valid event, and Encode refuses it until then. Decode and Encode walk the members
 * in the fixed order period, time values [2], priority [3].
 */
#include "stack/datatypes/BACnetSpecialEvent.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"

#include <memory>

namespace ZyrBACnetStack {

namespace {

// Shared by the setter and the decoder, so that both keep the same range: 1 and 16 pass, 0 and 17
// do not.
bool IsEventPriority(std::uint32_t priority) {
    return priority >= 1 && priority <= BACnetSpecialEvent::kLowestPriority;
}

}  // namespace

BACnetSpecialEvent::BACnetSpecialEvent() {
    BACnetSpecialEvent::Reset();
}

// Starts from the reset state because the assignment can stop early; the new event is then empty
// and not valid instead of half filled.
BACnetSpecialEvent::BACnetSpecialEvent(const BACnetSpecialEvent& other) : BACnetSpecialEvent() {
    *this = other;
}

BACnetSpecialEvent& BACnetSpecialEvent::operator=(const BACnetSpecialEvent& other) {
    if (this == &other) {
        return *this;
    }
    // The copies are made first, so that a failure leaves this event whole.
    BACnetTimeValueList copies;
    for (std::size_t i = 0; i < other.GetTimeValueCount(); ++i) {
        const BACnetTimeValue* source = other.GetTimeValueAt(i);
        // The unique_ptr owns the clone until the list has accepted it, so a refused insertion
        // frees it on return. A null source and a failed clone both end up as a null copy and take
        // the same way out.
        std::unique_ptr<BACnetTimeValue> copy(source != nullptr ? static_cast<BACnetTimeValue*>(source->Clone())
                                                                : nullptr);
        if (copy == nullptr || !copies.InsertAndTakeControl(copy.get())) {
            BACNET_LOG_ERROR_IN("operator=",
                                "BACnetSpecialEvent::operator= - failed to clone/insert a TimeValue; leaving the "
                                "previous list intact");
            return *this;
        }
        // The list owns the element from here on; without the release it would be deleted twice.
        copy.release();
    }
    choice_ = other.choice_;
    calendarEntry_ = other.calendarEntry_;
    // Set explicitly, so that the copy carries the source's context tag whatever the assignment
    // above does with it.
    calendarEntry_.SetContextTag(other.calendarEntry_.GetContextTag());
    calendarReference_ = other.calendarReference_;
    // A list copy that fails leaves the list empty and not valid.
    timeValues_ = copies;
    // Comparing the counts is how a failed list copy is noticed: with 3 time values in copies and
    // 0 in timeValues_, the event is marked not valid below even if the source was valid.
    const bool listCopied = timeValues_.GetNumberOfElements() == copies.GetNumberOfElements();
    if (listCopied) {
        timeValues_.SetValid(other.timeValues_.IsValid());
    }
    eventPriority_ = other.eventPriority_;
    SetValid(other.IsValid() && listCopied);
    return *this;
}

// The reference arm keeps its old content, which does no harm because readers of the period go
// through choice_.
bool BACnetSpecialEvent::SetCalendarEntry(const BACnetCalendarEntry& entry) {
    calendarEntry_ = entry;
    calendarEntry_.SetContextTag(kCalendarEntry);
    choice_ = kCalendarEntry;
    return true;
}

bool BACnetSpecialEvent::SetCalendarReference(std::uint16_t objectType, std::uint32_t instance) {
    if (objectType != BACnetObjectType::kCalendar) {
        BACNET_LOG_ERROR("BACnetSpecialEvent::SetCalendarReference - objectType=[%s] is not Calendar",
                         BACnetLogName::ObjectType(objectType).Text());
        return false;
    }
    // choice_ changes only after the identifier was accepted, so a refused reference leaves the
    // earlier period selected.
    if (!SetObjectIdentifierMember(calendarReference_, objectType, instance, kCalendarReference)) {
        return false;
    }
    choice_ = kCalendarReference;
    return true;
}

bool BACnetSpecialEvent::SetEventPriority(std::int32_t priority) {
    // The sign is tested before the cast to unsigned, so a negative number is refused as such.
    if (priority < 1 || !IsEventPriority(static_cast<std::uint32_t>(priority))) {
        BACNET_LOG_ERROR("BACnetSpecialEvent::SetEventPriority - eventPriority=[%u] is outside the 1..16 domain",
                         static_cast<unsigned>(priority));
        return false;
    }
    eventPriority_.SetValue(static_cast<std::uint32_t>(priority));
    eventPriority_.SetContextTag(kEventPriorityTag);
    // The priority is the step that completes an event built by hand. Setting only a period or
    // time values leaves the valid flag as it was.
    SetValid(true);
    return true;
}

// The check runs first and cuts the expression short, so a refused time value never reaches the
// list. The list takes ownership only when the insertion succeeds; on false the caller must not
// assume that the event holds the pointer.
bool BACnetSpecialEvent::InsertTimeValueAndTakeControl(BACnetTimeValue* timeValue) {
    return CanInsertTimeValue(
               timeValues_, timeValue, BACNET_LOG_SITE, nullptr,
               "BACnetSpecialEvent::InsertTimeValueAndTakeControl - the TimeValue is invalid or its time is not specific",
               "BACnetSpecialEvent::InsertTimeValueAndTakeControl - duplicate time within the same event") &&
           timeValues_.InsertAndTakeControl(timeValue);
}

std::uint16_t BACnetSpecialEvent::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    // Runs after the argument check, so bad arguments leave the old content alone, while any later
    // failure leaves the event not valid, possibly with some members already filled.
    Reset();
    BACnetTag tag;
    // The tag is only peeked at, not consumed: it picks the arm, and the Required call for that
    // arm then reads it again as part of the member.
    if (!PeekChoiceTag(decoder, tag, "Failed to decode the period tag", BACnetRejectReasonCode::kOther)) {
        return 0;
    }
    if (tag.IsContextTag(kCalendarEntry)) {
        if (!decoder.Required(calendarEntry_, kCalendarEntry, "Failed to decode calendar-entry")) {
            return 0;
        }
        // Gives a decoded entry the same context tag that SetCalendarEntry gives.
        calendarEntry_.SetContextTag(kCalendarEntry);
        choice_ = kCalendarEntry;
    } else if (tag.IsContextTag(kCalendarReference)) {
        if (!decoder.Required(calendarReference_, kCalendarReference, "Failed to decode calendar-reference")) {
            return 0;
        }
        // An object identifier can name any object type, so a well-formed one still has to be
        // checked for Calendar before the arm is selected.
        if (calendarReference_.GetObjectType() != BACnetObjectType::kCalendar) {
            BACNET_LOG_ERROR("calendar-reference objectType=[%s] is not Calendar",
                             BACnetLogName::ObjectType(calendarReference_.GetObjectType()).Text());
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
            return 0;
        }
        choice_ = kCalendarReference;
    } else {
        BACNET_LOG_ERROR("Invalid BACnetSpecialEvent period tag=[%u]", static_cast<unsigned>(tag.GetTagNumber()));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!decoder.Required(timeValues_, kTimeValuesTag, "Failed to decode list-of-time-values") ||
        !decoder.Required(eventPriority_, kEventPriorityTag, "Failed to decode event-priority")) {
        return 0;
    }
    // The unsigned decoder accepts larger numbers, so the range is checked here; a 17 on the wire
    // rejects the whole event.
    if (!IsEventPriority(eventPriority_.GetValue())) {
        BACNET_LOG_ERROR("event-priority=[%u] is outside the 1..16 domain",
                         static_cast<unsigned>(eventPriority_.GetValue()));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetSpecialEvent::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // The chain stops at the first failure, and validity is checked before anything is written.
    // choice_ doubles as the context tag because the Period values equal the tag numbers 0 and 1.
    // The pointer from Member() refers to a member of this event, so it outlives the temporary
    // arm.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetSpecialEvent object",
                                BACnetMemberEncoder::ArgumentLog::kInvalidOnly) ||
        !encoder.Context(*ChosenPeriod().Member(), choice_, "Failed to encode period", Record::kKeepMemberRecord) ||
        !encoder.Context(timeValues_, kTimeValuesTag, "Failed to encode list-of-time-values",
                         Record::kKeepMemberRecord) ||
        !encoder.Context(eventPriority_, kEventPriorityTag, "Failed to encode event-priority",
                         Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

// Any choice_ other than kCalendarReference yields the calendar entry, so Member() has an arm to
// point to even after a reset. The result borrows from this event and must not outlive it.
BACnetChosenArm BACnetSpecialEvent::ChosenPeriod() const {
    if (choice_ == kCalendarReference) {
        return {&calendarReference_, false, "CalendarReference"};
    }
    return {&calendarEntry_, true, "CalendarEntry"};
}

std::uint16_t BACnetSpecialEvent::GetEncodedLength() const {
    // The 2 counts the opening and closing tags [2] around the time values, one octet each. With a
    // period of 5 octets, 10 octets of time values and a priority of 2, the sum is 5 + 10 + 2 + 2
    // = 19. Tags of the period must already be in the arm's own length.
    return static_cast<std::uint16_t>(ChosenPeriod().GetEncodedLength() + timeValues_.GetEncodedLength() + 2 +
                                      eventPriority_.GetEncodedLength());
}

void BACnetSpecialEvent::Reset() {
    choice_ = kCalendarEntry;
    calendarEntry_.Reset();
    calendarReference_.Reset();
    timeValues_.Reset();
    eventPriority_.Reset();
    // The base part clears the valid flag, which the member resets above do not touch.
    BACnetObjectBase::Reset();
}

bool BACnetSpecialEvent::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // The choices are compared before the arms, so like is compared with like. An event that once
    // held a reference and was then given a calendar entry equals one that only ever had that
    // entry.
    return same != nullptr && same->choice_ == choice_ && ChosenPeriod().IsSameAs(same->ChosenPeriod()) &&
           timeValues_.IsEqual(&same->timeValues_) && eventPriority_.IsEqual(&same->eventPriority_);
}

bool BACnetSpecialEvent::GetElements(RenderableElementList& elements) const {
    ChosenPeriod().AddElement(elements, kNoContextTag, "");
    for (std::size_t i = 0; i < GetTimeValueCount(); ++i) {
        RenderableValue::AddElement(elements, GetTimeValueAt(i), "TimeValue", kNoContextTag, "");
    }
    RenderableValue::AddElement(elements, &eventPriority_, "EventPriority", kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
