// BACnetDBDevice: the Calendars' and Schedules' steps in the device loop.
// Both follow the Device object's Local_Date and Local_Time. A calendar is
// stepped at local midnight and after its Date_List changed; a schedule at
// the next time of day at which one of its time values takes effect, at
// local midnight, after its configuration or a calendar it names changed,
// and, as every stepped state, after the host's clock jumped; both also at
// each quarter hour of the system time, and at once when the local clock
// moved against the system time (the host keeps it apart from the system
// time, and sets it, or changes daylight saving or the UTC offset): the loop
// compares the two once a second of system time. What a step evaluates
// depends on nothing else, so a state that is not due would find what it
// found before. A schedule out of service is not evaluated; its
// Out_Of_Service is read when it is due.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackCalendar.h"
#include "stack/objects/BACnetStackCalendarMapLookup.h"
#include "stack/objects/BACnetStackSchedule.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kHundredthsPerSecond = 100;
// How soon a step that could not read the local date or time tries again.
constexpr std::uint64_t kLocalClockRetryMilliseconds = 1000;
// Local time moves against the system time only at a whole quarter hour of
// it (a daylight-saving change, a new UTC offset: every offset is a whole
// number of quarter hours), so a state that follows the local clock looks
// at it again then at the latest.
constexpr std::uint64_t kQuarterHourSeconds = 15 * 60;
// Seconds by which the local clock's lead on the system time may differ
// between two looks before it counts as moved: the two are read at
// slightly different moments, each in whole seconds.
constexpr std::int64_t kLocalClockSlackSeconds = 1;
constexpr std::uint16_t kYearBase = 1900;
constexpr std::uint32_t kSecondsPerMinute = 60;
constexpr std::uint32_t kMinutesPerHour = 60;

// A local date (full year, weekday 0 Monday) and time of day in hundredths
// as seconds since 1970-01-01 of local time; none for a date the date-time
// cannot hold.
std::optional<std::int64_t> LocalSeconds(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t weekday,
                                         std::uint32_t timeOfDay) {
    const std::uint32_t seconds = timeOfDay / kHundredthsPerSecond;
    const std::uint32_t minutes = seconds / kSecondsPerMinute;
    BACnetDateTime dateTime;
    std::time_t local = 0;
    if (year < kYearBase ||
        !dateTime.SetDateTime(BACnetPrimitiveDATE(static_cast<std::uint8_t>(year - kYearBase), month, day,
                                                  static_cast<std::uint8_t>(weekday + 1)),
                              BACnetPrimitiveTIME(static_cast<std::uint8_t>(minutes / kMinutesPerHour),
                                                  static_cast<std::uint8_t>(minutes % kMinutesPerHour),
                                                  static_cast<std::uint8_t>(seconds % kSecondsPerMinute), 0)) ||
        !dateTime.TimeTFromDateTime(&local, 0)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(local);
}

}  // namespace

bool BACnetDBDevice::ReadLocalMoment(BACnetStackCallbackTable* callbacks, LocalMoment& moment) {
    return GetLocalDate(callbacks, &moment.year, &moment.month, &moment.day, &moment.weekday) &&
           ReadLocalTimeOfDay(callbacks, moment.timeOfDay);
}

bool BACnetDBDevice::RunSchedule(std::uint32_t /*instance*/, BACnetStackSchedule* schedule,
                                 BACnetStackCallbackTable* callbacks) {
    LocalMoment moment;
    if (schedule == nullptr || callbacks == nullptr || !ReadLocalMoment(callbacks, moment)) {
        return false;
    }
    return EvaluateSchedule(*schedule, moment, callbacks);
}

bool BACnetDBDevice::EvaluateSchedule(BACnetStackSchedule& schedule, const LocalMoment& moment,
                                      BACnetStackCallbackTable* callbacks) {
    const BACnetObjectBase* previous = schedule.GetPresentValue();
    const std::unique_ptr<BACnetObjectBase> before(previous != nullptr ? previous->Clone() : nullptr);
    const BACnetStackCalendarMapLookup calendars(*this);
    const bool evaluated =
        schedule.Evaluate(moment.year, moment.month, moment.day, moment.weekday, moment.timeOfDay, &calendars);
    if (evaluated) {
        WriteScheduleValue(schedule, before.get(), schedule.HasEnteredEffectivePeriod(), callbacks);
    }
    return evaluated;
}

void BACnetDBDevice::WriteScheduleValue(const BACnetStackSchedule& schedule, const BACnetObjectBase* before,
                                        bool always, BACnetStackCallbackTable* callbacks) {
    const BACnetObjectBase* after = schedule.GetPresentValue();
    if (after != nullptr && (always || before == nullptr || !before->IsEqual(after))) {
        WriteValueToPropertyReferences(schedule.GetListOfObjectPropertyReferences(), after,
                                       schedule.GetPriorityForWriting(), callbacks);
    }
}

void BACnetDBDevice::SetDueAtLocalTimeOfDay(std::uint32_t objectIdentifier, const LoopPass& pass,
                                            const LocalMoment& moment, std::uint32_t timeOfDay) {
    // Whole seconds, rounded up so that it is never early, and at least one;
    // no later than the next quarter hour of the system time.
    const std::uint32_t ahead = timeOfDay > moment.timeOfDay ? timeOfDay - moment.timeOfDay : 0;
    const std::uint64_t toBoundary = (ahead + kHundredthsPerSecond - 1) / kHundredthsPerSecond;
    const std::uint64_t toQuarterHour = kQuarterHourSeconds - pass.currentTime % kQuarterHourSeconds;
    SetObjectStateDueAtSystemTime(objectIdentifier,
                                  pass.currentTime + std::max<std::uint64_t>(1, std::min(toBoundary, toQuarterHour)));
}

void BACnetDBDevice::ReplanOnLocalClockMove(const LoopPass& pass) {
    const ObjectStateRange schedules = GetObjectStatesOfType(BACnetObjectType::kSchedule);
    const ObjectStateRange calendars = GetObjectStatesOfType(BACnetObjectType::kCalendar);
    LocalMoment moment;
    if ((schedules.empty() && calendars.empty()) || pass.callbacks == nullptr ||
        !ReadLocalMoment(pass.callbacks, moment)) {
        return;
    }
    const std::optional<std::int64_t> local =
        LocalSeconds(moment.year, moment.month, moment.day, moment.weekday, moment.timeOfDay);
    if (!local.has_value()) {
        return;
    }
    const std::int64_t lead = *local - static_cast<std::int64_t>(pass.currentTime);
    const std::optional<std::int64_t> previous = std::exchange(localClockLead_, lead);
    if (!previous.has_value() ||
        (lead - *previous <= kLocalClockSlackSeconds && *previous - lead <= kLocalClockSlackSeconds)) {
        return;
    }
    for (const ObjectStateRange range : {schedules, calendars}) {
        for (const auto& [objectIdentifier, state] : range) {
            SetObjectStateDueNow(objectIdentifier);
        }
    }
}

void BACnetDBDevice::StepCalendar(std::uint32_t objectIdentifier, BACnetStackObjectState* state, const LoopPass& pass) {
    auto* calendar = dynamic_cast<BACnetStackCalendar*>(state);
    if (calendar == nullptr) {
        return;
    }
    LocalMoment moment;
    if (pass.callbacks == nullptr ||
        !GetLocalDate(pass.callbacks, &moment.year, &moment.month, &moment.day, &moment.weekday)) {
        SetObjectStateDueAfter(objectIdentifier, kLocalClockRetryMilliseconds);
        return;
    }
    const bool matched = calendar->IsDateInDateList(moment.year, moment.month, moment.day, moment.weekday);
    if (!calendar->HasPresentValue() || calendar->GetPresentValue() != matched) {
        calendar->SetPresentValue(matched);
        if (stackInterface_ != nullptr) {
            stackInterface_->UpdateValue(deviceInstance_, objectIdentifier, BACnetPropertyIdentifier::kPresentValue);
        }
    }
    if (!ReadLocalTimeOfDay(pass.callbacks, moment.timeOfDay)) {
        SetObjectStateDueAfter(objectIdentifier, kLocalClockRetryMilliseconds);
        return;
    }
    SetDueAtLocalTimeOfDay(objectIdentifier, pass, moment, BACnetStackSchedule::kHundredthsPerDay);
}

void BACnetDBDevice::StepSchedule(std::uint32_t objectIdentifier, BACnetStackObjectState* state, const LoopPass& pass) {
    auto* schedule = dynamic_cast<BACnetStackSchedule*>(state);
    if (schedule == nullptr) {
        return;
    }
    LocalMoment moment;
    if (pass.callbacks == nullptr || !ReadLocalMoment(pass.callbacks, moment)) {
        SetObjectStateDueAfter(objectIdentifier, kLocalClockRetryMilliseconds);
        return;
    }
    // Out of service, Present_Value is what peers write, not what the
    // schedule finds.
    bool outOfService = false;
    if (!PropertyAccess().GetPropertyBool(pass.callbacks, this, objectIdentifier,
                                          BACnetPropertyIdentifier::kOutOfService, &outOfService) ||
        !outOfService) {
        EvaluateSchedule(*schedule, moment, pass.callbacks);
    }
    SetDueAtLocalTimeOfDay(objectIdentifier, pass, moment,
                           schedule->GetNextTimeValueAfter(moment.weekday, moment.timeOfDay)
                               .value_or(BACnetStackSchedule::kHundredthsPerDay));
}

void BACnetDBDevice::ScheduleInputsChanged(std::uint32_t instance) {
    SetObjectStateDueNow(MakeObjectIdentifier(BACnetObjectType::kSchedule, instance));
}

void BACnetDBDevice::CalendarChanged(std::uint32_t instance) {
    SetObjectStateDueNow(MakeObjectIdentifier(BACnetObjectType::kCalendar, instance));
    for (const auto& [objectIdentifier, state] : GetObjectStatesOfType(BACnetObjectType::kSchedule)) {
        const auto* schedule = dynamic_cast<const BACnetStackSchedule*>(state.get());
        if (schedule != nullptr && schedule->RefersToCalendar(instance)) {
            SetObjectStateDueNow(objectIdentifier);
        }
    }
}

}  // namespace ZyrBACnetStack
