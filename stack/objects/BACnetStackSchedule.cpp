/*
 * Keeps the data of a Schedule object, serves it to property reads and writes, and works out the
 * present value for a given date and time. Writes are checked and converted into local copies
 * first and moved into the members at the end, so a refused write leaves the old data in force.
 * Evaluate then uses those members: the effective period gates everything, the special events
 * compete by priority, and the weekly day and the default follow when no event supplies a value.
 * Values are cloned on their way in and out, so the schedule owns what it holds. Evaluation runs
 * when a caller asks for it with the current date and time; a write by itself does not change the
 * present value.
 */
#include "stack/objects/BACnetStackSchedule.h"

#include "stack/datatypes/BACnetCalendarEntry.h"
#include "stack/datatypes/BACnetDateRange.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/datatypes/BACnetSpecialEvent.h"
#include "stack/datatypes/BACnetTimeValue.h"
#include "stack/db/CalendarDateListLookup.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetDateUtils.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <new>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// Marks a date field that matches anything. DateOfKey also compares the result of DayOfWeek with
// it, for a date whose weekday cannot be had.
constexpr std::uint8_t kUnspecified = 0xFF;
// Date years travel as one byte counted from 1900, so 124 stands for 2024.
constexpr std::uint16_t kYearBase = 1900;
constexpr std::uint8_t kLastMonth = 12;
constexpr std::uint8_t kLastDay = 31;
constexpr std::uint8_t kLastWeekday = 7;
// Effective_Period ends are kept as one decimal number, year times 10000 plus month times 100 plus
// day: 15 March 2024 is 20240315. Such keys sort in calendar order, which lets Evaluate test the
// period with two integer comparisons.
constexpr std::uint32_t kDateKeyYear = 10000;
constexpr std::uint32_t kDateKeyMonth = 100;
constexpr std::uint8_t kHighestPriority = 1;
// The priority kept for minimum on and off times, at which no commandable
// property takes a write.
constexpr std::uint8_t kMinimumOnOffPriority = 6;
// Datatypes above this one are constructed and are not accepted as a present value or a schedule
// default.
constexpr std::uint8_t kLastPrimitiveDatatype = BACnetStackDatatype::kObjectIdentifier;

// Returns false so that a caller can store the error and leave in one statement.
bool Refuse(BACnetStackErrorContainer& errorContainer, std::uint16_t errorClass, std::uint16_t errorCode) {
    errorContainer.SetError(errorClass, errorCode);
    return false;
}

bool RefuseProperty(BACnetStackErrorContainer& errorContainer, std::uint16_t errorCode) {
    return Refuse(errorContainer, BACnetErrorClass::kProperty, errorCode);
}

// Appends `object`, taken over; false when it is missing or refused.
bool Append(BACnetAbstractSyntaxType& value, BACnetObjectBase* object) {
    if (object == nullptr) {
        return false;
    }
    // The container owns the object once the insertion succeeds; after a failure it is still ours
    // and has to be deleted here. Callers can therefore pass a new object straight in and forget
    // it either way.
    if (!value.InsertObjectAndTakeOwnership(object)) {
        delete object;
        return false;
    }
    return true;
}

// An array of `count` elements read by the house rule: without an index
// every element (the answer then valid, also when empty), index 0 the count,
// 1 to count that element, a larger index property/invalid-array-index.
// `build` makes the element at an offset from 0; one that cannot be had is
// told to `failed` (whether an index was given, and the index or the
// offset) and refused with resources/other.
template <typename Build, typename Failed>
bool AppendArray(std::size_t count, bool useArrayIndex, std::uint32_t arrayIndex,
                 BACnetStackErrorContainer& errorContainer, BACnetAbstractSyntaxType& value, Build build,
                 Failed failed) {
    // Must come before the subtraction and the call of `build` below, which index the storage
    // without a check of their own. With 7 elements, index 7 reads offset 6 and index 8 is
    // refused.
    if (useArrayIndex && arrayIndex > count) {
        return RefuseProperty(errorContainer, BACnetErrorCode::kInvalidArrayIndex);
    }
    bool appended = true;
    if (useArrayIndex && arrayIndex == 0) {
        appended = Append(value, new (std::nothrow) BACnetPrimitiveUINT(static_cast<std::uint32_t>(count)));
    } else if (useArrayIndex) {
        appended = Append(value, build(arrayIndex - 1));
        if (!appended) {
            failed(true, static_cast<unsigned>(arrayIndex));
        }
    } else {
        // Stops at the first element that fails. Elements appended before it stay in the
        // container, which is then marked not valid, and the read ends with the resources error.
        for (std::size_t offset = 0; offset < count && appended; ++offset) {
            appended = Append(value, build(offset));
            if (!appended) {
                failed(false, static_cast<unsigned>(offset));
            }
        }
        value.SetValid(appended);
    }
    return appended || Refuse(errorContainer, BACnetErrorClass::kResources, BACnetErrorCode::kOther);
}

// The one value of a scalar write; null, with the refusal, for an array
// index or a value of another datatype.
template <typename Written>
const Written* WrittenScalar(bool useArrayIndex, std::uint8_t datatype, const BACnetAbstractSyntaxType& value,
                             BACnetStackErrorContainer& errorContainer) {
    // Tested before the datatype, so an indexed write of a wrong datatype reports that the
    // property is not an array.
    if (useArrayIndex) {
        RefuseProperty(errorContainer, BACnetErrorCode::kPropertyIsNotAnArray);
        return nullptr;
    }
    const auto* written = dynamic_cast<const Written*>(value.GetObjectByDatatype(datatype, 0));
    if (written == nullptr) {
        RefuseProperty(errorContainer, BACnetErrorCode::kInvalidDataType);
    }
    return written;
}

// The time value of `day` that holds at `now`: the latest at or before it,
// the later entry of equal times; null before the first.
const BACnetTimeValue* TimeValueAt(const BACnetDailySchedule& day, std::uint32_t now) {
    // Scans the whole list, so the entries need not be in time order. With values at 08:00
    // (2880000 hundredths) and 17:00 (6120000), 12:00 (4320000) gives the 08:00 value, 17:00 sharp
    // gives the 17:00 value, and 07:00 gives null.
    const BACnetTimeValue* chosen = nullptr;
    std::uint32_t chosenTime = 0;
    for (std::size_t index = 0; index < day.GetTimeValueCount(); ++index) {
        const BACnetTimeValue* timeValue = day.GetTimeValueAt(index);
        if (timeValue == nullptr) {
            continue;
        }
        const std::uint32_t time = BACnetTimeValue::CalculateHundredthsOfDay(timeValue->GetTime());
        // The null test lets a first entry at midnight in, and the >= makes a later entry win over
        // an equal time before it.
        if (time <= now && (chosen == nullptr || time >= chosenTime)) {
            chosen = timeValue;
            chosenTime = time;
        }
    }
    return chosen;
}

// A missing value and an explicit NULL mean the same to the evaluation: this source has nothing to
// say, and the next one is asked.
bool IsNullValue(const BACnetObjectBase* value) {
    return value == nullptr || value->GetDatatype() == BACnetStackDatatype::kNull;
}

// The earliest time of `day` after `now`, if it comes before `earliest`.
void TakeEarlierTimeAfter(const BACnetDailySchedule& day, std::uint32_t now, std::optional<std::uint32_t>& earliest) {
    // `earliest` carries over between calls, so one variable run through several days ends up with
    // the minimum of them all. An entry exactly at `now` is passed over, since it is already in
    // effect.
    for (std::size_t index = 0; index < day.GetTimeValueCount(); ++index) {
        const BACnetTimeValue* timeValue = day.GetTimeValueAt(index);
        if (timeValue == nullptr) {
            continue;
        }
        const std::uint32_t time = BACnetTimeValue::CalculateHundredthsOfDay(timeValue->GetTime());
        if (time > now && (!earliest.has_value() || time < *earliest)) {
            earliest = time;
        }
    }
}

// A stored Effective_Period end as a date: every field unspecified for an
// open end.
BACnetPrimitiveDATE DateOfKey(bool open, std::uint32_t key) {
    if (open) {
        return BACnetPrimitiveDATE(kUnspecified, kUnspecified, kUnspecified, kUnspecified);
    }
    // Takes the key apart from both ends: 20240315 / 10000 is 2024, 20240315 / 100 is 202403 whose
    // remainder by 100 is 3, and the remainder of the key by 100 is 15.
    const auto year = static_cast<std::uint16_t>(key / kDateKeyYear);
    const auto month = static_cast<std::uint8_t>((key / kDateKeyMonth) % kDateKeyMonth);
    const auto day = static_cast<std::uint8_t>(key % kDateKeyMonth);
    // The stored key has no weekday, so it is worked out again from the date. DayOfWeek counts
    // from 0 while the date field counts from 1, hence the added one; the unspecified mark must be
    // passed through without it.
    const std::uint8_t weekday = BACnetDateUtils::DayOfWeek(year, month, day);
    return BACnetPrimitiveDATE(static_cast<std::uint8_t>(year - kYearBase), month, day,
                               weekday == kUnspecified ? kUnspecified : static_cast<std::uint8_t>(weekday + 1));
}

// All four fields have to be unspecified. A date with just some of them open, such as any year but
// a fixed month, is not an open end and fails IsSpecificDate as well.
bool IsOpenDate(const BACnetPrimitiveDATE& date) {
    return date.GetYear() == kUnspecified && date.GetMonth() == kUnspecified && date.GetDay() == kUnspecified &&
           date.GetWeekday() == kUnspecified;
}

// Year, month and day must be given because KeyOfDate turns them into a number; an unspecified
// year would otherwise count as 1900 + 255. The weekday may stay open, as it does not enter the
// key.
bool IsSpecificDate(const BACnetPrimitiveDATE& date) {
    return date.GetYear() < kUnspecified && date.GetMonth() >= 1 && date.GetMonth() <= kLastMonth &&
           date.GetDay() >= 1 && date.GetDay() <= kLastDay &&
           (date.GetWeekday() == kUnspecified || (date.GetWeekday() >= 1 && date.GetWeekday() <= kLastWeekday));
}

// Needs a date that passed IsSpecificDate. It is the inverse of DateOfKey, so the layout of the
// number and the divisors used there have to stay in step.
std::uint32_t KeyOfDate(const BACnetPrimitiveDATE& date) {
    return static_cast<std::uint32_t>(BACnetDateUtils::DateToNumber(
        static_cast<std::uint16_t>(kYearBase + date.GetYear()), date.GetMonth(), date.GetDay()));
}

}  // namespace

BACnetStackSchedule::BACnetStackSchedule() = default;

BACnetStackSchedule::~BACnetStackSchedule() {
    Reset();
}

// Brings the object to the state of an unconfigured schedule: no values, no events, no targets,
// lowest priority and an unlimited effective period. Clearing inEffectivePeriod_ means that the
// next Evaluate inside the period reports an entry again.
void BACnetStackSchedule::Reset() {
    for (BACnetDailySchedule& day : weeklySchedule_) {
        day.Reset();
    }
    presentValue_.reset();
    scheduleDefault_.reset();
    exceptionSchedule_.clear();
    effectivePeriodSet_ = false;
    effectivePeriodStart_ = kOpenStart;
    effectivePeriodEnd_ = kOpenEnd;
    targets_.clear();
    priorityForWriting_ = ScheduleSpecialEvent::kLowestPriority;
    inEffectivePeriod_ = false;
    enteredEffectivePeriod_ = false;
}

// --- reads ---------------------------------------------------------------------

bool BACnetStackSchedule::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                      BACnetStackErrorContainer* errorContainer,
                                      BACnetAbstractSyntaxType* value) const {
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("errorContainer does not exist");
        return false;
    }
    if (value == nullptr) {
        BACNET_LOG_ERROR("value container does not exist");
        return false;
    }
    // Array properties go to their own methods with the index, while single values are built on
    // the spot. Failing to build or insert one of these becomes resources/other; an unknown
    // property returns false without an error.
    switch (propertyIdentifier) {
        case Property::kEffectivePeriod: {
            // An end reads as open either because no period was ever written or because that end
            // was written as open. The key passed along is ignored in that case, so the marker for
            // an open end is never decoded as a date.
            const BACnetPrimitiveDATE start =
                DateOfKey(!effectivePeriodSet_ || effectivePeriodStart_ == kOpenStart, effectivePeriodStart_);
            const BACnetPrimitiveDATE end =
                DateOfKey(!effectivePeriodSet_ || effectivePeriodEnd_ == kOpenEnd, effectivePeriodEnd_);
            if (!Append(*value, new (std::nothrow) BACnetDateRange(start, end))) {
                return Refuse(*errorContainer, BACnetErrorClass::kResources, BACnetErrorCode::kOther);
            }
            return true;
        }
        case Property::kExceptionSchedule:
            return GetExceptionSchedule(useArrayIndex, arrayIndex, *errorContainer, *value);
        case Property::kListOfObjectPropertyReferences:
            return GetTargets(useArrayIndex, arrayIndex, *errorContainer, *value);
        case Property::kPresentValue:
        case Property::kScheduleDefault: {
            const BACnetObjectBase* held =
                propertyIdentifier == Property::kPresentValue ? presentValue_.get() : scheduleDefault_.get();
            // Neither given nor evaluated yet: NULL, which writes nothing.
            if (!Append(*value, held != nullptr ? held->Clone() : new (std::nothrow) BACnetPrimitiveNULL())) {
                return Refuse(*errorContainer, BACnetErrorClass::kResources, BACnetErrorCode::kOther);
            }
            return true;
        }
        case Property::kPriorityForWriting:
            if (!Append(*value, new (std::nothrow) BACnetPrimitiveUINT(priorityForWriting_))) {
                return Refuse(*errorContainer, BACnetErrorClass::kResources, BACnetErrorCode::kOther);
            }
            return true;
        case Property::kWeeklySchedule:
            return GetWeeklySchedule(useArrayIndex, arrayIndex, *errorContainer, *value);
        default:
            BACNET_LOG_FYI("propertyIdentifier=[%s] is not handled by this schedule memory object",
                           BACnetLogName::Property(propertyIdentifier).Text());
            return false;
    }
}

bool BACnetStackSchedule::GetExceptionSchedule(bool useArrayIndex, std::uint32_t arrayIndex,
                                               BACnetStackErrorContainer& errorContainer,
                                               BACnetAbstractSyntaxType& value) const {
    // The events are stored in a compact form, so each element is built anew for the answer.
    // release() hands the result to Append, which takes over ownership, and a null from
    // BuildSpecialEvent ends as a failed element.
    return AppendArray(
        exceptionSchedule_.size(), useArrayIndex, arrayIndex, errorContainer, value,
        [this](std::size_t offset) { return BuildSpecialEvent(exceptionSchedule_[offset]).release(); },
        [](bool indexed, unsigned at) {
            if (indexed) {
                BACNET_LOG_ERROR_IN("GetProperty", "error inserting exceptionSchedule entry for arrayIndex=[%u]", at);
            } else {
                BACNET_LOG_ERROR_IN("GetProperty", "error inserting exceptionSchedule entry offset=[%u]", at);
            }
        });
}

bool BACnetStackSchedule::GetTargets(bool useArrayIndex, std::uint32_t arrayIndex,
                                     BACnetStackErrorContainer& errorContainer, BACnetAbstractSyntaxType& value) const {
    return AppendArray(
        targets_.size(), useArrayIndex, arrayIndex, errorContainer, value,
        [this](std::size_t offset) {
            const ObjectPropertyReferenceRecord& target = targets_[offset];
            // kNoDevice stands for a reference without a device. The comparison produces the
            // separate flag that the constructor takes, so the device number beside it carries no
            // meaning when the flag is false.
            return new (std::nothrow) BACnetDeviceObjectPropertyReference(
                target.objectType, target.objectInstance, target.propertyIdentifier, target.useArrayIndex,
                target.arrayIndex, target.deviceInstance != ObjectPropertyReferenceRecord::kNoDevice,
                target.deviceInstance);
        },
        [](bool /*indexed*/, unsigned at) {
            BACNET_LOG_ERROR_IN("GetProperty",
                                "error occurred when inserting listOfObjectPropertyReferences offset=[%u]", at);
        });
}

bool BACnetStackSchedule::GetWeeklySchedule(bool useArrayIndex, std::uint32_t arrayIndex,
                                            BACnetStackErrorContainer& errorContainer,
                                            BACnetAbstractSyntaxType& value) const {
    // The array has a fixed length, so index 0 answers 7 and an unwritten day is still returned as
    // an element, with whatever an empty day holds.
    return AppendArray(
        kDaysPerWeek, useArrayIndex, arrayIndex, errorContainer, value,
        [this](std::size_t offset) { return weeklySchedule_[offset].Clone(); },
        [](bool indexed, unsigned at) {
            if (indexed) {
                BACNET_LOG_ERROR_IN("GetProperty", "error inserting weeklySchedule day for arrayIndex=[%u]", at);
            } else {
                BACNET_LOG_ERROR_IN("GetProperty", "error inserting weeklySchedule day offset=[%u]", at);
            }
        });
}

// The reverse of ConvertSpecialEvent. It returns null when the period cannot be expressed or
// memory runs out, and the unique_ptr then frees what was built so far.
std::unique_ptr<BACnetSpecialEvent> BACnetStackSchedule::BuildSpecialEvent(const ScheduleSpecialEvent& event) const {
    auto built = std::unique_ptr<BACnetSpecialEvent>(new (std::nothrow) BACnetSpecialEvent());
    if (built == nullptr) {
        return nullptr;
    }
    const CalendarEntryRecord& period = event.period;
    // A stored year of 0 means any year and must become 0xFF before the subtraction, which would
    // wrap to an unrelated year. 2024 becomes 124.
    const auto yearByte = [](std::uint16_t year) {
        return year == 0 ? kUnspecified : static_cast<std::uint8_t>(year - kYearBase);
    };
    BACnetCalendarEntry entry;
    // Stays false unless each step for the kind succeeds, so an unknown kind and a rejected date
    // end in the same error path below.
    bool represented = false;
    switch (period.kind) {
        case CalendarEntryRecord::kDate:
            represented =
                entry.SetDate(BACnetPrimitiveDATE(yearByte(period.year), period.month, period.day, period.weekday)) &&
                built->SetCalendarEntry(entry);
            break;
        case CalendarEntryRecord::kDateRange:
            represented = entry.SetDateRange(BACnetDateRange(
                              BACnetPrimitiveDATE(yearByte(period.year), period.month, period.day, period.weekday),
                              BACnetPrimitiveDATE(yearByte(period.endYear), period.endMonth, period.endDay,
                                                  period.endWeekday))) &&
                          built->SetCalendarEntry(entry);
            break;
        case CalendarEntryRecord::kWeekNDay:
            // For this kind the record reuses its date fields: `month`, `day` and `weekday` are
            // the three parts of the week-and-day pattern in that order, not a calendar date.
            represented = entry.SetWeekNDay(period.month, period.day, period.weekday) && built->SetCalendarEntry(entry);
            break;
        case CalendarEntryRecord::kCalendarReference:
            represented = built->SetCalendarReference(BACnetObjectType::kCalendar, event.calendarInstance);
            break;
        default:
            break;
    }
    if (!represented) {
        BACNET_LOG_ERROR("BACnetStackSchedule::BuildSpecialEvent - periodType=[%u] could not be represented",
                         unsigned{period.kind});
        return nullptr;
    }
    for (std::size_t offset = 0; offset < event.timeValues.GetTimeValueCount(); ++offset) {
        const BACnetTimeValue* timeValue = event.timeValues.GetTimeValueAt(offset);
        // The event being built takes control of its time values, so it needs copies; handing over
        // the stored ones would leave two owners. A missing source and a failed allocation both
        // give null and end the build.
        auto* copy = timeValue == nullptr ? nullptr : new (std::nothrow) BACnetTimeValue(*timeValue);
        if (copy == nullptr || !built->InsertTimeValueAndTakeControl(copy)) {
            delete copy;
            BACNET_LOG_ERROR("BACnetStackSchedule::BuildSpecialEvent - could not copy time value offset=[%u]",
                             static_cast<unsigned>(offset));
            return nullptr;
        }
    }
    built->SetEventPriority(event.eventPriority);
    return built;
}

// --- writes --------------------------------------------------------------------

bool BACnetStackSchedule::SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                      BACnetStackErrorContainer* errorContainer,
                                      const BACnetAbstractSyntaxType* value) {
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("errorContainer does not exist");
        return false;
    }
    if (value == nullptr) {
        BACNET_LOG_ERROR("value container does not exist");
        return false;
    }
    // Present_Value is not among the cases and so is refused with write-access-denied like any
    // other property; it changes through Evaluate and SetPresentValueAndTakeControl.
    switch (propertyIdentifier) {
        case Property::kExceptionSchedule:
            return SetExceptionSchedule(useArrayIndex, arrayIndex, *errorContainer, *value);
        case Property::kWeeklySchedule:
            return SetWeeklySchedule(useArrayIndex, arrayIndex, *errorContainer, *value);
        case Property::kScheduleDefault:
            return SetScheduleDefault(*errorContainer, *value);
        case Property::kEffectivePeriod:
            return SetEffectivePeriod(useArrayIndex, *errorContainer, *value);
        case Property::kListOfObjectPropertyReferences:
            return SetTargets(useArrayIndex, *errorContainer, *value);
        case Property::kPriorityForWriting:
            return SetPriorityForWriting(useArrayIndex, *errorContainer, *value);
        default:
            BACNET_LOG_FYI("propertyIdentifier=[%s] write is not supported by this schedule object",
                           BACnetLogName::Property(propertyIdentifier).Text());
            return RefuseProperty(*errorContainer, BACnetErrorCode::kWriteAccessDenied);
    }
}

bool BACnetStackSchedule::ConvertSpecialEvent(const BACnetSpecialEvent& written, ScheduleSpecialEvent& event,
                                              BACnetStackErrorContainer& errorContainer) {
    // Everything is collected here and moved to `event` as the last step. SetExceptionSchedule
    // passes a live array element for an indexed write, which therefore stays whole when any check
    // fails.
    ScheduleSpecialEvent converted;
    if (written.GetChoice() == BACnetSpecialEvent::kCalendarReference) {
        const BACnetPrimitiveObjectIdentifier& reference = written.GetCalendarReference();
        // A calendar reference is a general object identifier, so its type has to be checked; just
        // the instance is kept, and reads put the calendar type back.
        if (reference.GetObjectType() != BACnetObjectType::kCalendar) {
            return RefuseProperty(errorContainer, BACnetErrorCode::kValueOutOfRange);
        }
        converted.period.kind = CalendarEntryRecord::kCalendarReference;
        converted.calendarInstance = reference.GetObjectInstance();
    } else if (written.GetChoice() == BACnetSpecialEvent::kCalendarEntry) {
        const BACnetCalendarEntry& entry = written.GetCalendarEntry();
        // The choice is tested apart from the conversion to tell two errors apart: an entry of an
        // unknown kind is a wrong datatype, while a known kind with impossible contents is a value
        // out of range.
        if (entry.GetChoice() != BACnetCalendarEntry::kDate && entry.GetChoice() != BACnetCalendarEntry::kDateRange &&
            entry.GetChoice() != BACnetCalendarEntry::kWeekNDay) {
            return RefuseProperty(errorContainer, BACnetErrorCode::kInvalidDataType);
        }
        if (!CalendarEntryRecord::FromCalendarEntry(entry, converted.period) ||
            !CalendarEntryIsValid(converted.period)) {
            return RefuseProperty(errorContainer, BACnetErrorCode::kValueOutOfRange);
        }
    } else {
        return RefuseProperty(errorContainer, BACnetErrorCode::kInvalidDataType);
    }
    const std::uint32_t priority = written.GetEventPriority().GetValue();
    // Range-checked as a 32-bit number before the cast to one byte. Priority 6 is accepted here,
    // unlike in SetPriorityForWriting, because this number ranks events against each other.
    if (priority < kHighestPriority || priority > ScheduleSpecialEvent::kLowestPriority) {
        return RefuseProperty(errorContainer, BACnetErrorCode::kValueOutOfRange);
    }
    converted.eventPriority = static_cast<std::uint8_t>(priority);
    for (std::size_t offset = 0; offset < written.GetTimeValueCount(); ++offset) {
        const BACnetTimeValue* timeValue = written.GetTimeValueAt(offset);
        // Must precede the conversion below, since a time with unspecified fields has no single
        // place in the day.
        if (timeValue == nullptr || !BACnetTimeValue::IsTimeSpecific(timeValue->GetTime())) {
            return RefuseProperty(errorContainer, BACnetErrorCode::kValueOutOfRange);
        }
        const std::uint32_t time = BACnetTimeValue::CalculateHundredthsOfDay(timeValue->GetTime());
        // Compares with every entry before this one, so the first repeated time is found whatever
        // the order of the list. Two entries at 08:00 refuse the whole event with duplicate-entry,
        // and TimeValueAt then has no tie to settle.
        for (std::size_t earlier = 0; earlier < offset; ++earlier) {
            const BACnetTimeValue* before = written.GetTimeValueAt(earlier);
            if (before != nullptr && BACnetTimeValue::CalculateHundredthsOfDay(before->GetTime()) == time) {
                return RefuseProperty(errorContainer, BACnetErrorCode::kDuplicateEntry);
            }
        }
        auto* copy = new (std::nothrow) BACnetTimeValue(*timeValue);
        if (copy == nullptr || !converted.timeValues.InsertTimeValueAndTakeControl(copy)) {
            delete copy;
            return Refuse(errorContainer, BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToWriteProperty);
        }
    }
    event = std::move(converted);
    return true;
}

bool BACnetStackSchedule::SetExceptionSchedule(bool useArrayIndex, std::uint32_t arrayIndex,
                                               BACnetStackErrorContainer& errorContainer,
                                               const BACnetAbstractSyntaxType& value) {
    // Writing element 0 sets the length of the array. Shrinking drops events from the end, growing
    // adds default-constructed ones, and events below the new length keep their contents.
    if (useArrayIndex && arrayIndex == 0) {
        const auto* size = dynamic_cast<const BACnetPrimitiveUINT*>(
            value.GetObjectByDatatype(BACnetStackDatatype::kUnsignedInteger, 0));
        if (size == nullptr) {
            return RefuseProperty(errorContainer, BACnetErrorCode::kInvalidDataType);
        }
        // Checked before the resize, so a huge number from the network cannot drive the
        // allocation.
        if (size->GetValue() > kMaxExceptionEntries) {
            return Refuse(errorContainer, BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToWriteProperty);
        }
        exceptionSchedule_.resize(size->GetValue());
        return true;
    }
    if (useArrayIndex) {
        // Index 0 has returned above, so the subtraction below cannot wrap. Writing one past the
        // end does not append; the array has to be lengthened through index 0 first.
        if (arrayIndex > exceptionSchedule_.size()) {
            return RefuseProperty(errorContainer, BACnetErrorCode::kInvalidArrayIndex);
        }
        const auto* written = dynamic_cast<const BACnetSpecialEvent*>(value.GetObjectAtOffset(0));
        if (written == nullptr) {
            return RefuseProperty(errorContainer, BACnetErrorCode::kInvalidDataType);
        }
        return ConvertSpecialEvent(*written, exceptionSchedule_[arrayIndex - 1], errorContainer);
    }
    if (value.GetNumberOfObjects() > kMaxExceptionEntries) {
        return Refuse(errorContainer, BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToWriteProperty);
    }
    // The whole list is converted aside before the swap, so an error in the fifth event leaves all
    // the old events in force. A write without elements passes and empties the schedule.
    std::vector<ScheduleSpecialEvent> entries(value.GetNumberOfObjects());
    for (std::size_t offset = 0; offset < entries.size(); ++offset) {
        const auto* written = dynamic_cast<const BACnetSpecialEvent*>(value.GetObjectAtOffset(offset));
        if (written == nullptr) {
            return RefuseProperty(errorContainer, BACnetErrorCode::kInvalidDataType);
        }
        if (!ConvertSpecialEvent(*written, entries[offset], errorContainer)) {
            return false;
        }
    }
    exceptionSchedule_ = std::move(entries);
    return true;
}

bool BACnetStackSchedule::CheckDay(const BACnetObjectBase* written, BACnetStackErrorContainer& errorContainer) {
    // A null element also ends here, as dynamic_cast of null gives null; the callers can therefore
    // pass on what GetObjectAtOffset returned without a test.
    const auto* day = dynamic_cast<const BACnetDailySchedule*>(written);
    if (day == nullptr) {
        return RefuseProperty(errorContainer, BACnetErrorCode::kInvalidDataType);
    }
    // Tested before the validity of the times, so a day with both problems is reported as a
    // duplicate entry.
    if (day->HasDuplicateTimes()) {
        return RefuseProperty(errorContainer, BACnetErrorCode::kDuplicateEntry);
    }
    if (day->HasInvalidTimeValue()) {
        return RefuseProperty(errorContainer, BACnetErrorCode::kValueOutOfRange);
    }
    return true;
}

bool BACnetStackSchedule::SetWeeklySchedule(bool useArrayIndex, std::uint32_t arrayIndex,
                                            BACnetStackErrorContainer& errorContainer,
                                            const BACnetAbstractSyntaxType& value) {
    if (useArrayIndex) {
        // The length is fixed at one element per weekday, so in contrast to the exception schedule
        // the size cannot be written.
        if (arrayIndex == 0) {
            return RefuseProperty(errorContainer, BACnetErrorCode::kInvalidArraySize);
        }
        if (arrayIndex > kDaysPerWeek) {
            return RefuseProperty(errorContainer, BACnetErrorCode::kInvalidArrayIndex);
        }
        const BACnetObjectBase* written = value.GetObjectAtOffset(0);
        if (!CheckDay(written, errorContainer)) {
            return false;
        }
        // The dereference relies on CheckDay having proved the type just above. The copy is then
        // asked whether it is valid, and one that is not is refused for lack of space before the
        // stored day is touched.
        BACnetDailySchedule day(*dynamic_cast<const BACnetDailySchedule*>(written));
        if (!day.IsValid()) {
            return Refuse(errorContainer, BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToWriteProperty);
        }
        weeklySchedule_[arrayIndex - 1] = std::move(day);
        return true;
    }
    // A write without an index has to bring all seven days, since a shorter list would leave open
    // what the remaining days should hold.
    if (value.GetNumberOfObjects() != kDaysPerWeek) {
        return RefuseProperty(errorContainer, BACnetErrorCode::kInvalidArraySize);
    }
    // Collected aside so that a bad seventh day does not leave six new days mixed with one old
    // one.
    std::array<BACnetDailySchedule, kDaysPerWeek> days;
    for (std::size_t offset = 0; offset < kDaysPerWeek; ++offset) {
        const BACnetObjectBase* written = value.GetObjectAtOffset(offset);
        if (!CheckDay(written, errorContainer)) {
            return false;
        }
        days[offset] = *dynamic_cast<const BACnetDailySchedule*>(written);
        if (!days[offset].IsValid()) {
            return Refuse(errorContainer, BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToWriteProperty);
        }
    }
    weeklySchedule_ = std::move(days);
    return true;
}

const BACnetObjectBase* BACnetStackSchedule::WrittenValue(const BACnetAbstractSyntaxType& value) {
    const BACnetObjectBase* element = value.GetObjectAtOffset(0);
    // Unwraps one level: when the first element is itself a container with contents, its first
    // object is the value meant. An empty inner container is returned as it is.
    if (const auto* nested = dynamic_cast<const BACnetAbstractSyntaxType*>(element);
        nested != nullptr && nested->GetNumberOfObjects() > 0) {
        element = nested->GetObjectAtOffset(0);
    }
    return element;
}

bool BACnetStackSchedule::SetScheduleDefault(BACnetStackErrorContainer& errorContainer,
                                             const BACnetAbstractSyntaxType& value) {
    const BACnetObjectBase* element = WrittenValue(value);
    if (element == nullptr) {
        return RefuseProperty(errorContainer, BACnetErrorCode::kInvalidDataType);
    }
    std::unique_ptr<BACnetObjectBase> copy(element->Clone());
    if (copy == nullptr) {
        return Refuse(errorContainer, BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToWriteProperty);
    }
    // The test is made on the copy, which the unique_ptr frees on return; the previous default
    // remains.
    if (copy->GetDatatype() > kLastPrimitiveDatatype) {
        BACNET_LOG_ERROR("BACnetStackSchedule::SetScheduleDefaultAndTakeControl - non-primitive datatype=[%u]",
                         unsigned{copy->GetDatatype()});
        return false;
    }
    scheduleDefault_ = std::move(copy);
    return true;
}

bool BACnetStackSchedule::SetEffectivePeriod(bool useArrayIndex, BACnetStackErrorContainer& errorContainer,
                                             const BACnetAbstractSyntaxType& value) {
    const auto* period =
        WrittenScalar<BACnetDateRange>(useArrayIndex, BACnetStackDatatype::kDateRange, value, errorContainer);
    if (period == nullptr) {
        return false;
    }
    const BACnetPrimitiveDATE& start = period->GetStartDate();
    const BACnetPrimitiveDATE& end = period->GetEndDate();
    // Each end is judged by itself, so one side may be open while the other is a date. A partly
    // open end is refused, because no single key could stand for it.
    if ((!IsOpenDate(start) && !IsSpecificDate(start)) || (!IsOpenDate(end) && !IsSpecificDate(end))) {
        return RefuseProperty(errorContainer, BACnetErrorCode::kValueOutOfRange);
    }
    // Both ends are computed from dates that passed the check. Evaluate compares these numbers
    // without asking whether an end is open, so kOpenStart must lie at or below and kOpenEnd at or
    // above any real key. The written weekday is not kept.
    effectivePeriodSet_ = true;
    effectivePeriodStart_ = IsOpenDate(start) ? kOpenStart : KeyOfDate(start);
    effectivePeriodEnd_ = IsOpenDate(end) ? kOpenEnd : KeyOfDate(end);
    return true;
}

bool BACnetStackSchedule::SetTargets(bool useArrayIndex, BACnetStackErrorContainer& errorContainer,
                                     const BACnetAbstractSyntaxType& value) {
    if (useArrayIndex) {
        return RefuseProperty(errorContainer, BACnetErrorCode::kPropertyIsNotAnArray);
    }
    // Filled completely before it replaces the old list. One wrong element refuses the write as a
    // whole, and a write without elements clears the targets.
    std::vector<ObjectPropertyReferenceRecord> targets;
    targets.reserve(value.GetNumberOfObjects());
    for (std::size_t offset = 0; offset < value.GetNumberOfObjects(); ++offset) {
        const auto* reference =
            dynamic_cast<const BACnetDeviceObjectPropertyReference*>(value.GetObjectAtOffset(offset));
        if (reference == nullptr) {
            return RefuseProperty(errorContainer, BACnetErrorCode::kInvalidDataType);
        }
        ObjectPropertyReferenceRecord target;
        // The device part is optional; without it the record keeps its default device instance.
        // When present, the identifier has to name a device object, because just its instance is
        // stored.
        if (reference->HasDeviceIdentifier()) {
            if (reference->GetDeviceIdentifier().GetObjectType() != BACnetObjectType::kDevice) {
                return RefuseProperty(errorContainer, BACnetErrorCode::kValueOutOfRange);
            }
            target.deviceInstance = reference->GetDeviceIdentifier().GetObjectInstance();
        }
        target.objectType = reference->GetObjectIdentifier().GetObjectType();
        target.objectInstance = reference->GetObjectIdentifier().GetObjectInstance();
        target.propertyIdentifier = reference->GetPropertyIdentifier().GetValue();
        target.useArrayIndex = reference->GetPropertyArrayIndex().IsValid();
        // Set to 0 without an index so that equal references give equal records; useArrayIndex
        // tells this apart from a real index 0.
        target.arrayIndex = target.useArrayIndex ? reference->GetPropertyArrayIndex().GetValue() : 0;
        targets.push_back(target);
    }
    targets_ = std::move(targets);
    return true;
}

bool BACnetStackSchedule::SetPriorityForWriting(bool useArrayIndex, BACnetStackErrorContainer& errorContainer,
                                                const BACnetAbstractSyntaxType& value) {
    const auto* priority =
        WrittenScalar<BACnetPrimitiveUINT>(useArrayIndex, BACnetStackDatatype::kUnsignedInteger, value, errorContainer);
    if (priority == nullptr) {
        return false;
    }
    // Accepts 1 to the lowest priority except 6. The comparison uses the full written number, so a
    // value such as 257 is refused and not narrowed to 1.
    if (priority->GetValue() < kHighestPriority || priority->GetValue() > ScheduleSpecialEvent::kLowestPriority ||
        priority->GetValue() == kMinimumOnOffPriority) {
        return RefuseProperty(errorContainer, BACnetErrorCode::kValueOutOfRange);
    }
    priorityForWriting_ = static_cast<std::uint8_t>(priority->GetValue());
    return true;
}

// Owns `value` from the call on, also when it returns false, so the caller must not use or delete
// it afterwards. Null is accepted and clears the present value, which then reads as NULL.
bool BACnetStackSchedule::SetPresentValueAndTakeControl(BACnetObjectBase* value) {
    if (value != nullptr && value->GetDatatype() > kLastPrimitiveDatatype) {
        BACNET_LOG_ERROR("BACnetStackSchedule::SetPresentValueAndTakeControl - non-primitive datatype=[%u]",
                         unsigned{value->GetDatatype()});
        delete value;
        return false;
    }
    // Frees the previous value, so `value` must be a separate object; the evaluation passes a
    // fresh clone.
    presentValue_.reset(value);
    return true;
}

// --- evaluation ----------------------------------------------------------------

bool BACnetStackSchedule::Evaluate(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t weekdayIndex,
                                   std::uint32_t now, const CalendarDateListLookup* lookup) {
    const auto key = static_cast<std::uint32_t>(BACnetDateUtils::DateToNumber(year, month, day));
    // Both ends belong to the period: with 20240301 to 20240331 stored, 31 March is still inside
    // and 1 April, 20240401, is not.
    const bool inside = !effectivePeriodSet_ || (key >= effectivePeriodStart_ && key <= effectivePeriodEnd_);
    // True for the one evaluation that crosses into the period, so it has to be computed before
    // inEffectivePeriod_ is overwritten on the next line. A following call inside the period sets
    // it back to false.
    enteredEffectivePeriod_ = inside && !inEffectivePeriod_;
    inEffectivePeriod_ = inside;
    // Outside the period the present value keeps what it last had, and false tells the caller that
    // nothing was evaluated.
    if (!inside) {
        return false;
    }
    const BACnetTimeValue* candidate = nullptr;
    std::uint8_t candidatePriority = 0;
    for (const ScheduleSpecialEvent& event : exceptionSchedule_) {
        // A calendar reference needs `lookup` to see the date list of the other object; with a
        // null lookup such an event does not apply, while the other kinds are matched from the
        // event itself.
        const bool applies =
            event.period.kind == CalendarEntryRecord::kCalendarReference
                ? lookup != nullptr && lookup->IsDateInCalendar(event.calendarInstance, year, month, day, weekdayIndex)
                : CalendarEntryMatchesDate(event.period, year, month, day, weekdayIndex);
        if (!applies) {
            continue;
        }
        const BACnetTimeValue* timeValue = TimeValueAt(event.timeValues, now);
        // An event whose first time is still to come, or whose current value is NULL, drops out
        // before priorities are compared. A priority 1 event holding NULL thus does not block a
        // priority 10 event with a real value.
        if (timeValue == nullptr || IsNullValue(timeValue->GetValue())) {
            continue;
        }
        // A smaller number is a higher priority, and the strict comparison keeps the earlier array
        // element on a tie. Priorities 10, 5 and 5 in array order select the second event.
        if (candidate == nullptr || event.eventPriority < candidatePriority) {
            candidate = timeValue;
            candidatePriority = event.eventPriority;
        }
    }
    if (candidate != nullptr) {
        // Cloned because the present value is owned separately: the event may be overwritten or
        // removed while its value is still in effect.
        BACnetObjectBase* copy = candidate->GetValue()->Clone();
        if (copy == nullptr) {
            BACNET_LOG_ERROR("BACnetStackSchedule::Evaluate - out of memory cloning the special-event value");
            return false;
        }
        return SetPresentValueAndTakeControl(copy);
    }
    // Reached when no event supplied a value, so the ordinary day applies.
    return EvaluateWeekly(weekdayIndex, now);
}

bool BACnetStackSchedule::EvaluateWeekly(std::uint8_t weekdayIndex, std::uint32_t now) {
    // The index counts from 0, so 6 is the last valid weekday and 7 would read past the array.
    if (weekdayIndex >= kDaysPerWeek) {
        BACNET_LOG_ERROR("BACnetStackSchedule::EvaluateWeekly - invalid weekday=[%u]", unsigned{weekdayIndex});
        return false;
    }
    const BACnetTimeValue* timeValue = TimeValueAt(weeklySchedule_[weekdayIndex], now);
    // The default covers a day without entries, the time before the first entry, and an entry that
    // holds NULL. With a single entry at 08:00, 07:00 gives the default.
    const BACnetObjectBase* chosen =
        timeValue != nullptr && !IsNullValue(timeValue->GetValue()) ? timeValue->GetValue() : scheduleDefault_.get();
    // With no default either, the present value is left as it was.
    if (chosen == nullptr) {
        return false;
    }
    BACnetObjectBase* copy = chosen->Clone();
    return copy != nullptr && SetPresentValueAndTakeControl(copy);
}

// Looks no further than the end of the current day; an empty result means that no entry is left
// after `now`, and the change of date is the caller's to handle.
std::optional<std::uint32_t> BACnetStackSchedule::GetNextTimeValueAfter(std::uint8_t weekdayIndex,
                                                                        std::uint32_t now) const {
    std::optional<std::uint32_t> earliest;
    // An invalid weekday skips the weekly part alone; the special events are still searched.
    if (weekdayIndex < kDaysPerWeek) {
        TakeEarlierTimeAfter(weeklySchedule_[weekdayIndex], now, earliest);
    }
    // Times are taken from all events, without asking whether their period covers today. The
    // result can thus be a moment at which nothing changes, but a time of an event that does apply
    // is not missed.
    for (const ScheduleSpecialEvent& event : exceptionSchedule_) {
        TakeEarlierTimeAfter(event.timeValues, now, earliest);
    }
    return earliest;
}

// Tests the kind as well as the number, because calendarInstance carries meaning in events that
// refer to a calendar and not in the others.
bool BACnetStackSchedule::RefersToCalendar(std::uint32_t instance) const {
    for (const ScheduleSpecialEvent& event : exceptionSchedule_) {
        if (event.period.kind == CalendarEntryRecord::kCalendarReference && event.calendarInstance == instance) {
            return true;
        }
    }
    return false;
}

}  // namespace ZyrBACnetStack
