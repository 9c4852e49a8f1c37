#pragma once

#include "stack/datatypes/BACnetDailySchedule.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/db/ObjectPropertyReferenceRecord.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/objects/ScheduleSpecialEvent.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetObjectBase;
class BACnetSpecialEvent;
class BACnetStackErrorContainer;
class CalendarDateListLookup;

// The run-time state of a Schedule object: Weekly_Schedule (Monday first),
// Exception_Schedule, Schedule_Default, Effective_Period, the targets it
// writes (List_Of_Object_Property_References) at Priority_For_Writing, and
// the Present_Value its last evaluation chose. Dates are full years;
// weekdays 0 Monday to 6 Sunday; times of day hundredths of a second since
// midnight.
class BACnetStackSchedule final : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackSchedule)
public:
    static constexpr std::size_t kDaysPerWeek = 7;
    static constexpr std::size_t kMaxExceptionEntries = 255;
    static constexpr std::uint32_t kHundredthsPerDay = 24U * 60U * 60U * 100U;
    // The stored ends of an open Effective_Period.
    static constexpr std::uint32_t kOpenStart = 0;
    static constexpr std::uint32_t kOpenEnd = 0xFFFFFFFF;

    BACnetStackSchedule();
    ~BACnetStackSchedule() override;
    BACnetStackSchedule(const BACnetStackSchedule&) = delete;
    BACnetStackSchedule& operator=(const BACnetStackSchedule&) = delete;

    // Effective_Period, Exception_Schedule, List_Of_Object_Property_References,
    // Present_Value, Priority_For_Writing, Weekly_Schedule and
    // Schedule_Default; the arrays and the list by index as well (0 the
    // count); a Present_Value or Schedule_Default the schedule has none of
    // reads NULL. False without an error for another property.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Exception_Schedule (whole, its size at index 0, or one entry),
    // Weekly_Schedule (whole or one day), Schedule_Default, and the
    // configuration the schedule needs to run: Effective_Period,
    // List_Of_Object_Property_References (whole) and Priority_For_Writing.
    // A refused write leaves the schedule as it was; another property is
    // write-access-denied.
    bool SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value);

    // The value for the date and time: outside Effective_Period none (false,
    // Present_Value as it was); else the applying special event of the
    // highest priority whose latest time value at or before `now` is not
    // NULL (the earlier entry on equal priorities); else the day's latest
    // weekly time value at or before `now` unless NULL; else
    // Schedule_Default (none: false). A special event that refers to a
    // calendar asks `lookup`, and applies never without one.
    bool Evaluate(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t weekdayIndex,
                  std::uint32_t now, const CalendarDateListLookup* lookup);
    // The weekly part of Evaluate alone.
    bool EvaluateWeekly(std::uint8_t weekdayIndex, std::uint32_t now);
    // The earliest time of day after `now` at which a time value of the
    // day's weekly schedule or of any special event takes effect; none when
    // nothing does before midnight.
    std::optional<std::uint32_t> GetNextTimeValueAfter(std::uint8_t weekdayIndex, std::uint32_t now) const;
    // Whether a special event refers to Calendar `instance`.
    bool RefersToCalendar(std::uint32_t instance) const;

    // The wire form of one entry; null (logged) when it cannot be had.
    std::unique_ptr<BACnetSpecialEvent> BuildSpecialEvent(const ScheduleSpecialEvent& event) const;
    // Takes `value` over as the Present_Value (null for none); a value that
    // is no primitive is deleted and refused (logged).
    bool SetPresentValueAndTakeControl(BACnetObjectBase* value);

    // The value a write of Schedule_Default or Present_Value gives: the
    // first element of a nested value, else the first element; null for
    // none.
    static const BACnetObjectBase* WrittenValue(const BACnetAbstractSyntaxType& value);

    // Null when there is none.
    const BACnetObjectBase* GetPresentValue() const { return presentValue_.get(); }
    const std::vector<ObjectPropertyReferenceRecord>& GetListOfObjectPropertyReferences() const { return targets_; }
    std::uint8_t GetPriorityForWriting() const { return priorityForWriting_; }
    // The last evaluation found the date inside Effective_Period and the one
    // before had not.
    bool HasEnteredEffectivePeriod() const { return enteredEffectivePeriod_; }

    // Empty days, no special event, Present_Value or Schedule_Default, no
    // Effective_Period and no target; Priority_For_Writing 16.
    void Reset();

private:
    bool GetExceptionSchedule(bool useArrayIndex, std::uint32_t arrayIndex, BACnetStackErrorContainer& errorContainer,
                              BACnetAbstractSyntaxType& value) const;
    bool GetTargets(bool useArrayIndex, std::uint32_t arrayIndex, BACnetStackErrorContainer& errorContainer,
                    BACnetAbstractSyntaxType& value) const;
    bool GetWeeklySchedule(bool useArrayIndex, std::uint32_t arrayIndex, BACnetStackErrorContainer& errorContainer,
                           BACnetAbstractSyntaxType& value) const;
    bool SetExceptionSchedule(bool useArrayIndex, std::uint32_t arrayIndex, BACnetStackErrorContainer& errorContainer,
                              const BACnetAbstractSyntaxType& value);
    bool SetWeeklySchedule(bool useArrayIndex, std::uint32_t arrayIndex, BACnetStackErrorContainer& errorContainer,
                           const BACnetAbstractSyntaxType& value);
    bool SetScheduleDefault(BACnetStackErrorContainer& errorContainer, const BACnetAbstractSyntaxType& value);
    bool SetEffectivePeriod(bool useArrayIndex, BACnetStackErrorContainer& errorContainer,
                            const BACnetAbstractSyntaxType& value);
    bool SetTargets(bool useArrayIndex, BACnetStackErrorContainer& errorContainer,
                    const BACnetAbstractSyntaxType& value);
    bool SetPriorityForWriting(bool useArrayIndex, BACnetStackErrorContainer& errorContainer,
                               const BACnetAbstractSyntaxType& value);
    // A written special event in the stored form; false with the refusal.
    static bool ConvertSpecialEvent(const BACnetSpecialEvent& written, ScheduleSpecialEvent& event,
                                    BACnetStackErrorContainer& errorContainer);
    // A written day, checked and copied; false with the refusal.
    static bool CheckDay(const BACnetObjectBase* written, BACnetStackErrorContainer& errorContainer);

    std::array<BACnetDailySchedule, kDaysPerWeek> weeklySchedule_;
    std::unique_ptr<BACnetObjectBase> presentValue_;
    std::unique_ptr<BACnetObjectBase> scheduleDefault_;
    std::vector<ScheduleSpecialEvent> exceptionSchedule_;
    bool effectivePeriodSet_ = false;
    std::uint32_t effectivePeriodStart_ = kOpenStart;
    std::uint32_t effectivePeriodEnd_ = kOpenEnd;
    std::vector<ObjectPropertyReferenceRecord> targets_;
    std::uint8_t priorityForWriting_ = ScheduleSpecialEvent::kLowestPriority;
    bool inEffectivePeriod_ = false;
    bool enteredEffectivePeriod_ = false;
};

}  // namespace ZyrBACnetStack
