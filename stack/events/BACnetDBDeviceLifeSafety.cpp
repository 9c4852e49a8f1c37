// BACnetDBDevice: the inputs the device hands to the algorithms of an
// object's alarm-and-event record when something happens, and the Life
// Safety Zones kept in step with their members.

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetLifeSafetyFaultAlgorithm.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/objects/BACnetStackLifeSafetyObject.h"
#include "stack/objects/BACnetStackLifeSafetyZone.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace ZyrBACnetStack {

namespace {

using ObjectType = BACnetObjectType;

}  // namespace

bool BACnetDBDevice::SetAccessEventContext(std::uint32_t objectIdentifier, std::uint32_t /*accessEventTag*/,
                                           std::uint8_t /*year*/, std::uint8_t /*month*/, std::uint8_t /*day*/,
                                           std::uint8_t /*weekday*/, std::uint8_t /*hour*/, std::uint8_t /*minute*/,
                                           std::uint8_t /*second*/, std::uint8_t /*hundredths*/) {
    const auto* record = dynamic_cast<const BACnetStackAlarmAndEventObject*>(GetAlarmAndEventObject(objectIdentifier));
    if (record == nullptr) {
        BACNET_LOG_ERROR(
            "BACnetStackTestTool_SetAccessEventContext: object (type=[%s], instance=[%u]) has no "
            "alarm/event configuration - call BACnetStack_SetAlarmsAndEventsForObjectEnabled for it "
            "first",
            BACnetLogName::ObjectType(ObjectTypeOf(objectIdentifier)).Text(), InstanceOf(objectIdentifier));
        return false;
    }
    // A record holds no event algorithm, so none takes the context.
    if (record->GetEventAlgorithmByEventType(BACnetEventType::kAccessEvent) == nullptr) {
        BACNET_LOG_ERROR(
            "ACCESS_EVENT algorithm not found for objectType=[%s], objectInstance=[%u] - call "
            "SetIntrinsicAccessEventAlgorithm first",
            BACnetLogName::ObjectType(ObjectTypeOf(objectIdentifier)).Text(), InstanceOf(objectIdentifier));
    }
    return false;
}

void BACnetDBDevice::HandleLifeSafetyChange(std::uint32_t objectIdentifier) {
    const auto* record = dynamic_cast<const BACnetStackAlarmAndEventObject*>(GetAlarmAndEventObject(objectIdentifier));
    const BACnetStackLifeSafetyObject* lifeSafety = GetLifeSafetyObject(objectIdentifier);
    // The record holds no event algorithm, so no CHANGE_OF_LIFE_SAFETY
    // algorithm takes the Mode and Operation_Expected; its fault algorithm
    // takes the Mode.
    if (record != nullptr && lifeSafety != nullptr) {
        if (auto* fault = dynamic_cast<BACnetLifeSafetyFaultAlgorithm*>(record->GetFaultAlgorithm())) {
            fault->SetMode(lifeSafety->GetMode());
        }
    }
    if (stackInterface_ != nullptr) {
        stackInterface_->UpdateValue(deviceInstance_, objectIdentifier, BACnetPropertyIdentifier::kPresentValue);
    }
}

void BACnetDBDevice::NotifyLifeSafetyObjectChanged(std::uint32_t objectIdentifier,
                                                   BACnetStackCallbackTable* callbacks) {
    HandleLifeSafetyChange(objectIdentifier);
    if (!GetObjectStatesOfType(ObjectType::kLifeSafetyZone).empty()) {
        PropagateLifeSafetyZones(callbacks);
    }
}

void BACnetDBDevice::PropagateLifeSafetyZones(BACnetStackCallbackTable* callbacks) {
    const auto zones = GetObjectStatesOfType(ObjectType::kLifeSafetyZone);
    const auto count = static_cast<std::size_t>(std::distance(zones.begin(), zones.end()));
    for (std::size_t pass = 0; pass <= count; ++pass) {
        bool changed = false;
        for (const auto& [identifier, state] : zones) {
            changed = ReconcileLifeSafetyZone(InstanceOf(identifier), callbacks) || changed;
        }
        if (!changed) {
            return;
        }
    }
}

bool BACnetDBDevice::ReconcileLifeSafetyZone(std::uint32_t zoneInstance, BACnetStackCallbackTable* callbacks) {
    BACnetStackLifeSafetyZone* zone = GetLifeSafetyZone(zoneInstance);
    if (zone == nullptr) {
        return false;
    }
    const std::uint32_t zoneIdentifier = MakeObjectIdentifier(ObjectType::kLifeSafetyZone, zoneInstance);
    if (callbacks == nullptr && stackInterface_ != nullptr) {
        callbacks = stackInterface_->GetCallbacks();
    }
    bool outOfService = false;
    if (callbacks != nullptr &&
        PropertyAccess().GetPropertyBool(callbacks, this, zoneIdentifier, BACnetPropertyIdentifier::kOutOfService,
                                         &outOfService) &&
        outOfService) {
        return false;
    }
    std::uint32_t presentValue = BACnetLifeSafetyState::kQuiet;
    std::uint32_t trackingValue = BACnetLifeSafetyState::kQuiet;
    for (const BACnetDeviceObjectReference& member : zone->GetZoneMembers()) {
        if (member.HasDeviceIdentifier() && member.GetDeviceIdentifier().GetObjectInstance() != deviceInstance_) {
            continue;
        }
        const BACnetPrimitiveObjectIdentifier& object = member.GetObjectIdentifier();
        const BACnetStackLifeSafetyObject* state =
            GetLifeSafetyObject(MakeObjectIdentifier(object.GetObjectType(), object.GetObjectInstance()));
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
        HandleLifeSafetyChange(zoneIdentifier);
    }
    return changed;
}

}  // namespace ZyrBACnetStack
