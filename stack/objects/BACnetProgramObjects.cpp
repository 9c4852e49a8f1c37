// The Program objects, whose state the device makes when the object is
// added and which answer their properties themselves.

#include "stack/objects/BACnetProgramObjects.h"

#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/objects/BACnetStackProgram.h"

#include <new>

namespace ZyrBACnetStack {

BACnetStackProgram* BACnetProgramObjects::Get(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackProgram*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kProgram, instance)));
}

void BACnetProgramObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    auto* program = new (std::nothrow) BACnetStackProgram();
    if (program == nullptr || !device.SetObjectStateAndTakeControl(objectIdentifier, program)) {
        BACNET_LOG_ERROR("no state for program %u", BACnetDBDevice::InstanceOf(objectIdentifier));
    }
}

std::optional<bool> BACnetProgramObjects::ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const {
    if (BACnetDBDevice::ObjectTypeOf(read.objectIdentifier) != BACnetObjectType::kProgram) {
        return std::nullopt;
    }
    const BACnetStackProgram* program = Get(device, BACnetDBDevice::InstanceOf(read.objectIdentifier));
    if (program == nullptr) {
        return std::nullopt;
    }
    if (program->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value)) {
        return true;
    }
    return read.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

std::optional<bool> BACnetProgramObjects::WriteProperty(BACnetDBDevice& device,
                                                        const BACnetPropertyWrite& write) const {
    if (BACnetDBDevice::ObjectTypeOf(write.objectIdentifier) != BACnetObjectType::kProgram) {
        return std::nullopt;
    }
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(write.objectIdentifier);
    BACnetStackProgram* program = Get(device, instance);
    if (program == nullptr) {
        BACNET_LOG_ERROR("program %u does not exist", instance);
        write.error->SetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
        return false;
    }
    return program->SetProperty(device.GetDeviceInstance(), instance, write.property, write.useArrayIndex,
                                write.arrayIndex, write.callbacks, write.error, write.value);
}

}  // namespace ZyrBACnetStack
