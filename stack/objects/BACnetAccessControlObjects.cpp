// The Access Credential, Access User, Access Rights, Access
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

#include "stack/objects/BACnetAccessControlObjects.h"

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

// Null when the object has no state or its state is of another class, so callers must check. The
// device keeps ownership of what is returned, and the state can be changed through it even though
// the device is const here.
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
    // Without a container a refusal cannot be told from a property the state does not hold, so
    // false then counts as not held and the property goes to the database.
    return errorContainer != nullptr && errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// The object type the references of an Access User list must name.
std::uint16_t ReferencedType(std::uint32_t propertyIdentifier) {
    // Members and Member_Of both name Access Users; only Credentials names Access Credentials.
    // SetUserList lets no other property get this far.
    return propertyIdentifier == Property::kCredentials ? ObjectType::kAccessCredential : ObjectType::kAccessUser;
}

}  // namespace

// Null for an object whose state could not be made when it was added, as well as for an instance
// that does not exist. The same holds for the rights, zone and data input getters below.
BACnetStackAccessCredential* BACnetAccessControlObjects::GetCredential(const BACnetDBDevice& device,
                                                                       std::uint32_t instance) {
    return StateOf<BACnetStackAccessCredential>(device, ObjectType::kAccessCredential, instance);
}

BACnetStackAccessRights* BACnetAccessControlObjects::GetRights(const BACnetDBDevice& device, std::uint32_t instance) {
    return StateOf<BACnetStackAccessRights>(device, ObjectType::kAccessRights, instance);
}

BACnetStackAccessZone* BACnetAccessControlObjects::GetZone(const BACnetDBDevice& device, std::uint32_t instance) {
    return StateOf<BACnetStackAccessZone>(device, ObjectType::kAccessZone, instance);
}

BACnetStackCredentialDataInput* BACnetAccessControlObjects::GetCredentialDataInput(const BACnetDBDevice& device,
                                                                                   std::uint32_t instance) {
    return StateOf<BACnetStackCredentialDataInput>(device, ObjectType::kCredentialDataInput, instance);
}

// The one getter that may change the device, which is why it takes it non-const. A second call for
// the same instance finds the state the first one stored, so lists written earlier are kept.
BACnetStackAccessUser* BACnetAccessControlObjects::GetOrCreateUser(BACnetDBDevice& device, std::uint32_t instance) {
    if (auto* user = StateOf<BACnetStackAccessUser>(device, ObjectType::kAccessUser, instance)) {
        return user;
    }
    const std::uint32_t objectIdentifier = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAccessUser, instance);
    // Checked before allocating, so that a read or write naming an unknown instance does not leave
    // a state behind for an object that is not there.
    if (!device.ObjectExists(objectIdentifier)) {
        return nullptr;
    }
    auto* user = new (std::nothrow) BACnetStackAccessUser();
    // From here the device owns the state; the pointer returned to the caller is only borrowed.
    // The null test comes first, so a failed allocation is never handed over.
    if (user == nullptr || !device.SetObjectStateAndTakeControl(objectIdentifier, user)) {
        BACNET_LOG_ERROR("out of memory when creating BACnetStackAccessUser");
        return nullptr;
    }
    return user;
}

// Makes the state of a newly added object according to the type held in its identifier. There is
// no result to check: a failure is logged, and the object then stays without a state, which the
// getters show as null.
void BACnetAccessControlObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    BACnetStackObjectState* state = nullptr;
    switch (BACnetDBDevice::ObjectTypeOf(objectIdentifier)) {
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
        // Access Users end here too, along with the types this class does not handle: their state
        // waits for GetOrCreateUser.
        default:
            return;
    }
    if (state == nullptr || !device.SetObjectStateAndTakeControl(objectIdentifier, state)) {
        BACNET_LOG_ERROR("no state for objectType=[%s] instance=[%u]",
                         BACnetLogName::ObjectType(BACnetDBDevice::ObjectTypeOf(objectIdentifier)).Text(),
                         BACnetDBDevice::InstanceOf(objectIdentifier));
    }
}

// Answers in three ways: true when the value was appended, false when the state refused and
// recorded why, and no value when the property is to be looked up in the database.
std::optional<bool> BACnetAccessControlObjects::ReadProperty(BACnetDBDevice& device,
                                                             const BACnetPropertyRead& read) const {
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(read.objectIdentifier);
    // Generic over the state's type, so that the state classes share one null check and one
    // reading of the result without needing a common GetProperty in their base.
    const auto readState = [&](const auto* state) -> std::optional<bool> {
        if (state == nullptr) {
            // An object without a state is not an error here; its properties are left to the
            // database.
            return std::nullopt;
        }
        return Answer(state->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value),
                      read.error);
    };
    switch (BACnetDBDevice::ObjectTypeOf(read.objectIdentifier)) {
        case ObjectType::kAccessCredential:
            return readState(GetCredential(device, instance));
        case ObjectType::kAccessUser:
            // A read can therefore create the user's state, so that an Access User never written
            // to answers from a freshly made one.
            return readState(GetOrCreateUser(device, instance));
        case ObjectType::kAccessRights:
            return readState(GetRights(device, instance));
        case ObjectType::kAccessZone:
            return readState(GetZone(device, instance));
        case ObjectType::kCredentialDataInput:
            return readState(GetCredentialDataInput(device, instance));
        default:
            return std::nullopt;
    }
}

// Gives the same three answers as ReadProperty. Access Rights has no case, so writes to it are
// left to the database. The zone, data input and user list branches use write.value without a null
// check, so it must be set.
std::optional<bool> BACnetAccessControlObjects::WriteProperty(BACnetDBDevice& device,
                                                              const BACnetPropertyWrite& write) const {
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(write.objectIdentifier);
    switch (BACnetDBDevice::ObjectTypeOf(write.objectIdentifier)) {
        case ObjectType::kAccessCredential: {
            BACnetStackAccessCredential* credential = GetCredential(device, instance);
            if (credential == nullptr) {
                return std::nullopt;
            }
            // A property the credential neither accepts nor refuses with an error comes back
            // without a value and goes on to the database.
            return Answer(credential->SetProperty(write.property, write.value, write.error), write.error);
        }
        case ObjectType::kAccessUser:
            return SetUserList(device, instance, write.property, write.value, write.error);
        case ObjectType::kAccessZone: {
            // Taken before the write, to be compared with the same zone afterwards. The zeros for
            // a missing zone are never compared, since reporting requires a zone.
            const BACnetStackAccessZone* zone = GetZone(device, instance);
            const std::uint32_t countBefore = zone != nullptr ? zone->GetOccupancyCount() : 0;
            const std::uint32_t stateBefore = zone != nullptr ? zone->GetOccupancyState() : 0;
            bool written = false;
            // Adjust_Value is signed, as it moves the count up or down, while Occupancy_Count is
            // unsigned. Each therefore asks the value for its own datatype and refuses the write
            // with invalid-data-type when the value holds none.
            if (write.property == Property::kAdjustValue) {
                const auto* adjust = dynamic_cast<const BACnetPrimitiveINT*>(
                    write.value->GetObjectByDatatype(BACnetStackDatatype::kSignedInteger, 0));
                if (adjust == nullptr) {
                    BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                        "accessZone adjustValue write is not a SignedInteger value");
                    return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kInvalidDataType);
                }
                written = WriteZoneAdjustValue(device, instance, adjust->GetValue(), write.callbacks, write.error);
            } else if (write.property == Property::kOccupancyCount) {
                const auto* count = dynamic_cast<const BACnetPrimitiveUINT*>(
                    write.value->GetObjectByDatatype(BACnetStackDatatype::kUnsignedInteger, 0));
                if (count == nullptr) {
                    BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                        "accessZone occupancyCount write is not an UnsignedInteger value");
                    return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kInvalidDataType);
                }
                // Goes straight to the count, without the range check and Out_Of_Service lookup
                // that an Adjust_Value write passes through.
                written = SetZoneOccupancyCountDirect(device, instance, count->GetValue());
            } else {
                // Any other zone property is left to the database before the error handling and
                // the reporting below, which apply only to the two properties above.
                return std::nullopt;
            }
            // SetZoneOccupancyCountDirect has no error container, so a missing zone is recorded
            // for it here. WriteZoneAdjustValue records its own error, and the IsSet test keeps
            // that one, such as value-out-of-range, from being replaced by unknown-object.
            if (!written && (write.error == nullptr || !write.error->IsSet())) {
                BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "accessZone %u does not exist", instance);
                if (write.error != nullptr) {
                    write.error->SetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
                }
            }
            // Either write can change the count, the state or both, so each is compared on its own
            // rather than judged by the property written. A count that was 4 before and is 4 after
            // is not reported. Without a stack interface there is nobody to report to, and the
            // write still succeeds.
            if (written && zone != nullptr && device.GetStackInterface() != nullptr) {
                if (zone->GetOccupancyCount() != countBefore) {
                    device.GetStackInterface()->UpdateValue(device.GetDeviceInstance(), write.objectIdentifier,
                                                            Property::kOccupancyCount);
                }
                if (zone->GetOccupancyState() != stateBefore) {
                    device.GetStackInterface()->UpdateValue(device.GetDeviceInstance(), write.objectIdentifier,
                                                            Property::kOccupancyState);
                }
            }
            return written;
        }
        case ObjectType::kCredentialDataInput: {
            BACnetStackCredentialDataInput* input = GetCredentialDataInput(device, instance);
            // Only Present_Value is taken here; other properties, and an object without a state,
            // go on to the database.
            if (input == nullptr || write.property != Property::kPresentValue) {
                return std::nullopt;
            }
            const auto* factor = dynamic_cast<const BACnetAuthenticationFactor*>(
                write.value->GetObjectByDatatype(BACnetStackDatatype::kAuthenticationFactor, 0));
            // A value that is no authentication factor and a factor the input does not accept get
            // the same answer, invalid-data-type. The null test must come first, as the factor is
            // dereferenced for the call.
            if (factor == nullptr || !input->SetPresentValueDirect(*factor)) {
                BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue",
                                    "credentialDataInput presentValue write is not an AuthenticationFactor value");
                return BACnetPropertyAnswer::Refuse(write.error, BACnetErrorCode::kInvalidDataType);
            }
            // The change is reported under Update_Time, not under the Present_Value that was
            // written. Old and new values are not compared, unlike for a zone, so writing the same
            // factor again is reported again.
            if (device.GetStackInterface() != nullptr) {
                device.GetStackInterface()->UpdateValue(device.GetDeviceInstance(), write.objectIdentifier,
                                                        Property::kUpdateTime);
            }
            return true;
        }
        default:
            return std::nullopt;
    }
}

// Writes one of the user's three reference lists as a whole. The complete list is checked before
// the user's state is fetched or made, so a refused list neither changes the lists nor creates a
// state. An empty list passes both checks and reaches SetProperty.
std::optional<bool> BACnetAccessControlObjects::SetUserList(BACnetDBDevice& device, std::uint32_t instance,
                                                            std::uint32_t propertyIdentifier,
                                                            const BACnetAbstractSyntaxType* value,
                                                            BACnetStackErrorContainer* errorContainer) {
    if (propertyIdentifier != Property::kMembers && propertyIdentifier != Property::kMemberOf &&
        propertyIdentifier != Property::kCredentials) {
        return std::nullopt;
    }
    const std::size_t count = value->GetNumberOfObjects();
    // The first pass looks only at the form of each element. It has to finish before the second
    // starts, which relies on it for its static_cast.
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
    // As a separate pass, this lets a malformed element win over a wrong reference wherever they
    // stand. If element 0 of Members names an Access Credential and element 1 is no reference at
    // all, the write is refused with invalid-data-type, not value-out-of-range.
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
    BACnetStackAccessUser* user = GetOrCreateUser(device, instance);
    // Recorded as an abort, not as an error, and answered with false so that the write does not
    // fall through to the database.
    if (user == nullptr) {
        if (errorContainer != nullptr) {
            errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        }
        return false;
    }
    return Answer(user->SetProperty(propertyIdentifier, value, errorContainer), errorContainer);
}

// Applies an adjustment to the zone's count and records the error itself when it fails. It does
// not report the changed properties; WriteProperty does that by comparing the zone before and
// after.
bool BACnetAccessControlObjects::WriteZoneAdjustValue(BACnetDBDevice& device, std::uint32_t instance,
                                                      std::int32_t adjustValue, BACnetStackCallbackTable* callbacks,
                                                      BACnetStackErrorContainer* errorContainer) {
    BACnetStackAccessZone* zone = GetZone(device, instance);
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
    // Out_Of_Service is read through the device's property access with the host's callbacks,
    // because the zone's state needs it passed in. When it cannot be read the zone counts as in
    // service; the assignment in the failure branch holds even if the failed call has written to
    // the variable.
    bool outOfService = false;
    if (!device.PropertyAccess().GetPropertyBool(
            callbacks, &device, BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAccessZone, instance),
            Property::kOutOfService, &outOfService)) {
        outOfService = false;
    }
    // The zone decides whether the adjustment fits its count. False means that the result would
    // leave the range, which the writer sees as value-out-of-range.
    if (!zone->SetAdjustValue(adjustValue, outOfService)) {
        BACNET_LOG_ERROR("accessZone %u adjustValue=[%d] takes occupancyCount=[%u] out of range", instance, adjustValue,
                         zone->GetOccupancyCount());
        return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
    }
    return true;
}

// Sets the count without an adjustment. False means only that the zone has no state; the caller
// has to turn that into an error and to report the change, as WriteProperty does for both.
bool BACnetAccessControlObjects::SetZoneOccupancyCountDirect(BACnetDBDevice& device, std::uint32_t instance,
                                                             std::uint32_t occupancyCount) {
    BACnetStackAccessZone* zone = GetZone(device, instance);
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

// Looks at a credential again and decides when the next look is due. Each pass ends by either
// clearing the due time or setting a new one.
void BACnetAccessControlObjects::Step(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                      BACnetStackObjectState* state, const BACnetDeviceLoopPass& pass) const {
    // States of the other classes are left alone, their due time included.
    auto* credential = dynamic_cast<BACnetStackAccessCredential*>(state);
    if (credential == nullptr) {
        return;
    }
    // Fetched on each pass, not kept, since the times of a credential follow the offset and the
    // host may have changed it since the last look.
    const std::int32_t offset = device.GetUtcOffset(pass.callbacks);
    const auto now = static_cast<std::time_t>(pass.currentTime);
    // The credential gets the current time as local date and time, together with the offset, so
    // that the change it returns is a system time that can be compared with `now`.
    const std::optional<std::time_t> next = credential->EvaluateValidity(BACnetDateTime(now, offset), offset);
    if (!next.has_value()) {
        device.ClearObjectStateDue(objectIdentifier);
        return;
    }
    // With now at 1000000, a change at 1200000 is looked at again at 1113600, a day ahead of it. A
    // change at 1050000 is within the day, so the look comes at 1000060, a minute from now. A
    // change at 1000030 is nearer than that minute, and the outer minimum takes the change itself,
    // so that it is not passed by.
    const std::time_t look = std::min(*next, std::max(*next - kOffsetSpanSeconds, now + kOffsetLookSeconds));
    // A time before the epoch is raised to 0, since a negative one would turn into a huge unsigned
    // time and the credential would not come due.
    device.SetObjectStateDueAtSystemTime(objectIdentifier, static_cast<std::uint64_t>(std::max<std::time_t>(look, 0)));
}

}  // namespace ZyrBACnetStack
