#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetDBDevice;
class BACnetObjectBase;
class BACnetStackCalendar;
class BACnetStackErrorContainer;
class BACnetStackSchedule;
struct BACnetStackCallbackTable;

// The behaviour of Schedule and Calendar objects: their states, made when
// the object is added, the properties those answer, their steps, the
// replanning when the local clock moves and the Schedules that named a
// Calendar that goes.
class BACnetScheduleObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetScheduleObjects)
public:
    // The state of Schedule or Calendar `instance` of the device, or null.
    static BACnetStackSchedule* GetSchedule(const BACnetDBDevice& device, std::uint32_t instance);
    static BACnetStackCalendar* GetCalendar(const BACnetDBDevice& device, std::uint32_t instance);
    // A Schedule's evaluation at the Device object's Local_Date and
    // Local_Time, with the calendars of the device; the new value written to
    // its targets at its Priority_For_Writing when it changed or the date
    // entered Effective_Period. False when it could not be evaluated.
    static bool RunSchedule(BACnetDBDevice& device, std::uint32_t instance, BACnetStackSchedule* schedule,
                            BACnetStackCallbackTable* callbacks);
    // RemoveListElement of a Calendar's Date_List; nullopt for another
    // property or a calendar without a state.
    static std::optional<bool> RemoveCalendarValueElements(BACnetDBDevice& device, std::uint32_t instance,
                                                           std::uint32_t propertyIdentifier,
                                                           const BACnetAbstractSyntaxType* listOfElements,
                                                           BACnetStackErrorContainer* errorContainer);

    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    // A read of a property a Schedule's or Calendar's state holds (a
    // calendar's Present_Value computed for the local date, else the value
    // the loop last found); nullopt for another property, an object without
    // a state, or a schedule without a Present_Value or Schedule_Default yet.
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    // A write of one; a schedule whose configuration or a calendar whose
    // Date_List changed is run again at the next pass, with the schedules
    // that name the calendar. A schedule's Present_Value (which the write
    // path lets through while the schedule is out of service) is written to
    // its targets when it changes; a write of its Out_Of_Service makes it
    // run again and goes on to the host. Nullopt for a property the state
    // does not take.
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override;
    // Once a second of system time, while the device has Schedules or
    // Calendars: the local date and time are read, and when the local clock
    // moved against the system time since the last look (the host set its
    // local clock, a daylight-saving change, a new UTC offset), every
    // Schedule and Calendar is due at once.
    void BeginPass(BACnetDBDevice& device, const BACnetDeviceLoopPass& pass) const override;
    // A deleted Calendar's Schedules are evaluated again at the next pass.
    void ObjectRemoved(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;

private:
    // The local date (full year, weekday 0 Monday) and time of day in
    // hundredths of a second since midnight.
    struct LocalMoment {
        std::uint16_t year = 0;
        std::uint8_t month = 0;
        std::uint8_t day = 0;
        std::uint8_t weekday = 0;
        std::uint32_t timeOfDay = 0;
    };
    // The Device object's Local_Date and Local_Time; false when either
    // cannot be read or the date leaves its year, month or day unspecified.
    static bool ReadLocalMoment(BACnetDBDevice& device, BACnetStackCallbackTable* callbacks, LocalMoment& moment);
    // RunSchedule at a moment read already.
    static bool EvaluateSchedule(BACnetDBDevice& device, BACnetStackSchedule& schedule, const LocalMoment& moment,
                                 BACnetStackCallbackTable* callbacks);
    // The schedule's Present_Value to its targets when it differs from
    // `before` (null for none) or `always`; nothing without a value.
    static void WriteScheduleValue(BACnetDBDevice& device, const BACnetStackSchedule& schedule,
                                   const BACnetObjectBase* before, bool always, BACnetStackCallbackTable* callbacks);
    // A written Present_Value of a schedule, primitive values only.
    static bool SetSchedulePresentValue(BACnetDBDevice& device, BACnetStackSchedule& schedule, bool useArrayIndex,
                                        const BACnetAbstractSyntaxType& value, BACnetStackCallbackTable* callbacks,
                                        BACnetStackErrorContainer& errorContainer);
    // Due at local `timeOfDay` of the day of `moment`, read in `pass`.
    static void SetDueAtLocalTimeOfDay(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                       const BACnetDeviceLoopPass& pass, const LocalMoment& moment,
                                       std::uint32_t timeOfDay);
    static void StepCalendar(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                             const BACnetDeviceLoopPass& pass);
    static void StepSchedule(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                             const BACnetDeviceLoopPass& pass);
    // Schedule `instance` is to be evaluated again at the next pass.
    static void ScheduleInputsChanged(BACnetDBDevice& device, std::uint32_t instance);
    // Calendar `instance` (changed or deleted) and the schedules that name
    // it are to be evaluated again at the next pass.
    static void CalendarChanged(BACnetDBDevice& device, std::uint32_t instance);
};

}  // namespace ZyrBACnetStack
