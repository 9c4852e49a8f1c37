// BACnetDBDevice: new object identifiers, the writes a Schedule or Timer
// makes through its property references, and replacing a stored value.

#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetCompiledObjectTypes.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/db/BACnetObjectTypeTable.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/network/BACnetStackNetworkPortBase.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using BACnetStackConstants::kNoInstance;

// Re-keys the entry of `oldKey`, when there is one, under `newKey`; an entry
// already under `newKey` gives way.
template <typename Map, typename Key>
void MoveEntry(Map& map, Key oldKey, Key newKey) {
    auto entry = map.extract(oldKey);
    if (entry.empty()) {
        return;
    }
    map.erase(newKey);
    entry.key() = newKey;
    map.insert(std::move(entry));
}

// A value of a numeric datatype as the number an external write carries:
// NULL 0, BOOLEAN 1 or 0, the number of the others; none for any other
// datatype.
template <typename Primitive>
std::optional<double> NumberIf(const BACnetObjectBase* value) {
    const auto* primitive = dynamic_cast<const Primitive*>(value);
    return primitive != nullptr ? std::optional<double>(primitive->GetValue()) : std::nullopt;
}

std::optional<double> NumberOf(const BACnetObjectBase* value) {
    switch (value->GetDatatype()) {
        case BACnetStackDatatype::kNull:
            return 0.0;
        case BACnetStackDatatype::kBoolean:
            return NumberIf<BACnetPrimitiveBOOL>(value);
        case BACnetStackDatatype::kUnsignedInteger:
            return NumberIf<BACnetPrimitiveUINT>(value);
        case BACnetStackDatatype::kSignedInteger:
            return NumberIf<BACnetPrimitiveINT>(value);
        case BACnetStackDatatype::kReal:
            return NumberIf<BACnetPrimitiveREAL>(value);
        case BACnetStackDatatype::kDouble:
            return NumberIf<BACnetPrimitiveDOUBLE>(value);
        case BACnetStackDatatype::kEnumerated:
            return NumberIf<BACnetPrimitiveENUM>(value);
        default:
            return std::nullopt;
    }
}

}  // namespace

void BACnetDBDevice::MoveObjectIdentifier(std::uint32_t oldObjectIdentifier, std::uint32_t newObjectIdentifier) {
    if (oldObjectIdentifier == newObjectIdentifier) {
        return;
    }
    if (objectList_.Erase(oldObjectIdentifier)) {
        objectList_.Insert(newObjectIdentifier);
    }
    MoveEntry(objectSettings_, oldObjectIdentifier, newObjectIdentifier);
    const std::optional<std::uint64_t> due = GetObjectStateDueTime(oldObjectIdentifier);
    ClearObjectStateDue(oldObjectIdentifier);
    MoveEntry(objectStates_, oldObjectIdentifier, newObjectIdentifier);
    const BACnetObjectTypeBehaviour* behaviour = objectTypes_.Find(ObjectTypeOf(newObjectIdentifier));
    if (behaviour != nullptr) {
        behaviour->StateAttached(*this, newObjectIdentifier, GetObjectState(newObjectIdentifier));
    }
    if (due.has_value()) {
        SetObjectStateDueAfter(newObjectIdentifier, *due > loopClockMilliseconds_ ? *due - loopClockMilliseconds_ : 0);
    }
    MoveEntry(alarmAndEventObjects_, oldObjectIdentifier, newObjectIdentifier);
    MoveEntry(alarmAndEventPendingQueue_, oldObjectIdentifier, newObjectIdentifier);
    if (behaviour != nullptr) {
        behaviour->ObjectMoved(*this, newObjectIdentifier);
    }
    if (ObjectTypeOf(oldObjectIdentifier) == BACnetObjectType::kNetworkPort) {
        MoveEntry(networkPorts_, InstanceOf(oldObjectIdentifier), InstanceOf(newObjectIdentifier));
        if (scPortsOutOfService_.erase(InstanceOf(oldObjectIdentifier)) != 0) {
            scPortsOutOfService_.insert(InstanceOf(newObjectIdentifier));
        }
        routingTableStale_ = true;
    }
    // A configuration file keeps its place in Configuration_Files.
    if (ObjectTypeOf(oldObjectIdentifier) == BACnetObjectType::kFile) {
        std::replace(configurationFiles_.begin(), configurationFiles_.end(), InstanceOf(oldObjectIdentifier),
                     InstanceOf(newObjectIdentifier));
    }
    storedValues_.UpdateObjectIdentifier(oldObjectIdentifier, newObjectIdentifier);
}

bool BACnetDBDevice::UpdateObjectIdentifier(std::uint32_t oldObjectIdentifier, std::uint32_t newObjectIdentifier) {
    const std::uint16_t oldType = ObjectTypeOf(oldObjectIdentifier);
    const std::uint16_t newType = ObjectTypeOf(newObjectIdentifier);
    const std::uint32_t newInstance = InstanceOf(newObjectIdentifier);
    if (!CheckInstance(newInstance, BACNET_LOG_SITE)) {
        return false;
    }
    if (oldType == BACnetObjectType::kDevice) {
        const char* refusal = InstanceOf(oldObjectIdentifier) != deviceInstance_
                                  ? "Invalid device instance, cannot update"
                              : newType != BACnetObjectType::kDevice
                                  ? "Cannot change device object into another object type"
                              : newInstance == deviceInstance_
                                  ? "Attempting to change device instance into the same instance"
                                  : nullptr;
        if (refusal != nullptr) {
            BACNET_LOG_ERROR("%s", refusal);
            return false;
        }
        // A Device object the device lists, of another device, stays.
        if (ObjectExists(newObjectIdentifier)) {
            BACNET_LOG_ERROR("Object with type=[%s] and instance=[%u] already exists",
                             BACnetLogName::ObjectType(newType).Text(), newInstance);
            return false;
        }
        const std::uint32_t oldInstance = deviceInstance_;
        deviceInstance_ = newInstance;
        MoveObjectIdentifier(oldObjectIdentifier, newObjectIdentifier);
        for (const BACnetObjectTypeBehaviour* behaviour : objectTypes_.Behaviours()) {
            behaviour->DeviceMoved(*this, oldInstance, newInstance);
        }
        if (stackInterface_ != nullptr) {
            stackInterface_->UpdateDeviceInstanceInDataLinks(oldInstance, newInstance);
        }
        return true;
    }
    if (!ObjectExists(oldObjectIdentifier)) {
        BACNET_LOG_ERROR("Object does not exist");
        return false;
    }
    if (ObjectExists(newObjectIdentifier)) {
        BACNET_LOG_ERROR("Object with type=[%s] and instance=[%u] already exists",
                         BACnetLogName::ObjectType(newType).Text(), newInstance);
        return false;
    }
    if (!IsObjectTypeCompiled(newType)) {
        BACNET_LOG_ERROR(
            "Object type=[%s] has not been compiled, recompile the Zyr BACnet Stack with the "
            "appropriate flags",
            BACnetLogName::ObjectType(newType).Text());
        return false;
    }
    if (newType != oldType) {
        BACNET_LOG_ERROR("Changing an objects type is not supported in this version of the Zyr BACnet Stack");
        return false;
    }
    MoveObjectIdentifier(oldObjectIdentifier, newObjectIdentifier);
    return true;
}

bool BACnetDBDevice::WriteValueToPropertyReferences(const std::vector<PropertyReference>& references,
                                                    const BACnetObjectBase* value, std::uint8_t priority,
                                                    BACnetStackCallbackTable* callbacks) {
    if (value == nullptr || callbacks == nullptr || references.empty()) {
        return false;
    }
    bool allWritten = true;
    for (const PropertyReference& reference : references) {
        if (reference.deviceInstance != kNoInstance && reference.deviceInstance != deviceInstance_) {
            allWritten = WriteValueToRemoteReference(reference, value, priority) && allWritten;
            continue;
        }
        // The write path of a request: what the stack holds itself, then the
        // host, then the stored value, each with its checks.
        BACnetAbstractSyntaxType written(value->Clone());
        BACnetStackErrorContainer error;
        if (!PropertyAccess().SetProperty(this, reference.objectType, reference.objectInstance,
                                          reference.propertyIdentifier, reference.useArrayIndex, reference.arrayIndex,
                                          priority, &written, callbacks, &error, false, nullptr, nullptr)) {
            BACNET_LOG_ERROR(
                "objectType=[%s] objectInstance=[%u] propertyIdentifier=[%s] was not written, "
                "errorClass=[%s] errorCode=[%s]",
                BACnetLogName::ObjectType(reference.objectType).Text(), reference.objectInstance,
                BACnetLogName::Property(reference.propertyIdentifier).Text(),
                BACnetLogName::ErrorClass(error.GetErrorClass()).Text(),
                BACnetLogName::ErrorCode(error.GetCode()).Text());
            allWritten = false;
        }
    }
    return allWritten;
}

bool BACnetDBDevice::WriteValueToRemoteReference(const PropertyReference& reference, const BACnetObjectBase* value,
                                                 std::uint8_t priority) {
    if (stackInterface_ == nullptr) {
        BACNET_LOG_ERROR_IN("WriteValueToPropertyReferences",
                            "deviceInstance=[%u] objectType=[%s] objectInstance=[%u] is on another device, which "
                            "this device does not write to - skipped",
                            reference.deviceInstance, BACnetLogName::ObjectType(reference.objectType).Text(),
                            reference.objectInstance);
        return false;
    }
    const std::optional<double> number = NumberOf(value);
    if (!number) {
        BACNET_LOG_ERROR_IN("WriteValueToPropertyReferences",
                            "BACnetDBDevice::WriteValueToPropertyReferences - datatype=[%u] cannot be marshalled to "
                            "an external/remote target (numeric-only bridge); target deviceInstance=[%u] "
                            "objectType=[%s] objectInstance=[%u] skipped",
                            unsigned{value->GetDatatype()}, reference.deviceInstance,
                            BACnetLogName::ObjectType(reference.objectType).Text(), reference.objectInstance);
        return false;
    }
    const std::uint32_t objectIdentifier = (std::uint32_t{reference.objectType} << 22) | reference.objectInstance;
    return PropertyAccess().SendExternalWriteProperty(stackInterface_, this, reference.deviceInstance, objectIdentifier,
                                                      reference.propertyIdentifier, reference.useArrayIndex,
                                                      reference.arrayIndex, priority,
                                                      static_cast<std::uint8_t>(value->GetDatatype()), *number, true);
}

bool BACnetDBDevice::SetStoredDBValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                      BACnetAbstractSyntaxType* value) {
    const std::uint16_t objectType = ObjectTypeOf(objectIdentifier);
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    if (!IsValueToStore(value, BACNET_LOG_SITE)) {
        return false;
    }
    if (!storedValues_.HasObject(objectType, instance)) {
        BACNET_LOG_ERROR("Object does not have values stored in the stack memory");
        return false;
    }
    if (storedValues_.GetValue(objectType, instance, propertyIdentifier) == nullptr) {
        BACNET_LOG_ERROR("Object does not have a value for property=[%s] in the stack memory",
                         BACnetLogName::Property(propertyIdentifier).Text());
        return false;
    }
    return KeepStoredValue(objectIdentifier, propertyIdentifier, value);
}

}  // namespace ZyrBACnetStack
