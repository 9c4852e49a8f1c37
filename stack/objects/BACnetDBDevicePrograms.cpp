// BACnetDBDevice: the Program objects, whose state the device makes when the
// object is added and which answer their properties themselves.

#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/objects/BACnetStackProgram.h"

#include <new>

namespace ZyrBACnetStack {

// Null when there is no such program or its state is of another class, so callers have to test the
// result.
BACnetStackProgram* BACnetDBDevice::GetProgram(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackProgram*>(
        GetObjectState(MakeObjectIdentifier(BACnetObjectType::kProgram, instance)));
}

// A failure is only logged. Reads of the program then answer nullopt, while writes are refused
// with Unknown_Object.
void BACnetDBDevice::CreateProgramState(std::uint32_t objectIdentifier) {
    auto* program = new (std::nothrow) BACnetStackProgram();
    if (program == nullptr || !SetObjectStateAndTakeControl(objectIdentifier, program)) {
        BACNET_LOG_ERROR("no state for program %u", InstanceOf(objectIdentifier));
    }
}

// True means value is filled, false that errorContainer holds the reason, and nullopt that the
// object is no program, has no state, or its state neither answered nor set an error. The
// container has to be clear on entry for the last case to be recognised.
std::optional<bool> BACnetDBDevice::GetProgramValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                    bool useArrayIndex, std::uint32_t arrayIndex,
                                                    BACnetStackErrorContainer* errorContainer,
                                                    BACnetAbstractSyntaxType* value) const {
    if (ObjectTypeOf(objectIdentifier) != BACnetObjectType::kProgram) {
        return std::nullopt;
    }
    const BACnetStackProgram* program = GetProgram(InstanceOf(objectIdentifier));
    if (program == nullptr) {
        return std::nullopt;
    }
    if (program->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value)) {
        return true;
    }
    return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// Unlike the read, a write to a program without a state is not passed on: it sets Unknown_Object
// and returns false, so that nullopt here stands for another object type unless the state itself
// gives it.
std::optional<bool> BACnetDBDevice::SetProgramValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                    bool useArrayIndex, std::uint32_t arrayIndex,
                                                    const BACnetAbstractSyntaxType* value,
                                                    const BACnetStackCallbackTable* callbacks,
                                                    BACnetStackErrorContainer* errorContainer) {
    if (ObjectTypeOf(objectIdentifier) != BACnetObjectType::kProgram) {
        return std::nullopt;
    }
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    BACnetStackProgram* program = GetProgram(instance);
    if (program == nullptr) {
        BACNET_LOG_ERROR("program %u does not exist", instance);
        errorContainer->SetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
        return false;
    }
    // The state is constructed without its device and instance numbers, so they go along with the
    // callbacks. Its answer is returned as it is, without the error check that the read makes.
    return program->SetProperty(deviceInstance_, instance, propertyIdentifier, useArrayIndex, arrayIndex, callbacks,
                                errorContainer, value);
}

}  // namespace ZyrBACnetStack
