// BACnetDBDevice: the Access Credential, Access User, Access Rights, Access
// Zone and Credential Data Input objects. Each but the Access User has its
// state from the moment it is added; an Access User's state is made by the
// first read or list write that reaches it. The device answers the
// properties each state holds from it and takes the writes the states
// accept.
//
// A credential is due in the loop when its validity can next change: at its
// Activation_Time while not yet active, just after its Expiration_Time
// while not expired, and at the local midnight that ends its Absentee_Limit
// while it is active. Those times follow the device's UTC offset, which the
// host may change at any time: a credential whose next change is more than
// a day away is looked at again a day before it, and within that day once a
// minute, so that a new offset is taken up within a minute. A credential
// whose validity no time can change is not due.
//
// A zone write that changes Occupancy_Count or Occupancy_State reports each
// that changed, so that their subscribers and the zone's event algorithm
// see it.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetAuthenticationFactor.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackAccessCredential.h"
#include "stack/objects/BACnetStackAccessRights.h"
#include "stack/objects/BACnetStackAccessUser.h"
#include "stack/objects/BACnetStackAccessZone.h"
#include "stack/objects/BACnetStackCredentialDataInput.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <new>

namespace ZyrBACnetStack {

namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// How far ahead of a credential's next change a change of the UTC offset
// can move it, and how often it is looked at within that span.
constexpr std::time_t kOffsetSpanSeconds = 86400;
constexpr std::time_t kOffsetLookSeconds = 60;

template <typename State>
State* StateOf(const BACnetDBDevice& device, std::uint16_t objectType, std::uint32_t instance) {
    return dynamic_cast<State*>(device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(objectType, instance)));
}

// The reading of a state's property answer: true answers, false with a
// refusal refuses, false without one leaves the property to the database.
std::optional<bool> Answer(bool answered, const BACnetStackErrorContainer* errorContainer) {
    if (answered) {
        return true;
    }
    return errorContainer != nullptr && errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// The object type the references of an Access User list must name.
std::uint16_t ReferencedType(std::uint32_t propertyIdentifier) {
    return propertyIdentifier == Property::kCredentials ? ObjectType::kAccessCredential : ObjectType::kAccessUser;
}

}  // namespace

BACnetStackAccessCredential* BACnetDBDevice::GetAccessCredential(std::uint32_t instance) const {
    return StateOf<BACnetStackAccessCredential>(*this, ObjectType::kAccessCredential, instance);
}

BACnetStackAccessRights* BACnetDBDevice::GetAccessRights(std::uint32_t instance) const {
    return StateOf<BACnetStackAccessRights>(*this, ObjectType::kAccessRights, instance);
}

BACnetStackAccessZone* BACnetDBDevice::GetAccessZone(std::uint32_t instance) const {
    return StateOf<BACnetStackAccessZone>(*this, ObjectType::kAccessZone, instance);
}

BACnetStackCredentialDataInput* BACnetDBDevice::GetCredentialDataInput(std::uint32_t instance) const {
    return StateOf<BACnetStackCredentialDataInput>(*this, ObjectType::kCredentialDataInput, instance);
}

BACnetStackAccessUser* BACnetDBDevice::GetOrCreateAccessUser(std::uint32_t instance) {
    if (auto* user = StateOf<BACnetStackAccessUser>(*this, ObjectType::kAccessUser, instance)) {
        return user;
    }
    const std::uint32_t objectIdentifier = MakeObjectIdentifier(ObjectType::kAccessUser, instance);
    if (!ObjectExists(objectIdentifier)) {
        return nullptr;
    }
    auto* user = new (std::nothrow) BACnetStackAccessUser();
    if (user == nullptr || !SetObjectStateAndTakeControl(objectIdentifier, user)) {
        BACNET_LOG_ERROR("out of memory when creating BACnetStackAccessUser");
        return nullptr;
    }
    return user;
}

void BACnetDBDevice::CreateAccessControlState(std::uint32_t objectIdentifier) {
    BACnetStackObjectState* state = nullptr;
    switch (ObjectTypeOf(objectIdentifier)) {
        case ObjectType::kAccessCredential:
            state = new (std::nothrow) BACnetStackAccessCredential();
            break;
        case ObjectType::kAccessRights:
            state = new (std::nothrow) BACnetStackAccessRights();
            break;
        case ObjectType::kAccessZone:
            state = new (std::nothrow) BACnetStackAccessZone();
            break;
        case ObjectType::kCredentialDataInput:
            state = new (std::nothrow) BACnetStackCredentialDataInput();
            break;
        default:
            return;
    }
    if (state == nullptr || !SetObjectStateAndTakeControl(objectIdentifier, state)) {
        BACNET_LOG_ERROR("no state for objectType=[%s] instance=[%u]",
                         BACnetLogName::ObjectType(ObjectTypeOf(objectIdentifier)).Text(),
                         InstanceOf(objectIdentifier));
    }
}

std::optional<bool> BACnetDBDevice::GetAccessControlValue(std::uint32_t objectIdentifier,
                                                          std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                          std::uint32_t arrayIndex,
                                                          BACnetStackErrorContainer* errorContainer,
                                                          BACnetAbstractSyntaxType* value) {
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    const auto read = [&](const auto* state) -> std::optional<bool> {
        if (state == nullptr) {
            return std::nullopt;
        }
        return Answer(state->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value),
                      errorContainer);
    };
    switch (ObjectTypeOf(objectIdentifier)) {
        case ObjectType::kAccessCredential:
            return read(GetAccessCredential(instance));
        case ObjectType::kAccessUser:
            return read(GetOrCreateAccessUser(instance));
        case ObjectType::kAccessRights:
            return read(GetAccessRights(instance));
        case ObjectType::kAccessZone:
            return read(GetAccessZone(instance));
        case ObjectType::kCredentialDataInput:
            return read(GetCredentialDataInput(instance));
        default:
            return std::nullopt;
    }
}

std::optional<bool> BACnetDBDevice::SetAccessControlValue(std::uint32_t objectIdentifier,
                                                          std::uint32_t propertyIdentifier,
                                                          const BACnetAbstractSyntaxType* value,
                                                          BACnetStackCallbackTable* callbacks,
                                                          BACnetStackErrorContainer* errorContainer) {
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    switch (ObjectTypeOf(objectIdentifier)) {
        case ObjectType::kAccessCredential: {
            BACnetStackAccessCredential* credential = GetAccessCredential(instance);
            if (credential == nullptr) {
                return std::nullopt;
            }
            return Answer(credential->SetProperty(propertyIdentifier, value, errorContainer), errorContainer);
        }
        case ObjectType::kAccessUser:
            return SetAccessUserList(instance, propertyIdentifier, value, errorContainer);
        case ObjectType::kAccessZone: {
            const BACnetStackAccessZone* zone = GetAccessZone(instance);
            const std::uint32_t countBefore = zone != nullptr ? zone->GetOccupancyCount() : 0;
            const std::uint32_t stateBefore = zone != nullptr ? zone->GetOccupancyState() : 0;
            bool written = false;
            if (propertyIdentifier == Property::kAdjustValue) {
                const auto* adjust = dynamic_cast<const BACnetPrimitiveINT*>(
                    value->GetObjectByDatatype(BACnetStackDatatype::kSignedInteger, 0));
                if (adjust == nullptr) {
                    BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                        "accessZone adjustValue write is not a SignedInteger value");
                    return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
                }
                written = WriteAccessZoneAdjustValue(instance, adjust->GetValue(), callbacks, errorContainer);
            } else if (propertyIdentifier == Property::kOccupancyCount) {
                const auto* count = dynamic_cast<const BACnetPrimitiveUINT*>(
                    value->GetObjectByDatatype(BACnetStackDatatype::kUnsignedInteger, 0));
                if (count == nullptr) {
                    BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                        "accessZone occupancyCount write is not an UnsignedInteger value");
                    return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
                }
                written = SetAccessZoneOccupancyCountDirect(instance, count->GetValue());
            } else {
                return std::nullopt;
            }
            if (!written && (errorContainer == nullptr || !errorContainer->IsSet())) {
                BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "accessZone %u does not exist", instance);
                if (errorContainer != nullptr) {
                    errorContainer->SetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
                }
            }
            if (written && zone != nullptr && stackInterface_ != nullptr) {
                if (zone->GetOccupancyCount() != countBefore) {
                    stackInterface_->UpdateValue(deviceInstance_, objectIdentifier, Property::kOccupancyCount);
                }
                if (zone->GetOccupancyState() != stateBefore) {
                    stackInterface_->UpdateValue(deviceInstance_, objectIdentifier, Property::kOccupancyState);
                }
            }
            return written;
        }
        case ObjectType::kCredentialDataInput: {
            BACnetStackCredentialDataInput* input = GetCredentialDataInput(instance);
            if (input == nullptr || propertyIdentifier != Property::kPresentValue) {
                return std::nullopt;
            }
            const auto* factor = dynamic_cast<const BACnetAuthenticationFactor*>(
                value->GetObjectByDatatype(BACnetStackDatatype::kAuthenticationFactor, 0));
            if (factor == nullptr || !input->SetPresentValueDirect(*factor)) {
                BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                    "credentialDataInput presentValue write is not an AuthenticationFactor value");
                return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            if (stackInterface_ != nullptr) {
                stackInterface_->UpdateValue(deviceInstance_, objectIdentifier, Property::kUpdateTime);
            }
            return true;
        }
        default:
            return std::nullopt;
    }
}

std::optional<bool> BACnetDBDevice::SetAccessUserList(std::uint32_t instance, std::uint32_t propertyIdentifier,
                                                      const BACnetAbstractSyntaxType* value,
                                                      BACnetStackErrorContainer* errorContainer) {
    if (propertyIdentifier != Property::kMembers && propertyIdentifier != Property::kMemberOf &&
        propertyIdentifier != Property::kCredentials) {
        return std::nullopt;
    }
    const std::size_t count = value->GetNumberOfObjects();
    for (std::size_t element = 0; element < count; ++element) {
        const auto* reference = dynamic_cast<const BACnetDeviceObjectReference*>(value->GetObjectAtOffset(element));
        if (reference == nullptr || !reference->IsValid()) {
            BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                "accessUser %u property=[%s] element[%u] is not a valid BACnetDeviceObjectReference",
                                instance, BACnetLogName::Property(propertyIdentifier).Text(),
                                static_cast<unsigned>(element));
            return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
        }
    }
    const std::uint16_t expected = ReferencedType(propertyIdentifier);
    for (std::size_t element = 0; element < count; ++element) {
        const auto* reference = static_cast<const BACnetDeviceObjectReference*>(value->GetObjectAtOffset(element));
        const std::uint16_t referenced = reference->GetObjectIdentifier().GetObjectType();
        if (referenced != expected) {
            BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                "accessUser %u property=[%s] element[%u] references objectType=[%s], expected=[%s]",
                                instance, BACnetLogName::Property(propertyIdentifier).Text(),
                                static_cast<unsigned>(element), BACnetLogName::ObjectType(referenced).Text(),
                                BACnetLogName::ObjectType(expected).Text());
            return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
        }
    }
    BACnetStackAccessUser* user = GetOrCreateAccessUser(instance);
    if (user == nullptr) {
        if (errorContainer != nullptr) {
            errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        }
        return false;
    }
    return Answer(user->SetProperty(propertyIdentifier, value, errorContainer), errorContainer);
}

bool BACnetDBDevice::WriteAccessZoneAdjustValue(std::uint32_t instance, std::int32_t adjustValue,
                                                BACnetStackCallbackTable* callbacks,
                                                BACnetStackErrorContainer* errorContainer) {
    BACnetStackAccessZone* zone = GetAccessZone(instance);
    if (zone == nullptr) {
        BACNET_LOG_ERROR(
            "WriteAccessZoneAdjustValue: accessZone object=[%u] does not exist - call "
            "AddAccessZoneObject first",
            instance);
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "accessZone %u does not exist", instance);
        if (errorContainer != nullptr) {
            errorContainer->SetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
        }
        return false;
    }
    bool outOfService = false;
    if (!PropertyAccess().GetPropertyBool(callbacks, this, MakeObjectIdentifier(ObjectType::kAccessZone, instance),
                                          Property::kOutOfService, &outOfService)) {
        outOfService = false;
    }
    if (!zone->SetAdjustValue(adjustValue, outOfService)) {
        BACNET_LOG_ERROR("accessZone %u adjustValue=[%d] takes occupancyCount=[%u] out of range", instance, adjustValue,
                         zone->GetOccupancyCount());
        return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
    }
    return true;
}

bool BACnetDBDevice::SetAccessZoneOccupancyCountDirect(std::uint32_t instance, std::uint32_t occupancyCount) {
    BACnetStackAccessZone* zone = GetAccessZone(instance);
    if (zone == nullptr) {
        BACNET_LOG_ERROR(
            "SetAccessZoneOccupancyCountDirect: accessZone object=[%u] does not exist - call "
            "AddAccessZoneObject first",
            instance);
        return false;
    }
    zone->SetOccupancyCountDirect(occupancyCount);
    return true;
}

void BACnetDBDevice::StepAccessCredential(std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                                          const LoopPass& pass) {
    auto* credential = dynamic_cast<BACnetStackAccessCredential*>(state);
    if (credential == nullptr) {
        return;
    }
    const std::int32_t offset = GetUtcOffset(pass.callbacks);
    const auto now = static_cast<std::time_t>(pass.currentTime);
    const std::optional<std::time_t> next = credential->EvaluateValidity(BACnetDateTime(now, offset), offset);
    if (!next.has_value()) {
        ClearObjectStateDue(objectIdentifier);
        return;
    }
    const std::time_t look = std::min(*next, std::max(*next - kOffsetSpanSeconds, now + kOffsetLookSeconds));
    SetObjectStateDueAtSystemTime(objectIdentifier, static_cast<std::uint64_t>(std::max<std::time_t>(look, 0)));
}

}  // namespace ZyrBACnetStack
