// The Schedule and Calendar objects: their states, made when such an object
// is added, and the properties they hold: a schedule's Weekly_Schedule,
// Exception_Schedule, Schedule_Default, Effective_Period, targets,
// Priority_For_Writing and Present_Value; a calendar's Date_List and its
// Present_Value for the local date.
//
// Their steps in the device loop: both follow the Device object's
// Local_Date and Local_Time. A calendar is stepped at local midnight and
// after its Date_List changed; a schedule at the next time of day at which
// one of its time values takes effect, at local midnight, after its
// configuration or a calendar it names changed, and, as every stepped state,
// after the host's clock jumped; both also at each quarter hour of the system
// time, and at once when the local clock moved against the system time (the
// host keeps it apart from the system time, and sets it, or changes daylight
// saving or the UTC offset): the loop compares the two once a second of
// system time. What a step evaluates depends on nothing else, so a state that
// is not due would find what it found before. A schedule out of service is
// not evaluated; its Out_Of_Service is read when it is due.

#include "stack/objects/BACnetScheduleObjects.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackCalendar.h"
#include "stack/objects/BACnetStackCalendarMapLookup.h"
#include "stack/objects/BACnetStackSchedule.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// The properties of a Schedule whose values its state holds.
bool IsScheduleStateProperty(std::uint32_t propertyIdentifier) {
    switch (propertyIdentifier) {
        case Property::kEffectivePeriod:
        case Property::kExceptionSchedule:
        case Property::kListOfObjectPropertyReferences:
        case Property::kPresentValue:
        case Property::kPriorityForWriting:
        case Property::kWeeklySchedule:
        case Property::kScheduleDefault:
            return true;
        default:
            return false;
    }
}

// What peers configure a schedule or a calendar with, writable from the
// start as the standard has them.
constexpr std::uint32_t kScheduleConfiguration[] = {
    Property::kEffectivePeriod,
    Property::kWeeklySchedule,
    Property::kExceptionSchedule,
    Property::kScheduleDefault,
    Property::kListOfObjectPropertyReferences,
    Property::kPriorityForWriting,
};
constexpr std::uint32_t kCalendarConfiguration[] = {Property::kDateList};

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

void BACnetScheduleObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    BACnetStackObjectState* state = nullptr;
    if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) == ObjectType::kSchedule) {
        state = new (std::nothrow) BACnetStackSchedule();
    } else {
        state = new (std::nothrow) BACnetStackCalendar();
    }
    if (state == nullptr) {
        BACNET_LOG_ERROR("no memory for the state of object type [%s] instance [%u]",
                         BACnetLogName::ObjectType(BACnetDBDevice::ObjectTypeOf(objectIdentifier)).Text(),
                         BACnetDBDevice::InstanceOf(objectIdentifier));
        return;
    }
    if (!device.SetObjectStateAndTakeControl(objectIdentifier, state)) {
        return;
    }
    const bool schedule = BACnetDBDevice::ObjectTypeOf(objectIdentifier) == ObjectType::kSchedule;
    const std::span<const std::uint32_t> configuration = schedule
                                                             ? std::span<const std::uint32_t>(kScheduleConfiguration)
                                                             : std::span<const std::uint32_t>(kCalendarConfiguration);
    for (const std::uint32_t property : configuration) {
        if (device.SetPropertyEnabled(objectIdentifier, property, true)) {
            device.SetPropertyWritable(objectIdentifier, property, true);
        }
    }
}

BACnetStackSchedule* BACnetScheduleObjects::GetSchedule(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackSchedule*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kSchedule, instance)));
}

BACnetStackCalendar* BACnetScheduleObjects::GetCalendar(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackCalendar*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kCalendar, instance)));
}

std::optional<bool> BACnetScheduleObjects::ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const {
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(read.objectIdentifier);
    if (BACnetDBDevice::ObjectTypeOf(read.objectIdentifier) == ObjectType::kSchedule) {
        const BACnetStackSchedule* schedule = GetSchedule(device, instance);
        if (schedule == nullptr || !IsScheduleStateProperty(read.property)) {
            return std::nullopt;
        }
        if (schedule->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value)) {
            return true;
        }
        // Present_Value and Schedule_Default before the schedule has one
        // come from the stored values or the host.
        return read.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    const BACnetStackCalendar* calendar = GetCalendar(device, instance);
    if (calendar == nullptr) {
        return std::nullopt;
    }
    if (read.property == Property::kDateList) {
        return calendar->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value);
    }
    if (read.property != Property::kPresentValue) {
        return std::nullopt;
    }
    if (read.useArrayIndex) {
        read.error->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kPropertyIsNotAnArray);
        return false;
    }
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t weekday = 0;
    const bool inDateList = device.GetLocalDate(read.callbacks, &year, &month, &day, &weekday)
                                ? calendar->IsDateInDateList(year, month, day, weekday)
                                : calendar->GetPresentValue();
    auto* answer = new (std::nothrow) BACnetPrimitiveBOOL(inDateList);
    if (answer == nullptr || !read.value->InsertObjectAndTakeOwnership(answer)) {
        delete answer;
        read.error->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kOther);
        return false;
    }
    return true;
}

std::optional<bool> BACnetScheduleObjects::WriteProperty(BACnetDBDevice& device,
                                                         const BACnetPropertyWrite& write) const {
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(write.objectIdentifier);
    if (BACnetDBDevice::ObjectTypeOf(write.objectIdentifier) == ObjectType::kSchedule) {
        if (write.property == Property::kOutOfService) {
            ScheduleInputsChanged(device, instance);
            return std::nullopt;
        }
        if (!IsScheduleStateProperty(write.property)) {
            return std::nullopt;
        }
        BACnetStackSchedule* schedule = GetSchedule(device, instance);
        if (schedule == nullptr) {
            BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "schedule %u does not exist", instance);
            write.error->SetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
            return false;
        }
        if (write.property == Property::kPresentValue) {
            return SetSchedulePresentValue(device, *schedule, write.useArrayIndex, *write.value, write.callbacks,
                                           *write.error);
        }
        if (schedule->SetProperty(write.property, write.useArrayIndex, write.arrayIndex, write.error, write.value)) {
            ScheduleInputsChanged(device, instance);
            return true;
        }
        return write.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    if (write.property != Property::kDateList) {
        return std::nullopt;
    }
    BACnetStackCalendar* calendar = GetCalendar(device, instance);
    if (calendar == nullptr) {
        return false;
    }
    if (!calendar->SetProperty(write.property, write.useArrayIndex, write.arrayIndex, write.error, write.value)) {
        return false;
    }
    CalendarChanged(device, instance);
    return true;
}

bool BACnetScheduleObjects::SetSchedulePresentValue(BACnetDBDevice& device, BACnetStackSchedule& schedule,
                                                    bool useArrayIndex, const BACnetAbstractSyntaxType& value,
                                                    BACnetStackCallbackTable* callbacks,
                                                    BACnetStackErrorContainer& errorContainer) {
    if (useArrayIndex) {
        errorContainer.SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kPropertyIsNotAnArray);
        return false;
    }
    const BACnetObjectBase* written = BACnetStackSchedule::WrittenValue(value);
    if (written == nullptr || written->GetDatatype() > BACnetStackDatatype::kObjectIdentifier) {
        errorContainer.SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
        return false;
    }
    const BACnetObjectBase* previous = schedule.GetPresentValue();
    const std::unique_ptr<BACnetObjectBase> before(previous != nullptr ? previous->Clone() : nullptr);
    if (!schedule.SetPresentValueAndTakeControl(written->Clone())) {
        errorContainer.SetError(BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToWriteProperty);
        return false;
    }
    WriteScheduleValue(device, schedule, before.get(), false, callbacks);
    return true;
}

std::optional<bool> BACnetScheduleObjects::RemoveCalendarValueElements(BACnetDBDevice& device, std::uint32_t instance,
                                                                       std::uint32_t propertyIdentifier,
                                                                       const BACnetAbstractSyntaxType* listOfElements,
                                                                       BACnetStackErrorContainer* errorContainer) {
    BACnetStackCalendar* calendar = GetCalendar(device, instance);
    if (calendar == nullptr || propertyIdentifier != Property::kDateList) {
        return std::nullopt;
    }
    if (!calendar->RemoveProperty(propertyIdentifier, listOfElements, errorContainer)) {
        return false;
    }
    CalendarChanged(device, instance);
    return true;
}

bool BACnetScheduleObjects::ReadLocalMoment(BACnetDBDevice& device, BACnetStackCallbackTable* callbacks,
                                            LocalMoment& moment) {
    return device.GetLocalDate(callbacks, &moment.year, &moment.month, &moment.day, &moment.weekday) &&
           device.ReadLocalTimeOfDay(callbacks, moment.timeOfDay);
}

bool BACnetScheduleObjects::RunSchedule(BACnetDBDevice& device, std::uint32_t /*instance*/,
                                        BACnetStackSchedule* schedule, BACnetStackCallbackTable* callbacks) {
    LocalMoment moment;
    if (schedule == nullptr || callbacks == nullptr || !ReadLocalMoment(device, callbacks, moment)) {
        return false;
    }
    return EvaluateSchedule(device, *schedule, moment, callbacks);
}

bool BACnetScheduleObjects::EvaluateSchedule(BACnetDBDevice& device, BACnetStackSchedule& schedule,
                                             const LocalMoment& moment, BACnetStackCallbackTable* callbacks) {
    const BACnetObjectBase* previous = schedule.GetPresentValue();
    const std::unique_ptr<BACnetObjectBase> before(previous != nullptr ? previous->Clone() : nullptr);
    const BACnetStackCalendarMapLookup calendars(device);
    const bool evaluated =
        schedule.Evaluate(moment.year, moment.month, moment.day, moment.weekday, moment.timeOfDay, &calendars);
    if (evaluated) {
        WriteScheduleValue(device, schedule, before.get(), schedule.HasEnteredEffectivePeriod(), callbacks);
    }
    return evaluated;
}

void BACnetScheduleObjects::WriteScheduleValue(BACnetDBDevice& device, const BACnetStackSchedule& schedule,
                                               const BACnetObjectBase* before, bool always,
                                               BACnetStackCallbackTable* callbacks) {
    const BACnetObjectBase* after = schedule.GetPresentValue();
    if (after != nullptr && (always || before == nullptr || !before->IsEqual(after))) {
        device.WriteValueToPropertyReferences(schedule.GetListOfObjectPropertyReferences(), after,
                                              schedule.GetPriorityForWriting(), callbacks);
    }
}

void BACnetScheduleObjects::SetDueAtLocalTimeOfDay(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                                   const BACnetDeviceLoopPass& pass, const LocalMoment& moment,
                                                   std::uint32_t timeOfDay) {
    // Whole seconds, rounded up so that it is never early, and at least one;
    // no later than the next quarter hour of the system time.
    const std::uint32_t ahead = timeOfDay > moment.timeOfDay ? timeOfDay - moment.timeOfDay : 0;
    const std::uint64_t toBoundary = (ahead + kHundredthsPerSecond - 1) / kHundredthsPerSecond;
    const std::uint64_t toQuarterHour = kQuarterHourSeconds - pass.currentTime % kQuarterHourSeconds;
    device.SetObjectStateDueAtSystemTime(
        objectIdentifier, pass.currentTime + std::max<std::uint64_t>(1, std::min(toBoundary, toQuarterHour)));
}

void BACnetScheduleObjects::BeginPass(BACnetDBDevice& device, const BACnetDeviceLoopPass& pass) const {
    const BACnetDBDevice::ObjectStateRange schedules = device.GetObjectStatesOfType(BACnetObjectType::kSchedule);
    const BACnetDBDevice::ObjectStateRange calendars = device.GetObjectStatesOfType(BACnetObjectType::kCalendar);
    LocalMoment moment;
    if ((schedules.empty() && calendars.empty()) || pass.callbacks == nullptr ||
        !ReadLocalMoment(device, pass.callbacks, moment)) {
        return;
    }
    const std::optional<std::int64_t> local =
        LocalSeconds(moment.year, moment.month, moment.day, moment.weekday, moment.timeOfDay);
    if (!local.has_value()) {
        return;
    }
    const std::int64_t lead = *local - static_cast<std::int64_t>(pass.currentTime);
    const std::optional<std::int64_t> previous = device.NoteLocalClockLead(lead);
    if (!previous.has_value() ||
        (lead - *previous <= kLocalClockSlackSeconds && *previous - lead <= kLocalClockSlackSeconds)) {
        return;
    }
    for (const BACnetDBDevice::ObjectStateRange range : {schedules, calendars}) {
        for (const auto& [objectIdentifier, state] : range) {
            device.SetObjectStateDueNow(objectIdentifier);
        }
    }
}

void BACnetScheduleObjects::Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                                 const BACnetDeviceLoopPass& pass) const {
    switch (BACnetDBDevice::ObjectTypeOf(objectIdentifier)) {
        case BACnetObjectType::kCalendar:
            StepCalendar(device, objectIdentifier, state, pass);
            return;
        case BACnetObjectType::kSchedule:
            StepSchedule(device, objectIdentifier, state, pass);
            return;
        default:
            return;
    }
}

void BACnetScheduleObjects::StepCalendar(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                         BACnetStackObjectState* state, const BACnetDeviceLoopPass& pass) {
    auto* calendar = dynamic_cast<BACnetStackCalendar*>(state);
    if (calendar == nullptr) {
        return;
    }
    LocalMoment moment;
    if (pass.callbacks == nullptr ||
        !device.GetLocalDate(pass.callbacks, &moment.year, &moment.month, &moment.day, &moment.weekday)) {
        device.SetObjectStateDueAfter(objectIdentifier, kLocalClockRetryMilliseconds);
        return;
    }
    const bool matched = calendar->IsDateInDateList(moment.year, moment.month, moment.day, moment.weekday);
    if (!calendar->HasPresentValue() || calendar->GetPresentValue() != matched) {
        calendar->SetPresentValue(matched);
        if (device.GetStackInterface() != nullptr) {
            device.GetStackInterface()->UpdateValue(device.GetDeviceInstance(), objectIdentifier,
                                                    BACnetPropertyIdentifier::kPresentValue);
        }
    }
    if (!device.ReadLocalTimeOfDay(pass.callbacks, moment.timeOfDay)) {
        device.SetObjectStateDueAfter(objectIdentifier, kLocalClockRetryMilliseconds);
        return;
    }
    SetDueAtLocalTimeOfDay(device, objectIdentifier, pass, moment, BACnetStackSchedule::kHundredthsPerDay);
}

void BACnetScheduleObjects::StepSchedule(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                         BACnetStackObjectState* state, const BACnetDeviceLoopPass& pass) {
    auto* schedule = dynamic_cast<BACnetStackSchedule*>(state);
    if (schedule == nullptr) {
        return;
    }
    LocalMoment moment;
    if (pass.callbacks == nullptr || !ReadLocalMoment(device, pass.callbacks, moment)) {
        device.SetObjectStateDueAfter(objectIdentifier, kLocalClockRetryMilliseconds);
        return;
    }
    // Out of service, Present_Value is what peers write, not what the
    // schedule finds.
    bool outOfService = false;
    if (!device.PropertyAccess().GetPropertyBool(pass.callbacks, &device, objectIdentifier,
                                                 BACnetPropertyIdentifier::kOutOfService, &outOfService) ||
        !outOfService) {
        EvaluateSchedule(device, *schedule, moment, pass.callbacks);
    }
    SetDueAtLocalTimeOfDay(device, objectIdentifier, pass, moment,
                           schedule->GetNextTimeValueAfter(moment.weekday, moment.timeOfDay)
                               .value_or(BACnetStackSchedule::kHundredthsPerDay));
}

void BACnetScheduleObjects::ScheduleInputsChanged(BACnetDBDevice& device, std::uint32_t instance) {
    device.SetObjectStateDueNow(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kSchedule, instance));
}

void BACnetScheduleObjects::ObjectRemoved(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) == BACnetObjectType::kCalendar) {
        CalendarChanged(device, BACnetDBDevice::InstanceOf(objectIdentifier));
    }
}

void BACnetScheduleObjects::CalendarChanged(BACnetDBDevice& device, std::uint32_t instance) {
    device.SetObjectStateDueNow(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kCalendar, instance));
    for (const auto& [objectIdentifier, state] : device.GetObjectStatesOfType(BACnetObjectType::kSchedule)) {
        const auto* schedule = dynamic_cast<const BACnetStackSchedule*>(state.get());
        if (schedule != nullptr && schedule->RefersToCalendar(instance)) {
            device.SetObjectStateDueNow(objectIdentifier);
        }
    }
}

}  // namespace ZyrBACnetStack
