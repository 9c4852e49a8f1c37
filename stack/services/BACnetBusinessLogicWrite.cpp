// BACnetBusinessLogic: writing the properties of local objects.

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetCallbackRefusal.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValueText.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetEnrollmentObjects.h"
#include "stack/events/BACnetStackEventEnrollmentObject.h"
#include "stack/objects/BACnetChannelObjects.h"
#include "stack/objects/BACnetLifeSafetyObjects.h"
#include "stack/objects/BACnetStackChannel.h"
#include "stack/objects/BACnetStackLifeSafetyObject.h"
#include "stack/objects/CommandedObjectState.h"
#include "stack/services/BACnetBusinessLogic.h"

#include <array>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

namespace Datatype = BACnetStackDatatype;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// Date and Time fields with a meaning of their own.
constexpr std::uint8_t kUnspecified = 255;
// In BACnet dates the months 13 and 14 stand for odd and even months. They match many dates, so
// IsDateInRange refuses them for a clock value.
constexpr std::uint8_t kOddMonths = 13;
constexpr std::uint8_t kEvenMonths = 14;
// Day 32 means the last day of the month and 34 the even days. IsDateInRange uses the two as the
// ends of one excluded span, so day 33, which lies between them, is refused as well.
constexpr std::uint8_t kLastDayOfMonth = 32;
constexpr std::uint8_t kEvenDays = 34;
// The two states of a binary object.
constexpr std::uint32_t kLastBinaryState = 1;

// The constant false result lets a caller record an error and leave in one statement, as in
// "return RecordError(...)". Both numbers are narrowed to 16 bits for the container, so only
// classes and codes up to 65535 survive unchanged.
bool RecordError(BACnetStackErrorContainer* errorContainer, std::uint32_t errorClass, std::uint32_t errorCode) {
    errorContainer->SetError(static_cast<std::uint16_t>(errorClass), static_cast<std::uint16_t>(errorCode));
    return false;
}

// Shorthand for the property error class, which covers most refusals of a write. Errors about the
// object or about a service parameter have to name their class through RecordError instead.
bool RecordPropertyError(BACnetStackErrorContainer* errorContainer, std::uint32_t errorCode) {
    return RecordError(errorContainer, BACnetErrorClass::kProperty, errorCode);
}

// The written value as the class a writer needs; null (logged at `site`)
// when it is missing, of another class or not valid.
template <typename Primitive>
const Primitive* WrittenElement(const BACnetObjectBase* value, BACnetLogSite site) {
    // A dynamic_cast of a null pointer gives null, so a missing value and one of the wrong class
    // end in the same branch without a separate test. The returned pointer refers to the caller's
    // object and is not owned by whoever receives it.
    const auto* element = dynamic_cast<const Primitive*>(value);
    if (element == nullptr || !element->IsValid()) {
        BACNET_LOG_ERROR_AT(site, "Value is not valid");
        return nullptr;
    }
    return element;
}

// The writers of single-field values: the value's class and the word of
// its datatype in the host's writer (SetPropertyBool) and in the name the
// writer logs under (UseCallbackSetPropertyBool).
#define BACNET_SCALAR_WRITERS(X)     \
    X(BACnetPrimitiveBOOL, Bool)     \
    X(BACnetPrimitiveUINT, UInt)     \
    X(BACnetPrimitiveINT, Int)       \
    X(BACnetPrimitiveREAL, Real)     \
    X(BACnetPrimitiveDOUBLE, Double) \
    X(BACnetPrimitiveENUM, Enum)

// The primary template holds null, which marks a class as having no scalar writer. Only the
// classes listed in BACNET_SCALAR_WRITERS get a real name, and the static_assert in
// UseCallbackSetPropertyScalar turns any other class into a compile error rather than a log line
// without a name.
template <typename Primitive>
constexpr const char* kScalarWriterName = nullptr;
// Each list entry becomes one specialization. For example, X(BACnetPrimitiveUINT, UInt) yields
// kScalarWriterName<BACnetPrimitiveUINT> with the text "UseCallbackSetPropertyUInt", because the
// preprocessor joins the literal with the stringized word.
#define BACNET_SCALAR_WRITER_NAME(Primitive, Word) \
    template <>                                    \
    constexpr const char* kScalarWriterName<Primitive> = "UseCallbackSetProperty" #Word;
// The same list is expanded again near the end of the namespace for the explicit instantiations,
// so BACNET_SCALAR_WRITERS has to stay defined until then. Adding a scalar type to the list
// supplies both its log name and its instantiation.
BACNET_SCALAR_WRITERS(BACNET_SCALAR_WRITER_NAME)
#undef BACNET_SCALAR_WRITER_NAME

// Properties of the object types whose inputs are written only while the
// object is out of service.
bool IsWritableWhileOutOfService(std::uint16_t objectType, std::uint32_t property) {
    // This is a numeric range test, so it relies on the value object types being numbered without
    // gaps from Bitstring Value to Time Value. An object type whose number falls inside the range
    // gets this rule without appearing in the switch below.
    if (objectType >= ObjectType::kBitstringValue && objectType <= ObjectType::kTimeValue) {
        return property == Property::kPresentValue || property == Property::kReliability;
    }
    switch (objectType) {
        case ObjectType::kAnalogInput:
        case ObjectType::kAnalogValue:
        case ObjectType::kBinaryInput:
        case ObjectType::kBinaryValue:
        case ObjectType::kLoop:
        case ObjectType::kMultiStateInput:
        case ObjectType::kSchedule:
        case ObjectType::kMultiStateValue:
        case ObjectType::kPulseConverter:
        case ObjectType::kTimer:
        case ObjectType::kCredentialDataInput:
            return property == Property::kPresentValue || property == Property::kReliability;
        // Life-safety objects take their simulated input through Tracking_Value, so Present_Value
        // is not in this rule. A write to Present_Value of a point or zone whose profile is not
        // writable is therefore refused even when the object is out of service.
        case ObjectType::kLifeSafetyPoint:
        case ObjectType::kLifeSafetyZone:
            return property == Property::kTrackingValue || property == Property::kReliability;
        case ObjectType::kAccumulator: return property == Property::kPresentValue || property == Property::kPulseRate;
        case ObjectType::kAccessDoor:
            return property == Property::kDoorAlarmState || property == Property::kDoorStatus ||
                   property == Property::kLockStatus;
        case ObjectType::kAccessZone: return property == Property::kReliability || property == Property::kOccupancyCount;
        // An object type without a rule has no property that going out of service opens up.
        // CheckWritability then refuses the write without reading Out_Of_Service at all.
        default: return false;
    }
}

// The arrays that may change length when the host takes them whole.
bool IsResizableArray(std::uint16_t objectType, std::uint32_t property) {
    // A whole-array write whose length differs from the host's is refused with an invalid array
    // size unless the property is listed here. Group_Members depends on the object type as well,
    // because only a Global Group's array may be resized. Writes of an unchanged length do not
    // consult this function.
    switch (property) {
        case Property::kActionText:
        case Property::kStateText:
        case Property::kSubordinateAnnotations:
        case Property::kSubordinateList:
        case Property::kGroupMemberNames: return true;
        case Property::kGroupMembers: return objectType == ObjectType::kGlobalGroup;
        default: return false;
    }
}

// Tells whether the host registered the callback that SetArrayElementUsingCallbacks would call for
// this datatype. SetPrimitiveArrayUsingCallbacks asks before it changes the array's length, so
// that an array is not resized when no element could be written afterwards. The cases here must
// match the cases of that switch: a type present in only one of them would either block a possible
// write or allow a resize that cannot be filled.
bool HasElementWriter(const BACnetStackCallbackTable& callbacks, std::uint8_t datatype) {
    switch (datatype) {
        case Datatype::kNull: return callbacks.CallbackSetPropertyNull != nullptr;
        case Datatype::kBoolean: return callbacks.CallbackSetPropertyBool != nullptr;
        case Datatype::kUnsignedInteger: return callbacks.CallbackSetPropertyUInt != nullptr;
        case Datatype::kSignedInteger: return callbacks.CallbackSetPropertyInt != nullptr;
        case Datatype::kReal: return callbacks.CallbackSetPropertyReal != nullptr;
        case Datatype::kDouble: return callbacks.CallbackSetPropertyDouble != nullptr;
        case Datatype::kOctetString: return callbacks.CallbackSetPropertyOctetString != nullptr;
        case Datatype::kCharacterString: return callbacks.CallbackSetPropertyCharString != nullptr;
        case Datatype::kBitString: return callbacks.CallbackSetPropertyBitString != nullptr;
        case Datatype::kEnumerated: return callbacks.CallbackSetPropertyEnum != nullptr;
        case Datatype::kDate: return callbacks.CallbackSetPropertyDate != nullptr;
        case Datatype::kTime: return callbacks.CallbackSetPropertyTime != nullptr;
        default: return false;
    }
}

// Accepts only a date that a clock can be set to: year, month, day and weekday must all be given,
// and patterns are refused. For example, month 13 fails, and so does a date whose weekday is 255
// even when its other fields are complete.
bool IsDateInRange(const BACnetPrimitiveDATE& date) {
    const std::uint8_t month = date.GetMonth();
    const std::uint8_t day = date.GetDay();
    return date.GetYear() != kUnspecified && month != kUnspecified && month != kOddMonths && month != kEvenMonths &&
           (day < kLastDayOfMonth || day > kEvenDays) && day != kUnspecified && date.GetWeekday() != kUnspecified;
}

// One field of 255 is enough to refuse the time. For example, 10:30:00 with unspecified hundredths
// is refused, although it would be usable as a pattern.
bool IsTimeSpecified(const BACnetPrimitiveTIME& time) {
    return time.GetHour() != kUnspecified && time.GetMinute() != kUnspecified && time.GetSecond() != kUnspecified &&
           time.GetHundredths() != kUnspecified;
}

// A Value_Source write the profile does not make writable: the state of a
// Life Safety Point or Zone changes it for the last writer of its Mode; the
// state of a Lighting Output, Binary Lighting Output or Access Door changes the
// Value_Source of the command at `priority` (16 for none) for the writer
// that commanded it; everything else is refused with write-access-denied.
bool WriteValueSourceToState(BACnetDBDevice& device, std::uint32_t objectIdentifier, std::uint8_t priority,
                             const BACnetAbstractSyntaxType& value, BACnetStackErrorContainer* errorContainer,
                             const BACnetValueSource* writeSource) {
    // Without a write source there is nobody to compare with the last writer or commander, so
    // ownership cannot be established and the write is refused before the value is looked at.
    if (writeSource == nullptr) {
        BACNET_LOG_ERROR_IN("SetProperty", "Value_Source written without a write source, write access denied");
        return RecordPropertyError(errorContainer, BACnetErrorCode::kWriteAccessDenied);
    }
    // The lookup by datatype and the cast both have to succeed. A value that holds something else
    // is reported as an invalid datatype, not as denied access, so the client can tell a malformed
    // write from a forbidden one.
    const auto* newSource =
        dynamic_cast<const BACnetValueSource*>(value.GetObjectByDatatype(Datatype::kValueSource, 0));
    if (newSource == nullptr) {
        BACNET_LOG_ERROR_IN("SetProperty", "Value_Source written without a BACnetValueSource");
        return RecordPropertyError(errorContainer, BACnetErrorCode::kInvalidDataType);
    }
    // A life-safety object's Value_Source is changed by the last writer of
    // its Mode.
    if (BACnetStackLifeSafetyObject* lifeSafety = BACnetLifeSafetyObjects::GetPointOrZone(device, objectIdentifier)) {
        // The object compares the sender of this write, writeSource, with the source it recorded,
        // and newSource is what gets stored. The two arguments have the same type, so swapping
        // them would compile and would test the wrong one.
        if (!lifeSafety->SetValueSource(*writeSource, *newSource)) {
            BACNET_LOG_ERROR_IN("SetProperty", "Value_Source written by another source than the last Mode writer, "
                                               "write access denied");
            return RecordPropertyError(errorContainer, BACnetErrorCode::kWriteAccessDenied);
        }
        return true;
    }
    // A write that carries no priority arrives as 0 and is taken as the lowest one, 16. A write
    // with priority 8 addresses the command at 8, while a write with 0 addresses the command at
    // 16.
    const std::uint8_t commandPriority = priority == 0 ? BACnetBusinessLogic::kPriorityCount : priority;
    bool written = false;
    // The lambda takes auto& because the state class differs between the commanded object types.
    // Its result leaves through the captured flag, since the visitor's own return value answers
    // another question: whether the object has such a state. That keeps "no Value_Source here"
    // apart from "another source owns the command", which are logged differently although both are
    // answered with write-access-denied.
    const bool hasState = VisitCommandedObjectState(device, objectIdentifier, [&](auto& state) {
        written = state.WriteValueSource(commandPriority, *writeSource, *newSource);
    });
    if (!hasState) {
        BACNET_LOG_ERROR_IN("SetProperty", "Object has no Value_Source to set, write access denied");
        return RecordPropertyError(errorContainer, BACnetErrorCode::kWriteAccessDenied);
    }
    if (!written) {
        BACNET_LOG_ERROR_IN("SetProperty",
                            "Value_Source written by another source than the command's, write access "
                            "denied");
        return RecordPropertyError(errorContainer, BACnetErrorCode::kWriteAccessDenied);
    }
    return true;
}

}  // namespace

// The write passes a chain of checks and the first failure decides which error the client sees, so
// moving a check changes the reported error. The value is then offered in turn to the stack's
// generated properties, the data link of a Network Port, the host's callbacks and the stored
// values. The first taker ends the write. A taker that returns false with an error recorded has
// refused the value and also ends it, while false without an error means that the property is not
// its own and the next one is tried.
bool BACnetBusinessLogic::SetProperty(BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t objectInstance,
                                      std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                      std::uint8_t priority, BACnetAbstractSyntaxType* value,
                                      BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                                      bool initialValue, BACnetValueSource* writeSource, BACnetDataLink* dataLink) {
    // This is tested apart from the other arguments because their absence is reported through the
    // container. Without one, a log line and the false result are all that can be given.
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("Error container does not exist");
        return false;
    }
    // An error left from an earlier call would be mistaken for a refusal by the IsSet tests
    // further down and would stop the search for a taker, so the container has to start empty.
    errorContainer->Clear();
    // The conditions are tested from left to right, so value is not dereferenced when it is null.
    // Only the first missing argument is logged, and the request ends as an abort because the
    // cause lies in the call and not in the property.
    const char* missing = device == nullptr                       ? "Device does not exist"
                          : callbacks == nullptr                  ? "Callback interface does not exist"
                          : value == nullptr || !value->IsValid() ? "Abstract syntax type to store the value does not exist"
                                                                  : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    // Type and instance are packed into one number here, and the helpers below take that form.
    // Those that need the parts again unpack them with BACnetObjectIdentifier.
    const std::uint32_t objectIdentifier = BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance);
    BACnetDBPropertyProfile profile;
    if (!ValidateObjectAndProperty(device, objectIdentifier, propertyIdentifier, profile, errorContainer)) {
        return false;
    }
    // Only the use of an index on a property that is not an array is refused here. Whether the
    // index lies within the array is left to whichever part takes the value; StoreValue, for one,
    // checks it against the stored length.
    if (useArrayIndex && !profile.IsArray()) {
        BACNET_LOG_FYI("Property is not an array");
        return RecordPropertyError(errorContainer, BACnetErrorCode::kPropertyIsNotAnArray);
    }
    // This has to come before the general writability check. A Value_Source that the profile does
    // not make writable would be refused there, although the source that issued the command may
    // still change it. Setting an initial value skips this path and goes on like any other
    // property.
    if (!initialValue && !profile.IsWritable() && propertyIdentifier == Property::kValueSource) {
        return WriteValueSourceToState(*device, objectIdentifier, priority, *value, errorContainer, writeSource);
    }
    // CheckUniqueIdentity sets this when the object already has the name or identifier being
    // written. Its true result alone only means that the write may go on.
    bool done = false;
    // A commandable property is written through its priority array, in
    // service or out of it.
    const bool commandable = IsPropertyCommandable(device, objectIdentifier, propertyIdentifier);
    // Writability can come from three places: the profile, a commandable property, or the object
    // being out of service. Initial values bypass all three, since they set up properties that
    // clients may not write. They do not bypass the datatype, identity, priority and value checks
    // that follow.
    if (!initialValue && !profile.IsWritable() && !commandable &&
        !CheckWritability(device, objectIdentifier, propertyIdentifier, callbacks, errorContainer)) {
        return false;
    }
    // The datatype is checked first, so that CheckUniqueIdentity finds the character string or
    // object identifier it looks for. The short circuit also keeps a second failure from replacing
    // the error already recorded.
    if (!CheckDatatype(device, objectIdentifier, propertyIdentifier, useArrayIndex, arrayIndex, profile, value,
                       errorContainer) ||
        !CheckUniqueIdentity(device, objectIdentifier, propertyIdentifier, value, callbacks, errorContainer, &done)) {
        return false;
    }
    // Writing an object's own name or identifier back to it succeeds without reaching the host.
    // Database_Revision therefore stays as it is for a write that changes nothing.
    if (done) {
        return true;
    }
    // A commandable property needs a real slot in the priority array, so 0 and 17 are both refused
    // here. Other properties have no such slot, and their priority is passed on unchecked.
    if (commandable && (priority < 1 || priority > kPriorityCount)) {
        BACNET_LOG_FYI(
            "Invalid priority value[%u] for a commandable property. Must be between 1 and 16 "
            "inclusively",
            unsigned{priority});
        return RecordError(errorContainer, BACnetErrorClass::kServices, BACnetErrorCode::kParameterOutOfRange);
    }
    // Slot 6 is reserved in BACnet for the minimum on and off time logic. A command from outside
    // placed there would be mixed up with the stack's own hold, so 5 and 7 are accepted but 6 is
    // not. A relinquish with NULL at priority 6 is refused as well.
    if (commandable && priority == kMinimumOnOffPriority) {
        BACNET_LOG_FYI("Priority 6 is kept for minimum on and off times, write access denied");
        return RecordPropertyError(errorContainer, BACnetErrorCode::kWriteAccessDenied);
    }
    if (!ValidatePropertyValue(device, objectIdentifier, propertyIdentifier, value, callbacks, errorContainer)) {
        BACNET_LOG_ERROR("Invalid value being set");
        return false;
    }
    // The generated properties come first, because these values belong to the stack itself and the
    // host should not be asked about them. The write source is handed along only here; the host
    // callbacks further down do not receive it.
    if (device->SetGeneratedPropertyValue(objectType, objectInstance, propertyIdentifier, useArrayIndex, arrayIndex,
                                          priority, value, callbacks, errorContainer, writeSource)) {
        return true;
    }
    // The same test follows the data link step. Without it, a value refused by the part that owns
    // the property would be offered to the next one and could be accepted there.
    if (errorContainer->IsSet()) {
        return false;
    }
    // Only a Network Port has a data link to look up, and the object type test in front keeps the
    // lookup from running for other objects. The data link is found from the port's instance, with
    // the caller's dataLink passed along.
    if (objectType == ObjectType::kNetworkPort &&
        SetGeneratedBBMDPropertyValueToDataLink(FindNetworkPortDataLink(device, objectInstance, dataLink),
                                                objectIdentifier, propertyIdentifier, errorContainer, value)) {
        return true;
    }
    if (errorContainer->IsSet()) {
        return false;
    }
    // The code starts as success so that a callback step that fails without giving a reason can be
    // told from one that names an error. RecordCallbackRefusal judges the code below, and only
    // when it reports no refusal does the value go on to StoreValue.
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    if (SetValueUsingCallbacks(device->GetDeviceInstance(), objectIdentifier, propertyIdentifier, useArrayIndex,
                               arrayIndex, priority, profile, value, callbacks, &errorCode)) {
        // BACnet clients use Database_Revision to notice that their list of objects is out of
        // date, and a renamed object changes that list. The revision moves only after the host has
        // accepted the new name.
        if (propertyIdentifier == Property::kObjectName) {
            device->IncrementDatabaseRevision();
        }
        // A certificate File the host resized is a pending change of the
        // BACnet/SC ports that name it; the write itself stands either way.
        if (objectType == ObjectType::kFile && propertyIdentifier == Property::kFileSize) {
            device->MarkSCNetworkPortsChangesPendingForFile(objectInstance);
        }
        // A channel's value is then exchanged with the host in the datatype
        // last written to it.
        if (BACnetStackChannel* channel =
                objectType == ObjectType::kChannel && propertyIdentifier == Property::kPresentValue
                    ? BACnetChannelObjects::GetChannel(*device, objectInstance)
                    : nullptr;
            channel != nullptr && value->GetDatatypeAtOffset(0) != Datatype::kNull &&
            value->GetDatatypeAtOffset(0) < Datatype::kPrimitiveCount) {
            // NULL relinquishes a command and says nothing about the type of the channel's value,
            // so the condition above leaves the recorded datatype alone in that case. A
            // constructed type is left out as well, since only numbers below kPrimitiveCount are
            // recorded. For example, a REAL followed by a NULL leaves the channel exchanging REAL
            // values.
            channel->SetValueDatatype(value->GetDatatypeAtOffset(0));
        }
        return true;
    }
    if (RecordCallbackRefusal(errorContainer, errorCode)) {
        return false;
    }
    // The stored values are the last resort, reached when no other part took the property and none
    // recorded an error. StoreValue records its own error on each failure, so its result can be
    // returned as it is.
    return StoreValue(device, objectIdentifier, propertyIdentifier, useArrayIndex, arrayIndex, *value, callbacks,
                      errorContainer);
}

bool BACnetBusinessLogic::CheckWritability(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                           std::uint32_t propertyIdentifier, BACnetStackCallbackTable* callbacks,
                                           BACnetStackErrorContainer* errorContainer) {
    // Called only for a property that neither the profile nor the priority array makes writable.
    // The steps run from cheap to costly: the table of types first, then the read of
    // Out_Of_Service, which is needed only for properties that the state can open up.
    const std::uint16_t objectType = BACnetObjectIdentifier(objectIdentifier).GetObjectType();
    if (!IsWritableWhileOutOfService(objectType, propertyIdentifier)) {
        BACNET_LOG_FYI_IN("SetProperty", "Property is not writable");
        return RecordPropertyError(errorContainer, BACnetErrorCode::kWriteAccessDenied);
    }
    bool outOfService = false;
    // If the state cannot be read the write is refused. Taking an unknown state as out of service
    // would let a client overwrite a live input.
    if (!GetPropertyBool(callbacks, device, objectIdentifier, Property::kOutOfService, &outOfService)) {
        BACNET_LOG_ERROR_IN("SetProperty", "Could not get out of service property, write access denied");
        return RecordPropertyError(errorContainer, BACnetErrorCode::kWriteAccessDenied);
    }
    if (!outOfService) {
        BACNET_LOG_FYI_IN("SetProperty", "Object is not out of service, write access denied");
        return RecordPropertyError(errorContainer, BACnetErrorCode::kWriteAccessDenied);
    }
    return true;
}

bool BACnetBusinessLogic::CheckDatatype(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                        std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                        const BACnetDBPropertyProfile& profile,
                                        const BACnetAbstractSyntaxType* value,
                                        BACnetStackErrorContainer* errorContainer) {
    // The datatype of the first element stands for the whole value in the comparisons below, also
    // when the value is a list or an array.
    const std::uint8_t first = value->GetDatatypeAtOffset(0);
    // Index 0 of an array written with an Unsigned sets its length.
    if (useArrayIndex && arrayIndex == 0 && profile.IsArray() && first == Datatype::kUnsignedInteger) {
        return true;
    }
    const std::uint8_t datatype = profile.GetDatatype();
    const std::size_t count = value->GetNumberOfObjects();
    // Several values are accepted only where the property can hold them: in a list, in an array,
    // or in one of the three open datatypes whose content is not one fixed element. Two REALs
    // written to a plain Present_Value stop here, before the datatype comparison, which looks only
    // at the first and would let them pass.
    if (count > 1 && !profile.IsList() && !profile.IsArray() && datatype != Datatype::kAnyValue &&
        datatype != Datatype::kUnknownApdu && datatype != Datatype::kProprietary) {
        BACNET_LOG_ERROR_IN("SetProperty", "Property is neither a list nor an array but the value holds [%zu] values",
                            count);
        return RecordPropertyError(errorContainer, BACnetErrorCode::kInvalidDataType);
    }
    // A value of any datatype, an empty list or array, and a value of the
    // property's own datatype pass; a BACnetBinaryLightingPV is ENUMERATED.
    if (datatype == Datatype::kAnyValue || count == 0 || first == datatype ||
        (datatype == Datatype::kBinaryLightingPV && first == Datatype::kEnumerated)) {
        return true;
    }
    // This point is reached only when the datatype does not match, so it settles the exceptions
    // for commanded properties. A REAL Present_Value at priority 8 may thus be written with NULL
    // to release slot 8, while an Unsigned written to it is refused.
    if (IsPropertyCommandable(device, objectIdentifier, propertyIdentifier)) {
        // NULL relinquishes a priority; a channel takes any primitive value.
        if (first == Datatype::kNull || (datatype == Datatype::kChannelValue && first < Datatype::kPrimitiveCount)) {
            return true;
        }
        BACNET_LOG_FYI_IN("SetProperty", "Invalid commandable property datatype=[%u]", unsigned{first});
        return RecordPropertyError(errorContainer, BACnetErrorCode::kInvalidDataType);
    }
    // NULL is no value of a property that is not commandable: it is refused
    // like any other datatype the property does not hold.
    BACNET_LOG_FYI_IN("SetProperty", "Invalid datatype=[%u]", unsigned{first});
    return RecordPropertyError(errorContainer, BACnetErrorCode::kInvalidDataType);
}

// Object names and identifiers must be unique within a device, so both are looked up before
// anything is written. A free value returns true with done untouched, and the write goes on. A
// value held by this same object sets done and ends the write as a success. A value held by
// another object is an error. Other properties pass straight through.
bool BACnetBusinessLogic::CheckUniqueIdentity(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                              std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                              BACnetStackCallbackTable* callbacks,
                                              BACnetStackErrorContainer* errorContainer, bool* done) {
    if (propertyIdentifier == Property::kObjectName) {
        const auto* name = dynamic_cast<const BACnetPrimitiveCharSTRING*>(
            value->GetObjectByDatatype(Datatype::kCharacterString, 0));
        if (name == nullptr) {
            BACNET_LOG_ERROR_IN("SetProperty", "Attempting to write to objectName but propertyValue does not exist");
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
            return false;
        }
        // An empty name is refused before the lookup, because an object has to be addressable by
        // its name.
        if (name->GetLength() == 0) {
            BACNET_LOG_FYI_IN("SetProperty", "Error - attempting to write a blank objectName");
            return RecordPropertyError(errorContainer, BACnetErrorCode::kValueOutOfRange);
        }
        const std::optional<std::uint32_t> named = GetObjectByName(device, callbacks, name->GetValue());
        if (named.has_value()) {
            // Without this comparison an object would collide with itself, and writing its current
            // name back would be refused as a duplicate.
            if (*named == objectIdentifier) {
                *done = true;
                return true;
            }
            // The name comes from the request and may hold control characters or be very long, so
            // it is escaped and cut to kLoggedNameOctets for the log.
            BACNET_LOG_FYI_IN("SetProperty", "Object with name=[%s] already exists",
                              EscapeForLog(name->GetValue(), kLoggedNameOctets).c_str());
            return RecordPropertyError(errorContainer, BACnetErrorCode::kDuplicateName);
        }
    }
    if (propertyIdentifier == Property::kObjectIdentifier) {
        const auto* identifier = dynamic_cast<const BACnetPrimitiveObjectIdentifier*>(
            value->GetObjectByDatatype(Datatype::kObjectIdentifier, 0));
        if (identifier == nullptr) {
            BACNET_LOG_ERROR_IN("SetProperty",
                                "Attempting to write to objectIdentifier but propertyValue does not exist");
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
            return false;
        }
        // The written type and instance are packed the same way as objectIdentifier, so that the
        // two can be compared as plain numbers.
        const std::uint32_t written =
            BACnetDBDevice::MakeObjectIdentifier(identifier->GetObjectType(), identifier->GetObjectInstance());
        if (device->ObjectExists(written)) {
            if (written == objectIdentifier) {
                *done = true;
                return true;
            }
            BACNET_LOG_FYI_IN("SetProperty", "Object of type=[%s] and instance=[%u] already exists",
                              BACnetLogName::ObjectType(identifier->GetObjectType()).Text(),
                              identifier->GetObjectInstance());
            return RecordPropertyError(errorContainer, BACnetErrorCode::kDuplicateObjectId);
        }
    }
    return true;
}

// Builds the complete new value first, swaps it in, and then reads the property back to see
// whether the stored value is what a reader gets. If it is not, the earlier value is put back and
// the write is refused, so a failed write leaves the stored values as they were. This keeps a
// client from being told that a write succeeded when later reads would still show something else.
bool BACnetBusinessLogic::StoreValue(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                     std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                     const BACnetAbstractSyntaxType& value, BACnetStackCallbackTable* callbacks,
                                     BACnetStackErrorContainer* errorContainer) {
    std::unique_ptr<BACnetAbstractSyntaxType> kept;
    // Without an index the whole value is replaced by a copy, since the request's value stays with
    // the caller. The allocation does not throw, and a failed one is caught as null further down.
    if (!useArrayIndex) {
        kept.reset(new (std::nothrow) BACnetAbstractSyntaxType(value));
    } else {
        // One element of a stored array is replaced; the array keeps its
        // length, since only the host resizes arrays.
        const BACnetAbstractSyntaxType* stored = device->GetStoredDBValue(objectIdentifier, propertyIdentifier);
        const BACnetObjectBase* element = value.GetObjectAtOffset(0);
        // The index counts from 1, so for a stored array of 4 elements 1 to 4 are accepted, while
        // 0 and 5 are refused. Index 0 would set the length, which this path does not do. An array
        // that has not been stored yet cannot be written element by element either, because its
        // other elements are unknown.
        if (stored == nullptr || element == nullptr || arrayIndex == 0 ||
            arrayIndex > stored->GetNumberOfObjects()) {
            BACNET_LOG_ERROR_IN("SetProperty",
                                "No stored array element [%u] to write, write access denied", arrayIndex);
            return RecordPropertyError(errorContainer, BACnetErrorCode::kWriteAccessDenied);
        }
        kept.reset(new (std::nothrow) BACnetAbstractSyntaxType());
        // The new array is a full copy in which one element is exchanged; the stored one is left
        // alone until the copy is complete. Offsets count from 0 and arrayIndex from 1, so writing
        // index 2 of 3 elements takes offsets 0 and 2 from the stored array and offset 1 from the
        // request. The null test in the condition ends the loop after a failed insertion.
        for (std::size_t index = 0; kept != nullptr && index < stored->GetNumberOfObjects(); ++index) {
            const BACnetObjectBase* source = index + 1 == arrayIndex ? element : stored->GetObjectAtOffset(index);
            // The elements are cloned because the new container takes ownership of what it is
            // given, while both sources keep their own objects. Dropping the whole copy on a
            // failure keeps a shortened array from being stored.
            if (!kept->InsertObjectAndTakeOwnership(source->Clone())) {
                kept.reset();
            }
        }
    }
    if (kept == nullptr || !kept->IsValid()) {
        BACNET_LOG_ERROR_IN("SetProperty", "Failed to keep the value in the stack's stored values");
        return RecordPropertyError(errorContainer, BACnetErrorCode::kWriteAccessDenied);
    }
    // The stored value stands only where a read answers it: a property that
    // the host or the stack's own values answer is not written by storing.
    std::unique_ptr<BACnetAbstractSyntaxType> previous =
        device->TakeStoredDBValue(objectIdentifier, propertyIdentifier);
    // The raw pointer is taken before release() empties kept, so that the comparison below can
    // still reach the value. The device owns it from then on, and the pointer is used only if the
    // device reports that it kept the value.
    const BACnetAbstractSyntaxType* stored = kept.get();
    const bool keptValue =
        device->SetStoredDBValueAndTakeOwnership(objectIdentifier, propertyIdentifier, kept.release());
    // The order of the two conditions matters: the pointer may be followed only after the value
    // was kept, and the read makes sense only once the value is in place.
    if (keptValue && ReadsBack(device, objectIdentifier, propertyIdentifier, *stored, callbacks)) {
        return true;
    }
    // The new value has to leave before the old one returns. If nothing was stored before, the
    // property simply ends up without a stored value again.
    device->TakeStoredDBValue(objectIdentifier, propertyIdentifier);
    if (previous != nullptr) {
        device->SetStoredDBValueAndTakeOwnership(objectIdentifier, propertyIdentifier, previous.release());
    }
    BACNET_LOG_ERROR_IN("SetProperty", keptValue ? "A read answers the property from elsewhere than the stored "
                                                   "values, write access denied"
                                                 : "Failed to keep the value in the stack's stored values");
    return RecordPropertyError(errorContainer, BACnetErrorCode::kWriteAccessDenied);
}

// Reads the whole property the way a client's read would and compares it with the stored value.
// The read gets its own error container, so that its failure does not appear as the error of the
// write; StoreValue chooses that one. The entire array is compared even when only one element was
// written, because StoreValue keeps arrays as a whole.
bool BACnetBusinessLogic::ReadsBack(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                    std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType& stored,
                                    BACnetStackCallbackTable* callbacks) {
    const BACnetObjectIdentifier object(objectIdentifier);
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType read;
    return GetProperty(device, object.GetObjectType(), object.GetObjectInstance(), propertyIdentifier, false, 0,
                       callbacks, &error, &read, nullptr) &&
           !error.IsSet() && read.IsEqual(&stored);
}

// Checks from the outside in, so that the client learns the most basic problem: an unknown object
// first, then an unknown property. On success the profile is filled in, and SetProperty relies on
// it for the later decisions about arrays, lists, datatypes and writability.
bool BACnetBusinessLogic::ValidateObjectAndProperty(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                                    std::uint32_t propertyIdentifier, BACnetDBPropertyProfile& profile,
                                                    BACnetStackErrorContainer* errorContainer) {
    if (device == nullptr || errorContainer == nullptr) {
        BACNET_LOG_ERROR("Device or error container does not exist");
        if (errorContainer != nullptr) {
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        }
        return false;
    }
    if (!device->ObjectExists(objectIdentifier)) {
        BACNET_LOG_FYI("Object does not exist");
        return RecordError(errorContainer, BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
    }
    if (!device->IsPropertyEnabled(objectIdentifier, propertyIdentifier)) {
        BACNET_LOG_FYI("Property does not exist");
        return RecordPropertyError(errorContainer, BACnetErrorCode::kUnknownProperty);
    }
    // An enabled property is expected to have a profile, so a failure here points to an
    // inconsistency in the database and not to a bad request. It ends as an abort for that reason.
    if (!device->GetPropertyProfile(objectIdentifier, propertyIdentifier, profile)) {
        BACNET_LOG_ERROR("PANIC - should not be possible to error here");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    return true;
}

// Checks the range of values whose datatype has already been accepted. Each block tests the
// datatype again, because CheckDatatype also lets through values such as a NULL that relinquishes
// a command, and those have no range to check. Properties without a block here pass, which leaves
// their ranges to whichever part takes the value.
bool BACnetBusinessLogic::ValidatePropertyValue(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                                std::uint32_t propertyIdentifier,
                                                const BACnetAbstractSyntaxType* value,
                                                BACnetStackCallbackTable* callbacks,
                                                BACnetStackErrorContainer* errorContainer) {
    if (errorContainer == nullptr || value == nullptr || !value->IsValid()) {
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    const std::uint16_t objectType = object.GetObjectType();
    const std::uint8_t datatype = value->GetDatatypeAtOffset(0);
    const BACnetObjectBase* first = value->GetObjectAtOffset(0);
    const bool binary = objectType == ObjectType::kBinaryInput || objectType == ObjectType::kBinaryOutput ||
                        objectType == ObjectType::kBinaryValue;
    // BACnet writes binary states as ENUMERATED, which could carry any number. Only 0 and 1 name a
    // state of Polarity or Present_Value, so 2 is refused as out of range. A NULL written to a
    // Binary Output skips this block and remains a relinquish.
    if (binary && datatype == Datatype::kEnumerated &&
        (propertyIdentifier == Property::kPolarity || propertyIdentifier == Property::kPresentValue)) {
        const auto* state = dynamic_cast<const BACnetPrimitiveENUM*>(first);
        if (state == nullptr || !state->IsValid()) {
            return RecordPropertyError(errorContainer, BACnetErrorCode::kInvalidDataType);
        }
        if (state->GetValue() > kLastBinaryState) {
            BACNET_LOG_FYI("Binary value [%u] is neither 0 nor 1", state->GetValue());
            return RecordPropertyError(errorContainer, BACnetErrorCode::kValueOutOfRange);
        }
    }
    // The device's clock needs one definite day, whereas date patterns are legal in other
    // properties. That is why the check is tied to Local_Date and not applied to the Date datatype
    // in general.
    if (objectType == ObjectType::kDevice && propertyIdentifier == Property::kLocalDate &&
        datatype == Datatype::kDate) {
        const auto* date = dynamic_cast<const BACnetPrimitiveDATE*>(first);
        if (date == nullptr || !IsDateInRange(*date)) {
            BACNET_LOG_FYI("Local_Date must be a specific date");
            return RecordPropertyError(errorContainer, BACnetErrorCode::kValueOutOfRange);
        }
    }
    if (objectType == ObjectType::kDevice && propertyIdentifier == Property::kLocalTime &&
        datatype == Datatype::kTime) {
        const auto* time = dynamic_cast<const BACnetPrimitiveTIME*>(first);
        if (time == nullptr || !IsTimeSpecified(*time)) {
            BACNET_LOG_FYI("Local_Time must be a specific time");
            return RecordPropertyError(errorContainer, BACnetErrorCode::kValueOutOfRange);
        }
    }
    const bool multiState = objectType == ObjectType::kMultiStateInput ||
                            objectType == ObjectType::kMultiStateOutput || objectType == ObjectType::kMultiStateValue;
    if (multiState && propertyIdentifier == Property::kPresentValue && datatype == Datatype::kUnsignedInteger) {
        BACnetAbstractSyntaxType states;
        // The upper limit is read through GetProperty, so it is the same number a client would
        // see, whether it comes from the host or from the stack. If the read fails the write fails
        // too, with the error container of the write having been handed to that read.
        if (!GetProperty(device, objectType, object.GetObjectInstance(), Property::kNumberOfStates, false, 0,
                         callbacks, errorContainer, &states, nullptr)) {
            return false;
        }
        // The number may have to be decoded first, and the result can then live in scratch. Both
        // scratch and states must therefore outlive the use of count below.
        BACnetAbstractSyntaxType scratch;
        const auto* count =
            dynamic_cast<const BACnetPrimitiveUINT*>(states.GetOrDecodePrimitiveByDatatype(Datatype::kUnsignedInteger,
                                                                                           &scratch));
        const auto* state = dynamic_cast<const BACnetPrimitiveUINT*>(first);
        // A missing number of states is reported as a value that is not initialized, because the
        // object's setup is incomplete and the written state may be perfectly good.
        if (count == nullptr) {
            return RecordPropertyError(errorContainer, BACnetErrorCode::kValueNotInitialized);
        }
        if (state == nullptr || !state->IsValid()) {
            return RecordPropertyError(errorContainer, BACnetErrorCode::kInvalidDataType);
        }
        // States count from 1. With Number_Of_States at 3 the values 1, 2 and 3 pass, while 0 and
        // 4 are refused.
        if (state->GetValue() == 0 || state->GetValue() > count->GetValue()) {
            BACNET_LOG_FYI("State [%u] is outside 1 to Number_Of_States [%u]", state->GetValue(), count->GetValue());
            return RecordPropertyError(errorContainer, BACnetErrorCode::kValueOutOfRange);
        }
    }
    return true;
}

// Puts an object in the pending queue when a write may have changed how its events or reliability
// are judged. SetProperty does not call this itself, so whoever performs the write has to do so
// afterwards. Only three properties matter; a write to any other returns at once.
void BACnetBusinessLogic::QueueReevaluationAfterWrite(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                                      std::uint32_t propertyIdentifier) {
    if (device == nullptr ||
        (propertyIdentifier != Property::kEventAlgorithmInhibit && propertyIdentifier != Property::kReliability &&
         propertyIdentifier != Property::kEventDetectionEnable)) {
        return;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    if (object.GetObjectType() == BACnetObjectType::kEventEnrollment) {
        // An Event Enrollment is judged with the object it watches.
        const BACnetStackEventEnrollmentObject* enrollment =
            BACnetEnrollmentObjects::GetEventEnrollment(*device, object.GetObjectInstance());
        // The reference may be unset, in which case there is no object to queue. For an Event
        // Enrollment only Event_Detection_Enable leads to an entry, and that entry names the
        // watched object and not the enrollment.
        if (propertyIdentifier == Property::kEventDetectionEnable && enrollment != nullptr &&
            enrollment->GetObjectPropertyReference().IsValid()) {
            const BACnetPrimitiveObjectIdentifier& watched =
                enrollment->GetObjectPropertyReference().GetObjectIdentifier();
            device->AddToPendingReliabilityQueue(
                BACnetDBDevice::MakeObjectIdentifier(watched.GetObjectType(), watched.GetObjectInstance()));
        }
        // Leaving here keeps the enrollment from reaching the general rule below, which would
        // queue it under its own identifier.
        return;
    }
    // An object with event reporting of its own is queued for each of the three properties. One
    // without it is queued only for Reliability, and only if some Event Enrollment watches it,
    // because inhibiting or enabling detection has no effect on an object that detects nothing
    // itself.
    if (device->GetAlarmAndEventObject(objectIdentifier) != nullptr ||
        (propertyIdentifier == Property::kReliability && IsWatchedByEventEnrollment(*device, objectIdentifier))) {
        device->AddToPendingReliabilityQueue(objectIdentifier);
    }
}

// Chooses the host callback that fits the property. A callback for the specific property goes
// first, then whole arrays are split into elements, then the two supported constructed types are
// handled, and finally the single primitives. A false result with errorCode left untouched means
// that no callback could take the value, and SetProperty may then try to store it.
bool BACnetBusinessLogic::SetValueUsingCallbacks(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                 std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                 std::uint32_t arrayIndex, std::uint8_t priority,
                                                 const BACnetDBPropertyProfile& profile,
                                                 const BACnetAbstractSyntaxType* value,
                                                 const BACnetStackCallbackTable* callbacks, std::uint32_t* errorCode) {
    const char* missing = callbacks == nullptr   ? "Callback interface does not exist"
                          : value == nullptr     ? "Abstract syntax type does not exist"
                          : errorCode == nullptr ? "ErrorCode does not exist"
                                                 : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    std::uint8_t datatype = profile.GetDatatype();
    const std::uint8_t first = value->GetDatatypeAtOffset(0);
    // The profile's datatype normally selects the callback, but here the written value has to. A
    // channel accepts various primitives, so its profile names no single callback. A NULL written
    // to a REAL Present_Value would otherwise be handed to the REAL writer, which would reject it,
    // and the priority could not be relinquished.
    if (datatype == Datatype::kChannelValue ||
        (propertyIdentifier == Property::kPresentValue && first == Datatype::kNull)) {
        datatype = first;
    }
    // An empty result means that no specific callback applies and the general path continues. A
    // contained false is a final answer from this step, so the generic callbacks are not tried
    // after it.
    if (const std::optional<bool> written = UseCallbackSetSpecificProperty(
            callbacks, deviceInstance, objectIdentifier, propertyIdentifier, useArrayIndex, arrayIndex, value, errorCode)) {
        return *written;
    }
    // Only a write of the entire array is split up. A write with an index is a single value and
    // continues below, where the index goes along to the callback.
    if (profile.IsArray() && !useArrayIndex) {
        return SetPrimitiveArrayUsingCallbacks(deviceInstance, objectIdentifier, propertyIdentifier, priority,
                                               datatype, value, callbacks, errorCode);
    }
    // The host takes one value per call: a list of several is not cut down
    // to its first element.
    if (profile.IsList() && value->GetNumberOfObjects() > 1) {
        // Setting the error code here matters: with the code still at success the refusal would
        // look like a property that the host does not handle. A list with one element does not
        // come here and goes through the single-value callbacks.
        BACNET_LOG_ERROR("A list of [%zu] elements cannot be written through the host's single-value callbacks",
                         value->GetNumberOfObjects());
        *errorCode = BACnetErrorCode::kWriteAccessDenied;
        return false;
    }
    if (datatype == Datatype::kDateTime) {
        return UseCallbackSetPropertyDateTime(callbacks, deviceInstance, objectIdentifier, propertyIdentifier,
                                              useArrayIndex, arrayIndex, priority,
                                              value->GetObjectByDatatype(datatype, 0), errorCode);
    }
    if (datatype == Datatype::kLightingCommand) {
        return UseCallbackSetPropertyLightingCommand(callbacks, deviceInstance, objectIdentifier, propertyIdentifier,
                                                     priority, value->GetObjectByDatatype(datatype, 0), errorCode);
    }
    // The primitive datatypes are numbered so that those with a callback, Null to Time, lie below
    // Object Identifier. The two constructed types with a writer were handled above and must stay
    // above this test, which would otherwise turn them away.
    if (datatype >= Datatype::kObjectIdentifier) {
        BACNET_LOG_ERROR("Unsupported datatype for callbacks");
        return false;
    }
    // Holds the primitive if it has to be decoded from its raw form. It is declared outside the
    // call because the returned pointer may refer to it and has to stay valid until the host's
    // callback returns.
    BACnetAbstractSyntaxType scratch;
    return SetArrayElementUsingCallbacks(callbacks, datatype, deviceInstance, objectIdentifier, propertyIdentifier,
                                         useArrayIndex, arrayIndex, priority,
                                         value->GetOrDecodePrimitiveByDatatype(datatype, &scratch), errorCode);
}

// Serves both single values and the elements of a whole-array write. It pairs each datatype with
// its callback; the writer it calls checks that the element really is of that class and that the
// callback is registered. callbacks itself is dereferenced without a test, so callers have to pass
// a table, as both callers in this code do after checking it.
bool BACnetBusinessLogic::SetArrayElementUsingCallbacks(const BACnetStackCallbackTable* callbacks,
                                                        std::uint8_t datatype, std::uint32_t deviceInstance,
                                                        std::uint32_t objectIdentifier,
                                                        std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                        std::uint32_t arrayIndex, std::uint8_t priority,
                                                        const BACnetObjectBase* element, std::uint32_t* errorCode) {
    const std::uint32_t device = deviceInstance;
    const std::uint32_t object = objectIdentifier;
    const std::uint32_t property = propertyIdentifier;
    switch (datatype) {
        case Datatype::kNull:
            return UseCallbackSetPropertyNull(callbacks->CallbackSetPropertyNull, device, object, property,
                                              useArrayIndex, arrayIndex, priority, element, errorCode);
        case Datatype::kBoolean:
            return UseCallbackSetPropertyScalar<BACnetPrimitiveBOOL>(callbacks->CallbackSetPropertyBool, device, object,
                                                                     property, useArrayIndex, arrayIndex, priority,
                                                                     element, errorCode);
        case Datatype::kUnsignedInteger:
            return UseCallbackSetPropertyScalar<BACnetPrimitiveUINT>(callbacks->CallbackSetPropertyUInt, device, object,
                                                                     property, useArrayIndex, arrayIndex, priority,
                                                                     element, errorCode);
        case Datatype::kSignedInteger:
            return UseCallbackSetPropertyScalar<BACnetPrimitiveINT>(callbacks->CallbackSetPropertyInt, device, object,
                                                                    property, useArrayIndex, arrayIndex, priority,
                                                                    element, errorCode);
        case Datatype::kReal:
            return UseCallbackSetPropertyScalar<BACnetPrimitiveREAL>(callbacks->CallbackSetPropertyReal, device, object,
                                                                     property, useArrayIndex, arrayIndex, priority,
                                                                     element, errorCode);
        case Datatype::kDouble:
            return UseCallbackSetPropertyScalar<BACnetPrimitiveDOUBLE>(callbacks->CallbackSetPropertyDouble, device,
                                                                       object, property, useArrayIndex, arrayIndex,
                                                                       priority, element, errorCode);
        case Datatype::kOctetString:
            return UseCallbackSetPropertyOctetString(callbacks->CallbackSetPropertyOctetString, device, object,
                                                     property, useArrayIndex, arrayIndex, priority, element,
                                                     errorCode);
        case Datatype::kCharacterString:
            return UseCallbackSetPropertyCharString(callbacks->CallbackSetPropertyCharString, device, object, property,
                                                    useArrayIndex, arrayIndex, priority, element, errorCode);
        case Datatype::kBitString:
            return UseCallbackSetPropertyBitString(callbacks->CallbackSetPropertyBitString, device, object, property,
                                                   useArrayIndex, arrayIndex, priority, element, errorCode);
        case Datatype::kEnumerated:
            return UseCallbackSetPropertyScalar<BACnetPrimitiveENUM>(callbacks->CallbackSetPropertyEnum, device, object,
                                                                     property, useArrayIndex, arrayIndex, priority,
                                                                     element, errorCode);
        case Datatype::kDate:
            return UseCallbackSetPropertyDate(callbacks->CallbackSetPropertyDate, device, object, property,
                                              useArrayIndex, arrayIndex, priority, element, errorCode);
        case Datatype::kTime:
            return UseCallbackSetPropertyTime(callbacks->CallbackSetPropertyTime, device, object, property,
                                              useArrayIndex, arrayIndex, priority, element, errorCode);
        default: BACNET_LOG_ERROR("Unsupported datatype in array for callbacks"); return false;
    }
}

// Writes an entire array through callbacks that take one element at a time. It asks the host for
// the current length, resizes the array if that is allowed, and then writes the elements in order.
// The tests that can fail for reasons known in advance stand before the resize, since the resize
// is the first step that changes the host's data.
bool BACnetBusinessLogic::SetPrimitiveArrayUsingCallbacks(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                          std::uint32_t propertyIdentifier, std::uint8_t priority,
                                                          std::uint8_t datatype,
                                                          const BACnetAbstractSyntaxType* value,
                                                          const BACnetStackCallbackTable* callbacks,
                                                          std::uint32_t* errorCode) {
    const char* missing = callbacks == nullptr   ? "Callback interface does not exist"
                          : value == nullptr     ? "Abstract syntax type does not exist"
                          : errorCode == nullptr ? "ErrorCode does not exist"
                                                 : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    // The priority array follows from the commands given to Present_Value at each priority, so it
    // cannot be replaced as a whole.
    if (propertyIdentifier == Property::kPriorityArray) {
        *errorCode = BACnetErrorCode::kWriteAccessDenied;
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    std::uint32_t oldLength = 0;
    std::uint32_t lengthCode = BACnetErrorCode::kSuccess;
    // Index 0 of an array is its length, which is why the unsigned read callback is used whatever
    // type the elements have. Without the length it is not known whether the write would change
    // the size, so the write stops before touching anything.
    if (callbacks->CallbackGetPropertyUInt == nullptr ||
        !callbacks->CallbackGetPropertyUInt(deviceInstance, object.GetObjectType(), object.GetObjectInstance(),
                                            propertyIdentifier, &oldLength, true, 0, &lengthCode)) {
        *errorCode = BACnetErrorCode::kAbortOther;
        return false;
    }
    const auto newLength = static_cast<std::uint32_t>(value->GetNumberOfObjects());
    bool resized = false;
    // An array of the same length skips this block and needs no resize permission. For example, 3
    // texts written over 3 go straight to the element loop, while 5 over 3 must first pass the
    // tests here.
    if (oldLength != newLength) {
        if (!IsResizableArray(object.GetObjectType(), propertyIdentifier)) {
            *errorCode = BACnetErrorCode::kInvalidArraySize;
            return false;
        }
        // Element types above Time have no writer in SetArrayElementUsingCallbacks. Finding that
        // out in the loop would be too late, because the length would already have been changed.
        if (datatype > Datatype::kTime) {
            BACNET_LOG_ERROR("Unsupported datatype in array for callbacks");
            *errorCode = BACnetErrorCode::kInvalidDataType;
            return false;
        }
        if (!HasElementWriter(*callbacks, datatype)) {
            BACNET_LOG_ERROR("No per-element Set callback registered for this array's datatype - refusing to resize");
            *errorCode = BACnetErrorCode::kWriteAccessDenied;
            return false;
        }
        // The new length goes to the host as an unsigned write to index 0. It comes before the
        // elements, so that when the array grows the host has room for the new indexes. If the
        // host refuses, its error code is kept and no element has been sent.
        if (callbacks->CallbackSetPropertyUInt == nullptr ||
            !callbacks->CallbackSetPropertyUInt(deviceInstance, object.GetObjectType(), object.GetObjectInstance(),
                                                propertyIdentifier, newLength, true, 0, priority, errorCode)) {
            return false;
        }
        resized = true;
    }
    for (std::uint32_t index = 0; index < newLength; ++index) {
        // Element offsets count from 0 while BACnet array indexes count from 1, hence index + 1.
        // Index 0 would address the length.
        if (SetArrayElementUsingCallbacks(callbacks, datatype, deviceInstance, objectIdentifier, propertyIdentifier,
                                          true, index + 1, priority, value->GetObjectAtOffset(index), errorCode)) {
            continue;
        }
        // Only growth can be undone by setting the old length again. With 3 elements grown to 5
        // and a failure at the fourth, the length returns to 3, but elements already written keep
        // their new values.
        if (resized && oldLength < newLength) {
            // The undo uses a code of its own, so that errorCode still tells why the element
            // failed and does not report the outcome of the restore.
            std::uint32_t restoreCode = BACnetErrorCode::kSuccess;
            if (!callbacks->CallbackSetPropertyUInt(deviceInstance, object.GetObjectType(),
                                                    object.GetObjectInstance(), propertyIdentifier, oldLength, true, 0,
                                                    priority, &restoreCode)) {
                BACNET_LOG_ERROR("Failed to restore array length after a failed whole-array write - host array left "
                                 "grown");
            }
        } else if (resized) {
            // Going back from 2 elements to 5 would only bring back the length and not the lost
            // contents, so the shorter length is left in place and logged.
            BACNET_LOG_ERROR("Whole-array write failed after the array was shortened - the truncated elements are "
                             "gone and the length is left as the host set it");
        }
        return false;
    }
    return true;
}

// NULL has no content to pass on, so the host gets just the address and the priority to
// relinquish. The element is still checked, so that a value of another type is not taken for a
// relinquish.
bool BACnetBusinessLogic::UseCallbackSetPropertyNull(BACnetStackCallbackTable::SetPropertyNull callback,
                                                     std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                     std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                     std::uint32_t arrayIndex, std::uint8_t priority,
                                                     const BACnetObjectBase* value, std::uint32_t* errorCode) {
    if (WrittenElement<BACnetPrimitiveNULL>(value, BACNET_LOG_SITE) == nullptr || callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    return callback(deviceInstance, object.GetObjectType(), object.GetObjectInstance(), propertyIdentifier,
                    useArrayIndex, arrayIndex, priority, errorCode);
}

// One body serves the six datatypes whose value is a single GetValue() result. Primitive selects
// the class to check and the name used in the log, and Callback is deduced from the table's
// member. A missing callback returns false without setting errorCode, which lets SetProperty go on
// to the stored values.
template <typename Primitive, typename Callback>
bool BACnetBusinessLogic::UseCallbackSetPropertyScalar(Callback callback, std::uint32_t deviceInstance,
                                                       std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                       bool useArrayIndex, std::uint32_t arrayIndex,
                                                       std::uint8_t priority, const BACnetObjectBase* value,
                                                       std::uint32_t* errorCode) {
    // The comparison is made at compile time, so a class missing from BACNET_SCALAR_WRITERS cannot
    // reach the logging call with a null name.
    static_assert(kScalarWriterName<Primitive> != nullptr, "a writer of a single-field value");
    const auto* element = WrittenElement<Primitive>(value, BACNET_LOG_SITE_IN(kScalarWriterName<Primitive>));
    if (element == nullptr || callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    return callback(deviceInstance, object.GetObjectType(), object.GetObjectInstance(), propertyIdentifier,
                    element->GetValue(), useArrayIndex, arrayIndex, priority, errorCode);
}

// The member template is defined in this source file, so other translation units can link to it
// only if the needed forms are instantiated explicitly. For REAL the macro instantiates the writer
// for BACnetPrimitiveREAL with the callback type SetPropertyReal.
#define BACNET_SCALAR_WRITER(Primitive, Word)                                                                          \
    template bool BACnetBusinessLogic::UseCallbackSetPropertyScalar<Primitive>(                                        \
        BACnetStackCallbackTable::SetProperty##Word, std::uint32_t, std::uint32_t, std::uint32_t, bool, std::uint32_t, \
        std::uint8_t, const BACnetObjectBase*, std::uint32_t*);
// Both macros are undefined right after this expansion, so a further use of the list has to stand
// above this point.
BACNET_SCALAR_WRITERS(BACNET_SCALAR_WRITER)
#undef BACNET_SCALAR_WRITER
#undef BACNET_SCALAR_WRITERS

bool BACnetBusinessLogic::UseCallbackSetPropertyOctetString(BACnetStackCallbackTable::SetPropertyOctetString callback,
                                                            std::uint32_t deviceInstance,
                                                            std::uint32_t objectIdentifier,
                                                            std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                            std::uint32_t arrayIndex, std::uint8_t priority,
                                                            const BACnetObjectBase* value, std::uint32_t* errorCode) {
    const auto* element = WrittenElement<BACnetPrimitiveOctSTRING>(value, BACNET_LOG_SITE);
    if (element == nullptr || callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    // The length travels beside the bytes because an octet string may contain zero bytes, and a
    // host that searched for a terminator would cut it short.
    return callback(deviceInstance, object.GetObjectType(), object.GetObjectInstance(), propertyIdentifier,
                    element->GetValue(), element->GetLength(), useArrayIndex, arrayIndex, priority, errorCode);
}

bool BACnetBusinessLogic::UseCallbackSetPropertyCharString(BACnetStackCallbackTable::SetPropertyCharString callback,
                                                           std::uint32_t deviceInstance,
                                                           std::uint32_t objectIdentifier,
                                                           std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                           std::uint32_t arrayIndex, std::uint8_t priority,
                                                           const BACnetObjectBase* value, std::uint32_t* errorCode) {
    const auto* element = WrittenElement<BACnetPrimitiveCharSTRING>(value, BACNET_LOG_SITE);
    if (element == nullptr || callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    // The character set goes along because the same bytes mean different text in different
    // encodings. The length is needed for the same reason, since encodings with wide characters
    // contain zero bytes inside the text.
    return callback(deviceInstance, object.GetObjectType(), object.GetObjectInstance(), propertyIdentifier,
                    element->GetCString(), element->GetLength(), static_cast<std::uint8_t>(element->GetCharacterSet()),
                    useArrayIndex, arrayIndex, priority, errorCode);
}

bool BACnetBusinessLogic::UseCallbackSetPropertyBitString(BACnetStackCallbackTable::SetPropertyBitString callback,
                                                          std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                          std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                          std::uint32_t arrayIndex, std::uint8_t priority,
                                                          const BACnetObjectBase* value, std::uint32_t* errorCode) {
    const auto* element = WrittenElement<BACnetPrimitiveBitSTRING>(value, BACNET_LOG_SITE);
    if (element == nullptr || callback == nullptr) {
        return false;
    }
    const std::uint32_t count = element->GetLength();
    // The callback takes a plain pointer to bool, which std::array provides; std::vector<bool>
    // packs its bits and could not. The buffer lives on the stack, so the host has to copy the
    // bits it wants to keep before the callback returns.
    std::array<bool, kCallbackBufferCapacity> bits{};
    // The size is compared first, so GetBits is not asked to unpack a string that is longer than
    // the buffer. Exactly kCallbackBufferCapacity bits still fit. An oversized string is refused
    // whole and not shortened.
    if (count > kCallbackBufferCapacity || !element->GetBits(bits.data(), kCallbackBufferCapacity)) {
        BACNET_LOG_ERROR("Passed in bitstring to set size=[%u] is greater than the stack's max bitstring size=[%u]",
                         count, kCallbackBufferCapacity);
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    return callback(deviceInstance, object.GetObjectType(), object.GetObjectInstance(), propertyIdentifier,
                    bits.data(), count, useArrayIndex, arrayIndex, priority, errorCode);
}

bool BACnetBusinessLogic::UseCallbackSetPropertyDate(BACnetStackCallbackTable::SetPropertyDate callback,
                                                     std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                     std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                     std::uint32_t arrayIndex, std::uint8_t priority,
                                                     const BACnetObjectBase* value, std::uint32_t* errorCode) {
    const auto* element = WrittenElement<BACnetPrimitiveDATE>(value, BACNET_LOG_SITE);
    if (element == nullptr || callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    // The four fields are passed on as they are, including unspecified or pattern values. Only the
    // device's Local_Date is limited to a definite date, and ValidatePropertyValue has done that
    // earlier.
    return callback(deviceInstance, object.GetObjectType(), object.GetObjectInstance(), propertyIdentifier,
                    element->GetYear(), element->GetMonth(), element->GetDay(), element->GetWeekday(), useArrayIndex,
                    arrayIndex, priority, errorCode);
}

bool BACnetBusinessLogic::UseCallbackSetPropertyTime(BACnetStackCallbackTable::SetPropertyTime callback,
                                                     std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                     std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                     std::uint32_t arrayIndex, std::uint8_t priority,
                                                     const BACnetObjectBase* value, std::uint32_t* errorCode) {
    const auto* element = WrittenElement<BACnetPrimitiveTIME>(value, BACNET_LOG_SITE);
    if (element == nullptr || callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    // Hundredths are passed as a field of their own, and unspecified fields reach the host as 255.
    // Properties other than Local_Time may hold such a time pattern.
    return callback(deviceInstance, object.GetObjectType(), object.GetObjectInstance(), propertyIdentifier,
                    element->GetHour(), element->GetMinute(), element->GetSecond(), element->GetHundredths(),
                    useArrayIndex, arrayIndex, priority, errorCode);
}

// The host has no callback for a combined date and time, so the value is sent as two calls for the
// same property, index and priority. The host tells the halves apart by which callback is called.
bool BACnetBusinessLogic::UseCallbackSetPropertyDateTime(const BACnetStackCallbackTable* callbacks,
                                                         std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                         std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                         std::uint32_t arrayIndex, std::uint8_t priority,
                                                         const BACnetObjectBase* value, std::uint32_t* errorCode) {
    const auto* element = WrittenElement<BACnetDateTime>(value, BACNET_LOG_SITE);
    if (element == nullptr || callbacks == nullptr) {
        return false;
    }
    // Tested up front because the date is sent first, and a missing time callback would otherwise
    // show only after the host had taken the date. A missing date callback needs no test here:
    // UseCallbackSetPropertyDate returns false before anything is sent.
    if (callbacks->CallbackSetPropertyTime == nullptr) {
        BACNET_LOG_ERROR("UseCallbackSetPropertyDateTime - CallbackSetPropertyTime does not exist, refusing to write "
                         "only the Date half");
        return false;
    }
    // The && stops after a refused date, so the time is not sent on its own, and errorCode then
    // holds the answer to the date call.
    return UseCallbackSetPropertyDate(callbacks->CallbackSetPropertyDate, deviceInstance, objectIdentifier,
                                      propertyIdentifier, useArrayIndex, arrayIndex, priority, &element->GetDate(),
                                      errorCode) &&
           UseCallbackSetPropertyTime(callbacks->CallbackSetPropertyTime, deviceInstance, objectIdentifier,
                                      propertyIdentifier, useArrayIndex, arrayIndex, priority, &element->GetTime(),
                                      errorCode);
}

bool BACnetBusinessLogic::UseCallbackSetPropertyLightingCommand(
    const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
    std::uint32_t propertyIdentifier, std::uint8_t priority, const BACnetObjectBase* value, std::uint32_t* errorCode) {
    // A lighting command has its own callback that takes all members at once, because its meaning
    // depends on which of them are present. There is no array index in the signature, so
    // SetValueUsingCallbacks does not pass one on.
    const auto* command = WrittenElement<BACnetLightingCommand>(value, BACNET_LOG_SITE);
    if (command == nullptr || callbacks == nullptr || callbacks->CallbackSetPropertyLightingCommand == nullptr) {
        return false;
    }
    // Each optional member goes to the host as a flag and a value, so a target level of 0.0 that
    // was really sent can be told from one left out. The call also carries two priorities: the
    // optional one inside the command and, just before errorCode, the priority of the write
    // itself.
    const BACnetObjectIdentifier object(objectIdentifier);
    // An absent member goes as not present with the value 0.
    return callbacks->CallbackSetPropertyLightingCommand(
        deviceInstance, object.GetObjectType(), object.GetObjectInstance(), propertyIdentifier, command->GetOperation(),
        command->HasTargetLevel(), command->HasTargetLevel() ? command->GetTargetLevel() : 0.0F, command->HasRampRate(),
        command->HasRampRate() ? command->GetRampRate() : 0.0F, command->HasStepIncrement(),
        command->HasStepIncrement() ? command->GetStepIncrement() : 0.0F, command->HasFadeTime(),
        command->HasFadeTime() ? command->GetFadeTime() : 0U, command->HasPriority(),
        command->HasPriority() ? command->GetPriority() : std::uint8_t{0}, priority, errorCode);
}

}  // namespace ZyrBACnetStack
