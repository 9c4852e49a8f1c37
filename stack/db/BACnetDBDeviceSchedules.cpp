// BACnetDBDevice: the Calendars' and Schedules' steps in the device loop.
// Both follow the Device object's Local_Date and Local_Time. A calendar is
// stepped at local midnight and after its Date_List changed; a schedule at
// the next time of day at which one of its time values takes effect, at
// local midnight, after its configuration or a calendar it names changed,
// and, as every stepped state, after the host's clock jumped; both also at
// each quarter hour of the system time, when a daylight-saving change or a
// new UTC offset may have moved the local clock. What a step evaluates
// depends on nothing else, so a state that is not due would find what it
// found before. A schedule out of service is not evaluated; its
// Out_Of_Service is read when it is due.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetBusinessLogic.h"
#include "stack/app/BACnetInterface.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackCalendarMapLookup.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackCalendar.h"
#include "stack/objects/BACnetStackSchedule.h"

#include <algorithm>
#include <memory>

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
    if (!BACnetBusinessLogic::GetPropertyBool(pass.callbacks, this, objectIdentifier,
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
