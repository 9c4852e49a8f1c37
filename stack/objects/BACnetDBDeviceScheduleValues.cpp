// BACnetDBDevice: the states of Schedule and Calendar objects, made when
// such an object is added, and the properties they hold: a schedule's
// Weekly_Schedule, Exception_Schedule, Schedule_Default, Effective_Period,
// targets, Priority_For_Writing and Present_Value; a calendar's Date_List
// and its Present_Value for the local date.

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackCalendar.h"
#include "stack/objects/BACnetStackSchedule.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>

namespace ZyrBACnetStack {

namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// The properties of a Schedule whose values its state holds.
bool IsScheduleStateProperty(std::uint32_t propertyIdentifier) {
    // Both the read and the write path use this test, so a property missing here is never asked of
    // or written to the state and ends in nullopt. Out_Of_Service is not among these; the write
    // path looks at it before making this test.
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
// Present_Value is not listed, because a calendar works it out from this list and the local date.
constexpr std::uint32_t kCalendarConfiguration[] = {Property::kDateList};

}  // namespace

// Attaches the state first and then opens the configuration properties to writes, so a peer cannot
// be offered a writable property that has no state behind it. Types other than Schedule get a
// Calendar state, so this is to be called for these two types alone.
void BACnetDBDevice::CreateScheduleState(std::uint32_t objectIdentifier) {
    BACnetStackObjectState* state = nullptr;
    if (ObjectTypeOf(objectIdentifier) == ObjectType::kSchedule) {
        state = new (std::nothrow) BACnetStackSchedule();
    } else {
        state = new (std::nothrow) BACnetStackCalendar();
    }
    if (state == nullptr) {
        BACNET_LOG_ERROR("no memory for the state of object type [%s] instance [%u]",
                         BACnetLogName::ObjectType(ObjectTypeOf(objectIdentifier)).Text(),
                         InstanceOf(objectIdentifier));
        return;
    }
    if (!SetObjectStateAndTakeControl(objectIdentifier, state)) {
        return;
    }
    const bool schedule = ObjectTypeOf(objectIdentifier) == ObjectType::kSchedule;
    // The two arrays differ in length, six entries and one, and so in type; the spans give both
    // branches of the conditional one type.
    const std::span<const std::uint32_t> configuration = schedule
                                                             ? std::span<const std::uint32_t>(kScheduleConfiguration)
                                                             : std::span<const std::uint32_t>(kCalendarConfiguration);
    for (const std::uint32_t property : configuration) {
        // A property that could not be enabled is not made writable either, and the loop goes on
        // with the next one.
        if (SetPropertyEnabled(objectIdentifier, property, true)) {
            SetPropertyWritable(objectIdentifier, property, true);
        }
    }
}

// Null when the instance has no state or one of another class.
BACnetStackSchedule* BACnetDBDevice::GetSchedule(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackSchedule*>(GetObjectState(MakeObjectIdentifier(ObjectType::kSchedule, instance)));
}

BACnetStackCalendar* BACnetDBDevice::GetCalendar(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackCalendar*>(GetObjectState(MakeObjectIdentifier(ObjectType::kCalendar, instance)));
}

// For a schedule only the properties its state holds are answered, the rest being nullopt. For a
// calendar Date_List comes from the state and Present_Value is worked out during the read.
// Identifiers of other types would be looked up as calendars, so callers must pass these two types
// alone.
std::optional<bool> BACnetDBDevice::GetScheduleOrCalendarValue(
    std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
    BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) {
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    if (ObjectTypeOf(objectIdentifier) == ObjectType::kSchedule) {
        const BACnetStackSchedule* schedule = GetSchedule(instance);
        if (schedule == nullptr || !IsScheduleStateProperty(propertyIdentifier)) {
            return std::nullopt;
        }
        if (schedule->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value)) {
            return true;
        }
        // Present_Value and Schedule_Default before the schedule has one
        // come from the stored values or the host.
        return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    const BACnetStackCalendar* calendar = GetCalendar(instance);
    if (calendar == nullptr) {
        return std::nullopt;
    }
    // This bool is the final answer: a failed read of Date_List gives false, never nullopt, so no
    // other source is tried for it.
    if (propertyIdentifier == Property::kDateList) {
        return calendar->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
    }
    if (propertyIdentifier != Property::kPresentValue) {
        return std::nullopt;
    }
    if (useArrayIndex) {
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kPropertyIsNotAnArray);
        return false;
    }
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t weekday = 0;
    // Evaluating today's date on each read keeps the answer right across midnight without waiting
    // for an update. When no local date can be had, the calendar's last held Present_Value is
    // used.
    const bool inDateList = GetLocalDate(callbacks, &year, &month, &day, &weekday)
                                ? calendar->IsDateInDateList(year, month, day, weekday)
                                : calendar->GetPresentValue();
    auto* answer = new (std::nothrow) BACnetPrimitiveBOOL(inDateList);
    // A refused insertion leaves the new object with this method, which deletes it. After a failed
    // allocation the pointer is null and the delete does nothing.
    if (answer == nullptr || !value->InsertObjectAndTakeOwnership(answer)) {
        delete answer;
        errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kOther);
        return false;
    }
    return true;
}

// True means written, false refused, and nullopt that the write is not dealt with here. Changes to
// a schedule's configuration are followed by ScheduleInputsChanged and changes to a calendar's
// list by CalendarChanged, in both cases only once the state has accepted them.
std::optional<bool> BACnetDBDevice::SetScheduleOrCalendarValue(std::uint32_t objectIdentifier,
                                                               std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                               std::uint32_t arrayIndex,
                                                               const BACnetAbstractSyntaxType* value,
                                                               BACnetStackCallbackTable* callbacks,
                                                               BACnetStackErrorContainer* errorContainer) {
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    if (ObjectTypeOf(objectIdentifier) == ObjectType::kSchedule) {
        // The state does not hold Out_Of_Service, but the schedule depends on it. It is therefore
        // told of the change, and nullopt leaves the write itself to the caller.
        if (propertyIdentifier == Property::kOutOfService) {
            ScheduleInputsChanged(instance);
            return std::nullopt;
        }
        if (!IsScheduleStateProperty(propertyIdentifier)) {
            return std::nullopt;
        }
        BACnetStackSchedule* schedule = GetSchedule(instance);
        if (schedule == nullptr) {
            BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "schedule %u does not exist", instance);
            errorContainer->SetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
            return false;
        }
        // Present_Value is an outcome and not an input of the schedule, so it skips
        // ScheduleInputsChanged and goes through WriteScheduleValue instead.
        if (propertyIdentifier == Property::kPresentValue) {
            return SetSchedulePresentValue(*schedule, useArrayIndex, *value, callbacks, *errorContainer);
        }
        if (schedule->SetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value)) {
            ScheduleInputsChanged(instance);
            return true;
        }
        return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    // From here on the object is taken for a calendar, of which Date_List is the one property
    // written through this method.
    if (propertyIdentifier != Property::kDateList) {
        return std::nullopt;
    }
    BACnetStackCalendar* calendar = GetCalendar(instance);
    if (calendar == nullptr) {
        return false;
    }
    if (!calendar->SetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value)) {
        return false;
    }
    CalendarChanged(instance);
    return true;
}

// Checks the value, puts a copy into the schedule and then lets WriteScheduleValue act on the
// change. A refusal for the index or the datatype comes before the schedule is touched.
bool BACnetDBDevice::SetSchedulePresentValue(BACnetStackSchedule& schedule, bool useArrayIndex,
                                             const BACnetAbstractSyntaxType& value, BACnetStackCallbackTable* callbacks,
                                             BACnetStackErrorContainer& errorContainer) {
    if (useArrayIndex) {
        errorContainer.SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kPropertyIsNotAnArray);
        return false;
    }
    const BACnetObjectBase* written = BACnetStackSchedule::WrittenValue(value);
    // Object identifier is the last of BACnet's primitive application datatypes, so this
    // comparison accepts primitive values and refuses constructed ones. It relies on the datatype
    // numbers keeping that order.
    if (written == nullptr || written->GetDatatype() > BACnetStackDatatype::kObjectIdentifier) {
        errorContainer.SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
        return false;
    }
    const BACnetObjectBase* previous = schedule.GetPresentValue();
    // The old value has to be cloned before the new one goes in, since the schedule owns it and
    // the pointer from GetPresentValue need not outlive the replacement. It stays null when the
    // schedule had no value yet.
    const std::unique_ptr<BACnetObjectBase> before(previous != nullptr ? previous->Clone() : nullptr);
    // The written object is part of the caller's value, so the schedule is given a clone of its
    // own.
    if (!schedule.SetPresentValueAndTakeControl(written->Clone())) {
        errorContainer.SetError(BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToWriteProperty);
        return false;
    }
    // Called after the new value is in place, with the old one alongside, so that both are
    // available there.
    WriteScheduleValue(schedule, before.get(), false, callbacks);
    return true;
}

// A missing calendar or another property gives nullopt; a removal the calendar refuses gives
// false.
std::optional<bool> BACnetDBDevice::RemoveCalendarValueElements(std::uint32_t instance,
                                                                std::uint32_t propertyIdentifier,
                                                                const BACnetAbstractSyntaxType* listOfElements,
                                                                BACnetStackErrorContainer* errorContainer) {
    BACnetStackCalendar* calendar = GetCalendar(instance);
    if (calendar == nullptr || propertyIdentifier != Property::kDateList) {
        return std::nullopt;
    }
    if (!calendar->RemoveProperty(propertyIdentifier, listOfElements, errorContainer)) {
        return false;
    }
    // Taking entries out can change whether today is in the list, so what depends on the calendar
    // is told, as after a write of Date_List.
    CalendarChanged(instance);
    return true;
}

}  // namespace ZyrBACnetStack
