// BACnetDBDevice: the states of the Life Safety Point and Zone objects. A
// state is made when its object is added, from what the host gives then:
// Present_Value, Tracking_Value, Mode, Operation_Expected and Silenced
// through its enumerated callback, Accepted_Modes and the alarm,
// life-safety-alarm and fault value lists (whether or not they are enabled
// yet) through its list callback; what it does not give starts quiet, off,
// unsilenced and empty. From then on the state holds these properties, and
// the device answers and writes them from it.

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

// SetLifeSafetyValue starts its error code with this, so that a code still equal to it after a
// failed callback write means that the host gave no reason to refuse.
constexpr std::uint32_t kCallbackSuccess = BACnetErrorCode::kSuccess;

}  // namespace

// The identifier is built with the Point type, so a zone with the same instance number is not
// found here.
BACnetStackLifeSafetyObject* BACnetDBDevice::GetLifeSafetyPoint(std::uint32_t instance) const {
    return GetLifeSafetyObject(MakeObjectIdentifier(ObjectType::kLifeSafetyPoint, instance));
}

// Makes the state, fills it from the host's callbacks where there are any, and attaches it last,
// so that the object's state is complete when it becomes reachable. Without a stack interface or
// callbacks the state keeps its constructed values and is attached all the same.
void BACnetDBDevice::CreateLifeSafetyState(std::uint32_t objectIdentifier) {
    std::unique_ptr<BACnetStackLifeSafetyObject> state;
    if (ObjectTypeOf(objectIdentifier) == ObjectType::kLifeSafetyZone) {
        state.reset(new (std::nothrow) BACnetStackLifeSafetyZone());
    } else {
        state.reset(new (std::nothrow) BACnetStackLifeSafetyObject());
    }
    BACnetStackCallbackTable* callbacks = stackInterface_ != nullptr ? stackInterface_->GetCallbacks() : nullptr;
    if (state != nullptr && callbacks != nullptr) {
        // The callback pointer is tested first because the host may leave it unset. The number
        // counts only when this returns true, which lets the calls below share one variable.
        const auto hostEnumeration = [&](std::uint32_t property, std::uint32_t* number) {
            return callbacks->CallbackGetPropertyEnum != nullptr &&
                   PropertyAccess().GetPropertyEnum(callbacks, this, objectIdentifier, property, number);
        };
        // A list the object may have (an optional one enabled later too).
        const auto hostList = [&](std::uint32_t property) {
            // Every way out returns this vector, so a missing callback, an unknown property and a
            // host that declines all look like an empty list to the setters below.
            std::vector<std::uint32_t> numbers;
            BACnetAbstractSyntaxType list;
            BACnetDBPropertyProfile profile;
            if (callbacks->CallbackGetListOfEnumerations == nullptr ||
                !GetPropertyProfile(objectIdentifier, property, profile) ||
                !PropertyAccess().GetValueUsingCallbacks(this, objectIdentifier, property, false, 0, profile, callbacks,
                                                         &list, nullptr, nullptr, nullptr)) {
                return numbers;
            }
            for (std::size_t i = 0; i < list.GetNumberOfObjects(); ++i) {
                // Elements that are not enumerated values are passed over, and the rest of the
                // list is still used.
                if (const auto* element = dynamic_cast<const BACnetPrimitiveENUM*>(list.GetObjectAtOffset(i))) {
                    numbers.push_back(element->GetValue());
                }
            }
            return numbers;
        };
        std::uint32_t number = 0;
        // Tracking_Value also seeds Present_Value, and the host's own Present_Value, asked for
        // next, replaces that. With a Tracking_Value of 2 and no Present_Value both become 2; with
        // a Present_Value of 1 as well, tracking stays 2 and present becomes 1. Swapping the two
        // steps would let tracking overwrite the host's Present_Value.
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
            // One enumeration becomes two flags, audible first and visible second. Audible
            // silenced gives true and false, all silenced gives true and true, and a number
            // outside the three tested gives false and false.
            state->SetSilenced(
                number == BACnetSilencedState::kAudibleSilenced || number == BACnetSilencedState::kAllSilenced,
                number == BACnetSilencedState::kVisibleSilenced || number == BACnetSilencedState::kAllSilenced);
        }
        state->SetAcceptedModes(hostList(Property::kAcceptedModes));
        state->SetAlarmValues(hostList(Property::kAlarmValues));
        state->SetFaultValues(hostList(Property::kFaultValues));
        state->SetLifeSafetyAlarmValues(hostList(Property::kLifeSafetyAlarmValues));
    }
    if (state == nullptr || !SetObjectStateAndTakeControl(objectIdentifier, state.get())) {
        BACNET_LOG_ERROR("no state for life safety object type=[%s] instance=[%u]",
                         BACnetLogName::ObjectType(ObjectTypeOf(objectIdentifier)).Text(),
                         InstanceOf(objectIdentifier));
        return;
    }
    state.release();
}

// Answers true when value is filled, false when an error is set, and nullopt when the caller has
// to find the value elsewhere. The error container must be clear on entry, since an old error
// would turn nullopt into false.
std::optional<bool> BACnetDBDevice::GetLifeSafetyValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                       bool useArrayIndex, std::uint32_t arrayIndex,
                                                       BACnetStackErrorContainer* errorContainer,
                                                       BACnetAbstractSyntaxType* value) const {
    bool read = false;
    // A zone is asked through its own GetProperty, which belongs to the zone class, and a point
    // through GetCoreProperty of the shared base class. An identifier of any other type finds no
    // state in the second branch and ends in nullopt.
    if (ObjectTypeOf(objectIdentifier) == ObjectType::kLifeSafetyZone) {
        const BACnetStackLifeSafetyZone* zone = GetLifeSafetyZone(InstanceOf(objectIdentifier));
        if (zone == nullptr) {
            return std::nullopt;
        }
        read = zone->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
    } else {
        const BACnetStackLifeSafetyObject* point = GetLifeSafetyObject(objectIdentifier);
        if (point == nullptr) {
            return std::nullopt;
        }
        read = point->GetCoreProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
    }
    if (read) {
        return true;
    }
    return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// Has two paths. Out_Of_Service written FALSE on a zone goes to the host or the stored values and
// then brings the zones up to date. Everything else goes to the object's state, and a successful
// write is followed by a notification that can reach the zones as well. The results mean the same
// as in GetLifeSafetyValue.
std::optional<bool> BACnetDBDevice::SetLifeSafetyValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                       bool useArrayIndex, std::uint32_t arrayIndex,
                                                       std::uint8_t priority, const BACnetAbstractSyntaxType* value,
                                                       BACnetStackCallbackTable* callbacks,
                                                       BACnetStackErrorContainer* errorContainer,
                                                       const BACnetValueSource* writeSource) {
    const std::uint16_t objectType = ObjectTypeOf(objectIdentifier);
    if (objectType != ObjectType::kLifeSafetyPoint && objectType != ObjectType::kLifeSafetyZone) {
        return std::nullopt;
    }
    // A zone back in service is brought up to date with its members at once.
    BACnetDBPropertyProfile profile;
    // Null when the value holds no Boolean. Such a write does not take the branch below and is
    // left to the state's own handling.
    const auto* outOfService =
        dynamic_cast<const BACnetPrimitiveBOOL*>(value->GetObjectByDatatype(BACnetStackDatatype::kBoolean, 0));
    if (objectType == ObjectType::kLifeSafetyZone && propertyIdentifier == Property::kOutOfService &&
        outOfService != nullptr && !outOfService->GetValue() &&
        GetPropertyProfile(objectIdentifier, propertyIdentifier, profile)) {
        std::uint32_t errorCode = kCallbackSuccess;
        // The host is offered the write first. If it fails with a changed code, the host has
        // refused and the write ends there; if the code is still success, the value is kept in the
        // device's stored values instead.
        if (!PropertyAccess().SetValueUsingCallbacks(deviceInstance_, objectIdentifier, propertyIdentifier,
                                                     useArrayIndex, arrayIndex, priority, profile, value, callbacks,
                                                     &errorCode)) {
            if (errorCode != kCallbackSuccess) {
                RecordCallbackRefusal(errorContainer, errorCode);
                return false;
            }
            // The caller keeps its value, so a clone is stored. The unique_ptr lets go of it only
            // after the store has accepted it and frees it otherwise.
            std::unique_ptr<BACnetAbstractSyntaxType> copy(dynamic_cast<BACnetAbstractSyntaxType*>(value->Clone()));
            if (copy == nullptr || !SetStoredDBValue(objectIdentifier, propertyIdentifier, copy.get())) {
                errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kWriteAccessDenied);
                return false;
            }
            copy.release();
        }
        // This has to follow the write, because ReconcileLifeSafetyZone reads Out_Of_Service again
        // and would still skip the zone. While out of service the zone was not updated, so its
        // members may have changed in the meantime.
        PropagateLifeSafetyZones(callbacks);
        return true;
    }
    BACnetStackLifeSafetyObject* state = GetLifeSafetyObject(objectIdentifier);
    if (state == nullptr) {
        return std::nullopt;
    }
    if (!state->SetCoreProperty(propertyIdentifier, value, errorContainer, writeSource)) {
        return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    // Reached only after the state has accepted the write, so a refused one causes no
    // notification.
    NotifyLifeSafetyObjectChanged(objectIdentifier, callbacks);
    return true;
}

// Looks up points and zones alike through their common base class, which is what lets a zone be a
// member of another zone. The type test turns away other objects before their state is looked at.
BACnetStackLifeSafetyObject* BACnetDBDevice::GetLifeSafetyObject(std::uint32_t objectIdentifier) const {
    const std::uint16_t objectType = ObjectTypeOf(objectIdentifier);
    if (objectType != ObjectType::kLifeSafetyPoint && objectType != ObjectType::kLifeSafetyZone) {
        return nullptr;
    }
    return dynamic_cast<BACnetStackLifeSafetyObject*>(GetObjectState(objectIdentifier));
}

BACnetStackLifeSafetyZone* BACnetDBDevice::GetLifeSafetyZone(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackLifeSafetyZone*>(
        GetObjectState(MakeObjectIdentifier(ObjectType::kLifeSafetyZone, instance)));
}

// Tells the rest of the device that an object has changed: the event algorithm gets the present
// Mode, then the stack interface is told of Present_Value, whichever property caused the call.
// Mode goes first so that it is already in place when UpdateValue runs. The two steps are
// independent, and an object without alarm inputs still has its value announced.
void BACnetDBDevice::HandleLifeSafetyChange(std::uint32_t objectIdentifier) {
    const auto* inputs = dynamic_cast<const BACnetEventAlgorithmInputs*>(GetAlarmAndEventObject(objectIdentifier));
    const BACnetStackLifeSafetyObject* lifeSafety = GetLifeSafetyObject(objectIdentifier);
    if (inputs != nullptr && lifeSafety != nullptr) {
        inputs->TakeLifeSafetyMode(lifeSafety->GetMode());
    }
    if (stackInterface_ != nullptr) {
        stackInterface_->UpdateValue(deviceInstance_, objectIdentifier, BACnetPropertyIdentifier::kPresentValue);
    }
}

// The object itself is announced before the zones that may contain it. All zones are gone through,
// since no index leads from a member back to its zones; a device without zones skips that.
void BACnetDBDevice::NotifyLifeSafetyObjectChanged(std::uint32_t objectIdentifier,
                                                   BACnetStackCallbackTable* callbacks) {
    HandleLifeSafetyChange(objectIdentifier);
    if (!GetObjectStatesOfType(ObjectType::kLifeSafetyZone).empty()) {
        PropagateLifeSafetyZones(callbacks);
    }
}

// Repeats over all zones until a pass changes nothing, because a zone's new value can alter a zone
// visited earlier. Say zone A contains zone B, B contains a point, and A comes first. Pass 0
// changes B, pass 1 changes A, and pass 2 finds nothing and returns.
void BACnetDBDevice::PropagateLifeSafetyZones(BACnetStackCallbackTable* callbacks) {
    const auto zones = GetObjectStatesOfType(ObjectType::kLifeSafetyZone);
    const auto count = static_cast<std::size_t>(std::distance(zones.begin(), zones.end()));
    // With count zones this allows count + 1 passes: enough for a chain of nested zones visited in
    // the worst order, plus one to see that it has settled. The limit also ends the loop when
    // zones contain each other.
    for (std::size_t pass = 0; pass <= count; ++pass) {
        bool changed = false;
        for (const auto& [identifier, state] : zones) {
            // The call stands to the left of the || so that it runs for every zone; the other way
            // round, the first change would skip the remaining zones of the pass.
            changed = ReconcileLifeSafetyZone(InstanceOf(identifier), callbacks) || changed;
        }
        if (!changed) {
            return;
        }
    }
}

// Recomputes one zone from its local members and returns whether its values changed, which is what
// PropagateLifeSafetyZones loops on. A missing zone or one out of service returns false and so
// does not ask for another pass.
bool BACnetDBDevice::ReconcileLifeSafetyZone(std::uint32_t zoneInstance, BACnetStackCallbackTable* callbacks) {
    BACnetStackLifeSafetyZone* zone = GetLifeSafetyZone(zoneInstance);
    if (zone == nullptr) {
        return false;
    }
    const std::uint32_t zoneIdentifier = MakeObjectIdentifier(ObjectType::kLifeSafetyZone, zoneInstance);
    // Callers may pass null; the stack interface's callbacks are then used, so that Out_Of_Service
    // can still be asked for.
    if (callbacks == nullptr && stackInterface_ != nullptr) {
        callbacks = stackInterface_->GetCallbacks();
    }
    bool outOfService = false;
    // Only a successful read of TRUE holds the zone's values as they are. Without callbacks, or
    // when the property cannot be read, the zone counts as in service.
    if (callbacks != nullptr &&
        PropertyAccess().GetPropertyBool(callbacks, this, zoneIdentifier, BACnetPropertyIdentifier::kOutOfService,
                                         &outOfService) &&
        outOfService) {
        return false;
    }
    // Quiet is both the starting value and the mark for "nothing found yet", so a zone with no
    // members, or with quiet ones only, becomes quiet.
    std::uint32_t presentValue = BACnetLifeSafetyState::kQuiet;
    std::uint32_t trackingValue = BACnetLifeSafetyState::kQuiet;
    for (const BACnetDeviceObjectReference& member : zone->GetZoneMembers()) {
        // Only members on this device have a state to look at here. A reference without a device
        // identifier means this device, and so does one that names its own instance.
        if (member.HasDeviceIdentifier() && member.GetDeviceIdentifier().GetObjectInstance() != deviceInstance_) {
            continue;
        }
        const BACnetPrimitiveObjectIdentifier& object = member.GetObjectIdentifier();
        const BACnetStackLifeSafetyObject* state =
            GetLifeSafetyObject(MakeObjectIdentifier(object.GetObjectType(), object.GetObjectInstance()));
        if (state == nullptr) {
            continue;
        }
        // The first member that is not quiet decides, in list order and not by severity.
        // Present_Value and Tracking_Value are settled separately: with members at quiet/quiet,
        // alarm/quiet and fault/fault, the zone gets alarm as its Present_Value from the second
        // and fault as its Tracking_Value from the third.
        if (presentValue == BACnetLifeSafetyState::kQuiet) {
            presentValue = state->GetPresentValue();
        }
        if (trackingValue == BACnetLifeSafetyState::kQuiet) {
            trackingValue = state->GetTrackingValue();
        }
    }
    const bool changed = zone->SetZoneValues(presentValue, trackingValue);
    // Announcing only real changes keeps the repeated passes from sending updates for zones that
    // have already settled.
    if (changed) {
        HandleLifeSafetyChange(zoneIdentifier);
    }
    return changed;
}

}  // namespace ZyrBACnetStack
