#pragma once

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

// The behaviour of Event Enrollment and Alert Enrollment objects: their records and the properties those answer.
class BACnetEnrollmentObjects final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.CreateEnrollmentRecord(objectIdentifier);
    }
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override {
        return device.GetEnrollmentValue(read.objectIdentifier, read.property, read.useArrayIndex, read.arrayIndex,
                                         read.error, read.value);
    }
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override {
        return device.SetEnrollmentValue(write.objectIdentifier, write.property, write.useArrayIndex, write.arrayIndex,
                                         write.value, write.callbacks, write.error);
    }
};

}  // namespace ZyrBACnetStack
