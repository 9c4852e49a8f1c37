// The states of the Life Safety Point and Zone objects. A
// state is made when its object is added, from what the host gives then:
// Present_Value, Tracking_Value, Mode, Operation_Expected and Silenced
// through its enumerated callback, Accepted_Modes and the alarm,
// life-safety-alarm and fault value lists (whether or not they are enabled
// yet) through its list callback; what it does not give starts quiet, off,
// unsilenced and empty. From then on the state holds these properties, and
// the device answers and writes them from it.

#include "stack/objects/BACnetLifeSafetyObjects.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetCallbackRefusal.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetEventAlgorithmInputs.h"
#include "stack/objects/BACnetStackLifeSafetyObject.h"
#include "stack/objects/BACnetStackLifeSafetyZone.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace ZyrBACnetStack {

namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

constexpr std::uint32_t kCallbackSuccess = BACnetErrorCode::kSuccess;

}  // namespace

BACnetStackLifeSafetyObject* BACnetLifeSafetyObjects::GetPoint(const BACnetDBDevice& device, std::uint32_t instance) {
    return GetPointOrZone(device, BACnetDBDevice::MakeObjectIdentifier(ObjectType::kLifeSafetyPoint, instance));
}

void BACnetLifeSafetyObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    std::unique_ptr<BACnetStackLifeSafetyObject> state;
    if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) == ObjectType::kLifeSafetyZone) {
        state.reset(new (std::nothrow) BACnetStackLifeSafetyZone());
    } else {
        state.reset(new (std::nothrow) BACnetStackLifeSafetyObject());
    }
    BACnetStackCallbackTable* callbacks =
        device.GetStackInterface() != nullptr ? device.GetStackInterface()->GetCallbacks() : nullptr;
    if (state != nullptr && callbacks != nullptr) {
        const auto hostEnumeration = [&](std::uint32_t property, std::uint32_t* number) {
            return callbacks->CallbackGetPropertyEnum != nullptr &&
                   device.PropertyAccess().GetPropertyEnum(callbacks, &device, objectIdentifier, property, number);
        };
        // A list the object may have (an optional one enabled later too).
        const auto hostList = [&](std::uint32_t property) {
            std::vector<std::uint32_t> numbers;
            BACnetAbstractSyntaxType list;
            BACnetDBPropertyProfile profile;
            if (callbacks->CallbackGetListOfEnumerations == nullptr ||
                !device.GetPropertyProfile(objectIdentifier, property, profile) ||
                !device.PropertyAccess().GetValueUsingCallbacks(&device, objectIdentifier, property, false, 0, profile,
                                                                callbacks, &list, nullptr, nullptr, nullptr)) {
                return numbers;
            }
            for (std::size_t i = 0; i < list.GetNumberOfObjects(); ++i) {
                if (const auto* element = dynamic_cast<const BACnetPrimitiveENUM*>(list.GetObjectAtOffset(i))) {
                    numbers.push_back(element->GetValue());
                }
            }
            return numbers;
        };
        std::uint32_t number = 0;
        if (hostEnumeration(Property::kTrackingValue, &number)) {
            state->SetTrackingValue(number);
            state->SetPresentValue(number);
        }
        if (hostEnumeration(Property::kPresentValue, &number)) {
            state->SetPresentValue(number);
        }
        if (hostEnumeration(Property::kMode, &number)) {
            state->SetMode(number);
        }
        if (hostEnumeration(Property::kOperationExpected, &number)) {
            state->SetOperationExpected(number);
        }
        if (hostEnumeration(Property::kSilenced, &number)) {
            state->SetSilenced(
                number == BACnetSilencedState::kAudibleSilenced || number == BACnetSilencedState::kAllSilenced,
                number == BACnetSilencedState::kVisibleSilenced || number == BACnetSilencedState::kAllSilenced);
        }
        state->SetAcceptedModes(hostList(Property::kAcceptedModes));
        state->SetAlarmValues(hostList(Property::kAlarmValues));
        state->SetFaultValues(hostList(Property::kFaultValues));
        state->SetLifeSafetyAlarmValues(hostList(Property::kLifeSafetyAlarmValues));
    }
    if (state == nullptr || !device.SetObjectStateAndTakeControl(objectIdentifier, state.get())) {
        BACNET_LOG_ERROR("no state for life safety object type=[%s] instance=[%u]",
                         BACnetLogName::ObjectType(BACnetDBDevice::ObjectTypeOf(objectIdentifier)).Text(),
                         BACnetDBDevice::InstanceOf(objectIdentifier));
        return;
    }
    state.release();
}

std::optional<bool> BACnetLifeSafetyObjects::ReadProperty(BACnetDBDevice& device,
                                                          const BACnetPropertyRead& read) const {
    bool answered = false;
    if (BACnetDBDevice::ObjectTypeOf(read.objectIdentifier) == ObjectType::kLifeSafetyZone) {
        const BACnetStackLifeSafetyZone* zone = GetZone(device, BACnetDBDevice::InstanceOf(read.objectIdentifier));
        if (zone == nullptr) {
            return std::nullopt;
        }
        answered = zone->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value);
    } else {
        const BACnetStackLifeSafetyObject* point = GetPointOrZone(device, read.objectIdentifier);
        if (point == nullptr) {
            return std::nullopt;
        }
        answered = point->GetCoreProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value);
    }
    if (answered) {
        return true;
    }
    return read.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

std::optional<bool> BACnetLifeSafetyObjects::WriteProperty(BACnetDBDevice& device,
                                                           const BACnetPropertyWrite& write) const {
    const std::uint16_t objectType = BACnetDBDevice::ObjectTypeOf(write.objectIdentifier);
    if (objectType != ObjectType::kLifeSafetyPoint && objectType != ObjectType::kLifeSafetyZone) {
        return std::nullopt;
    }
    // A zone back in service is brought up to date with its members at once.
    BACnetDBPropertyProfile profile;
    const auto* outOfService =
        dynamic_cast<const BACnetPrimitiveBOOL*>(write.value->GetObjectByDatatype(BACnetStackDatatype::kBoolean, 0));
    if (objectType == ObjectType::kLifeSafetyZone && write.property == Property::kOutOfService &&
        outOfService != nullptr && !outOfService->GetValue() &&
        device.GetPropertyProfile(write.objectIdentifier, write.property, profile)) {
        std::uint32_t errorCode = kCallbackSuccess;
        if (!device.PropertyAccess().SetValueUsingCallbacks(
                device.GetDeviceInstance(), write.objectIdentifier, write.property, write.useArrayIndex,
                write.arrayIndex, write.priority, profile, write.value, write.callbacks, &errorCode)) {
            if (errorCode != kCallbackSuccess) {
                RecordCallbackRefusal(write.error, errorCode);
                return false;
            }
            std::unique_ptr<BACnetAbstractSyntaxType> copy(
                dynamic_cast<BACnetAbstractSyntaxType*>(write.value->Clone()));
            if (copy == nullptr || !device.SetStoredDBValue(write.objectIdentifier, write.property, copy.get())) {
                write.error->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kWriteAccessDenied);
                return false;
            }
            copy.release();
        }
        PropagateZones(device, write.callbacks);
        return true;
    }
    BACnetStackLifeSafetyObject* state = GetPointOrZone(device, write.objectIdentifier);
    if (state == nullptr) {
        return std::nullopt;
    }
    if (!state->SetCoreProperty(write.property, write.value, write.error, write.writeSource)) {
        return write.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    NotifyObjectChanged(device, write.objectIdentifier, write.callbacks);
    return true;
}

BACnetStackLifeSafetyObject* BACnetLifeSafetyObjects::GetPointOrZone(const BACnetDBDevice& device,
                                                                     std::uint32_t objectIdentifier) {
    const std::uint16_t objectType = BACnetDBDevice::ObjectTypeOf(objectIdentifier);
    if (objectType != ObjectType::kLifeSafetyPoint && objectType != ObjectType::kLifeSafetyZone) {
        return nullptr;
    }
    return dynamic_cast<BACnetStackLifeSafetyObject*>(device.GetObjectState(objectIdentifier));
}

BACnetStackLifeSafetyZone* BACnetLifeSafetyObjects::GetZone(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackLifeSafetyZone*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kLifeSafetyZone, instance)));
}

void BACnetLifeSafetyObjects::HandleChange(BACnetDBDevice& device, std::uint32_t objectIdentifier) {
    const auto* inputs =
        dynamic_cast<const BACnetEventAlgorithmInputs*>(device.GetAlarmAndEventObject(objectIdentifier));
    const BACnetStackLifeSafetyObject* lifeSafety = GetPointOrZone(device, objectIdentifier);
    if (inputs != nullptr && lifeSafety != nullptr) {
        inputs->TakeLifeSafetyMode(lifeSafety->GetMode());
    }
    if (device.GetStackInterface() != nullptr) {
        device.GetStackInterface()->UpdateValue(device.GetDeviceInstance(), objectIdentifier,
                                                BACnetPropertyIdentifier::kPresentValue);
    }
}

void BACnetLifeSafetyObjects::NotifyObjectChanged(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                                  BACnetStackCallbackTable* callbacks) {
    HandleChange(device, objectIdentifier);
    if (!device.GetObjectStatesOfType(ObjectType::kLifeSafetyZone).empty()) {
        PropagateZones(device, callbacks);
    }
}

void BACnetLifeSafetyObjects::PropagateZones(BACnetDBDevice& device, BACnetStackCallbackTable* callbacks) {
    const auto zones = device.GetObjectStatesOfType(ObjectType::kLifeSafetyZone);
    const auto count = static_cast<std::size_t>(std::distance(zones.begin(), zones.end()));
    for (std::size_t pass = 0; pass <= count; ++pass) {
        bool changed = false;
        for (const auto& [identifier, state] : zones) {
            changed = ReconcileZone(device, BACnetDBDevice::InstanceOf(identifier), callbacks) || changed;
        }
        if (!changed) {
            return;
        }
    }
}

bool BACnetLifeSafetyObjects::ReconcileZone(BACnetDBDevice& device, std::uint32_t zoneInstance,
                                            BACnetStackCallbackTable* callbacks) {
    BACnetStackLifeSafetyZone* zone = GetZone(device, zoneInstance);
    if (zone == nullptr) {
        return false;
    }
    const std::uint32_t zoneIdentifier =
        BACnetDBDevice::MakeObjectIdentifier(ObjectType::kLifeSafetyZone, zoneInstance);
    if (callbacks == nullptr && device.GetStackInterface() != nullptr) {
        callbacks = device.GetStackInterface()->GetCallbacks();
    }
    bool outOfService = false;
    if (callbacks != nullptr &&
        device.PropertyAccess().GetPropertyBool(callbacks, &device, zoneIdentifier,
                                                BACnetPropertyIdentifier::kOutOfService, &outOfService) &&
        outOfService) {
        return false;
    }
    std::uint32_t presentValue = BACnetLifeSafetyState::kQuiet;
    std::uint32_t trackingValue = BACnetLifeSafetyState::kQuiet;
    for (const BACnetDeviceObjectReference& member : zone->GetZoneMembers()) {
        if (member.HasDeviceIdentifier() &&
            member.GetDeviceIdentifier().GetObjectInstance() != device.GetDeviceInstance()) {
            continue;
        }
        const BACnetPrimitiveObjectIdentifier& object = member.GetObjectIdentifier();
        const BACnetStackLifeSafetyObject* state = GetPointOrZone(
            device, BACnetDBDevice::MakeObjectIdentifier(object.GetObjectType(), object.GetObjectInstance()));
        if (state == nullptr) {
            continue;
        }
        if (presentValue == BACnetLifeSafetyState::kQuiet) {
            presentValue = state->GetPresentValue();
        }
        if (trackingValue == BACnetLifeSafetyState::kQuiet) {
            trackingValue = state->GetTrackingValue();
        }
    }
    const bool changed = zone->SetZoneValues(presentValue, trackingValue);
    if (changed) {
        HandleChange(device, zoneIdentifier);
    }
    return changed;
}

}  // namespace ZyrBACnetStack
