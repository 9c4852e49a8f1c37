#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Notification Class objects: their records, the properties those answer and the record that follows
// its object's new instance.
class BACnetNotificationClassObjects final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.CreateNotificationClassRecord(objectIdentifier);
    }
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetNotificationClassValue(BACnetDBDevice::InstanceOf(read.objectIdentifier), read.property,
                                                read.useArrayIndex, read.arrayIndex, read.error, read.value);
    }
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override {
        return device.SetNotificationClassValue(BACnetDBDevice::InstanceOf(write.objectIdentifier), write.property,
                                                write.useArrayIndex, write.arrayIndex, write.value, write.error);
    }
    void ObjectMoved(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.AttachNotificationClass(objectIdentifier);
    }
};

}  // namespace ZyrBACnetStack
