#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/enums/BACnetObjectType.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Schedule and Calendar objects: their states, the properties those answer, their steps, the
// replanning when the local clock moves and the Schedules that named a Calendar that goes.
class BACnetScheduleObjects final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.CreateScheduleState(objectIdentifier);
    }
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetScheduleOrCalendarValue(read.objectIdentifier, read.property, read.useArrayIndex,
                                                 read.arrayIndex, read.callbacks, read.error, read.value);
    }
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override {
        return device.SetScheduleOrCalendarValue(write.objectIdentifier, write.property, write.useArrayIndex,
                                                 write.arrayIndex, write.value, write.callbacks, write.error);
    }
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override {
        switch (BACnetDBDevice::ObjectTypeOf(objectIdentifier)) {
            case BACnetObjectType::kCalendar:
                device.StepCalendar(objectIdentifier, state, pass);
                return;
            case BACnetObjectType::kSchedule:
                device.StepSchedule(objectIdentifier, state, pass);
                return;
            default:
                return;
        }
    }
    void BeginPass(BACnetDBDevice& device, const BACnetDeviceLoopPass& pass) const override {
        device.ReplanOnLocalClockMove(pass);
    }
    void ObjectRemoved(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) == BACnetObjectType::kCalendar) {
            device.CalendarChanged(BACnetDBDevice::InstanceOf(objectIdentifier));
        }
    }
};

}  // namespace ZyrBACnetStack
