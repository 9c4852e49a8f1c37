// BACnetBusinessLogic: reading the properties of local objects.

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetTimeStamp.h"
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
#include "stack/objects/BACnetChannelObjects.h"
#include "stack/objects/BACnetStackChannel.h"
#include "stack/services/BACnetBusinessLogic.h"

#include <array>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

namespace Datatype = BACnetStackDatatype;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// What CallbackGetListOfEnumerations leaves in an element it does not fill.
constexpr std::uint32_t kNoListElement = 0xFFFFFFFF;
// The longest character string the value class holds.
constexpr std::uint32_t kMaxCharacterStringLength = 255;
// Status_Flags: in-alarm, fault, overridden, out-of-service.
constexpr std::uint32_t kStatusFlagCount = 4;

// Appends a value a host callback gave; `kind` names it in the message of a
// failure (the value could not be made).
bool AppendValue(BACnetAbstractSyntaxType* value, BACnetObjectBase* built, const char* kind, BACnetLogSite site) {
    if (!value->InsertObjectAndTakeOwnership(built)) {
        BACNET_LOG_ERROR_AT(site, "Out of memory when inserting %s value", kind);
        return false;
    }
    return true;
}

template <typename Read>
bool Refused(const Read& read) {
    *read.refused = true;
    return false;
}

// The readers of one scalar: the callback fills one `Value`, which becomes a
// `Primitive`.
template <typename Primitive, typename Value, typename Read, typename Callback>
bool ReadScalar(const Read& read, Callback callback, const char* kind, BACnetLogSite site) {
    if (callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(read.objectIdentifier);
    Value scalar{};
    if (!callback(read.deviceInstance, object.GetObjectType(), object.GetObjectInstance(), read.propertyIdentifier, &scalar,
                  read.useArrayIndex, read.arrayIndex, read.errorCode)) {
        return Refused(read);
    }
    return AppendValue(read.value, new (std::nothrow) Primitive(scalar), kind, site);
}

// A Date from CallbackGetPropertyDate; false when it is not registered or refuses.
template <typename Read>
bool ReadDate(const Read& read, BACnetPrimitiveDATE& date) {
    const auto callback = read.callbacks->CallbackGetPropertyDate;
    if (callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(read.objectIdentifier);
    std::uint8_t year = 0, month = 0, day = 0, weekday = 0;
    if (!callback(read.deviceInstance, object.GetObjectType(), object.GetObjectInstance(), read.propertyIdentifier, &year, &month, &day,
                  &weekday, read.useArrayIndex, read.arrayIndex, read.errorCode)) {
        return Refused(read);
    }
    date.SetValue(year, month, day, weekday);
    return true;
}

// A Time from CallbackGetPropertyTime, as ReadDate.
template <typename Read>
bool ReadTime(const Read& read, BACnetPrimitiveTIME& time) {
    const auto callback = read.callbacks->CallbackGetPropertyTime;
    if (callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(read.objectIdentifier);
    std::uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
    if (!callback(read.deviceInstance, object.GetObjectType(), object.GetObjectInstance(), read.propertyIdentifier, &hour, &minute,
                  &second, &hundredths, read.useArrayIndex, read.arrayIndex, read.errorCode)) {
        return Refused(read);
    }
    time.SetValue(hour, minute, second, hundredths);
    return true;
}

// Properties that only the host can supply: a read that no source answers
// is refused rather than given a default.
bool IsHostSuppliedProperty(std::uint16_t objectType, std::uint32_t property) {
    switch (property) {
        case Property::kLocalDate:
        case Property::kLocalTime:
        case Property::kNumberOfStates:
        case Property::kPresentValue:
        case Property::kRelinquishDefault: return true;
        case Property::kArchive:
        case Property::kFileSize:
        case Property::kFileType:
        case Property::kModificationDate:
        case Property::kReadOnly:
        case Property::kRecordCount: return objectType == ObjectType::kFile;
        case Property::kApduLength: return objectType == ObjectType::kNetworkPort;
        case Property::kCarDoorStatus:
        case Property::kCarMovingDirection:
        case Property::kCarPosition: return objectType == ObjectType::kLift;
        case Property::kOperationDirection: return objectType == ObjectType::kEscalator;
        case Property::kPassengerAlarm: return objectType == ObjectType::kEscalator || objectType == ObjectType::kLift;
        default: return false;
    }
}

bool IsLogObject(std::uint16_t objectType) {
    return objectType == ObjectType::kTrendLog || objectType == ObjectType::kEventLog ||
           objectType == ObjectType::kTrendLogMultiple;
}

// Which of the three properties behind Status_Flags an object type reads.
enum class FlagSource : std::uint8_t { kNo, kAlways, kIfEnabled };
struct FlagSources {
    FlagSource eventState;
    FlagSource reliability;
    FlagSource outOfService;
};

bool IsValueObjectType(std::uint16_t objectType) {
    return objectType >= ObjectType::kBitstringValue && objectType <= ObjectType::kTimeValue;
}

// The sources of Status_Flags of a standard object type; false for the
// types that have no Status_Flags of their own.
bool GetFlagSources(std::uint16_t objectType, FlagSources& sources) {
    using enum FlagSource;
    if (objectType == ObjectType::kBitstringValue) {
        sources = {kNo, kIfEnabled, kIfEnabled};
        return true;
    }
    // A Timer's Event_State, Reliability and Out_Of_Service are optional,
    // as the value objects' are.
    if (IsValueObjectType(objectType) || objectType == ObjectType::kTimer) {
        sources = {kIfEnabled, kIfEnabled, kIfEnabled};
        return true;
    }
    switch (objectType) {
        case ObjectType::kAnalogInput:
        case ObjectType::kAnalogOutput:
        case ObjectType::kAnalogValue:
        case ObjectType::kBinaryInput:
        case ObjectType::kBinaryOutput:
        case ObjectType::kBinaryValue:
        case ObjectType::kLoop:
        case ObjectType::kMultiStateInput:
        case ObjectType::kMultiStateOutput:
        case ObjectType::kMultiStateValue:
        case ObjectType::kAccumulator:
        case ObjectType::kPulseConverter:
        case ObjectType::kAccessDoor: sources = {kAlways, kIfEnabled, kAlways}; return true;
        case ObjectType::kCommand:
        case ObjectType::kDevice:
        case ObjectType::kNotificationClass: sources = {kIfEnabled, kIfEnabled, kNo}; return true;
        case ObjectType::kEventEnrollment:
        case ObjectType::kTrendLog:
        case ObjectType::kEventLog:
        case ObjectType::kTrendLogMultiple:
        case ObjectType::kLoadControl: sources = {kAlways, kIfEnabled, kNo}; return true;
        case ObjectType::kProgram:
        case ObjectType::kEscalator:
        case ObjectType::kLift: sources = {kIfEnabled, kIfEnabled, kAlways}; return true;
        case ObjectType::kSchedule:
        case ObjectType::kCredentialDataInput:
        case ObjectType::kNetworkPort: sources = {kIfEnabled, kAlways, kAlways}; return true;
        case ObjectType::kLifeSafetyPoint:
        case ObjectType::kLifeSafetyZone:
        case ObjectType::kGlobalGroup:
        case ObjectType::kAccessPoint:
        case ObjectType::kAccessZone: sources = {kAlways, kAlways, kAlways}; return true;
        case ObjectType::kAccessCredential:
        case ObjectType::kAccessRights:
        case ObjectType::kAccessUser: sources = {kNo, kAlways, kNo}; return true;
        case ObjectType::kNotificationForwarder: sources = {kNo, kAlways, kAlways}; return true;
        case ObjectType::kChannel:
        case ObjectType::kLightingOutput:
        case ObjectType::kBinaryLightingOutput: sources = {kNo, kIfEnabled, kAlways}; return true;
        default: return false;
    }
}

bool ShouldRead(FlagSource source, const BACnetDBDevice& device, std::uint32_t objectIdentifier,
                std::uint32_t property) {
    return source == FlagSource::kAlways ||
           (source == FlagSource::kIfEnabled && device.IsPropertyEnabled(objectIdentifier, property));
}

// A property read without array index, reduced to its first value of
// `datatype` (decoded from the octets when it is held encoded); logged under
// `site` when there is none.
template <typename Primitive>
const Primitive* ReadOneValue(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                              std::uint32_t objectIdentifier, std::uint32_t property, std::uint8_t datatype,
                              BACnetAbstractSyntaxType& value, BACnetAbstractSyntaxType& scratch,
                              const char* noValueText, BACnetLogSite site) {
    const BACnetObjectIdentifier object(objectIdentifier);
    BACnetStackErrorContainer error;
    if (!BACnetBusinessLogic::GetProperty(device, object.GetObjectType(), object.GetObjectInstance(), property, false, 0, callbacks, &error,
                                          &value, nullptr)) {
        BACNET_LOG_ERROR_AT(site, "Unable to get the property");
        return nullptr;
    }
    if (error.IsSet()) {
        BACNET_LOG_ERROR_AT(site, "Error occurred during GetProperty call");
        return nullptr;
    }
    const auto* found = value.IsValid() ? dynamic_cast<const Primitive*>(
                                              value.GetOrDecodePrimitiveByDatatype(datatype, &scratch))
                                        : nullptr;
    if (found == nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", noValueText);
    }
    return found;
}

template <typename Primitive, typename Out>
bool ReadTypedValue(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint32_t objectIdentifier,
                    std::uint32_t property, std::uint8_t datatype, Out* out, const char* noValueText,
                    BACnetLogSite site) {
    const char* missing = callbacks == nullptr ? "Callback interface does not exist"
                          : device == nullptr  ? "Device does not exist"
                          : out == nullptr     ? "Place to store value does not exist"
                                               : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", missing);
        return false;
    }
    BACnetAbstractSyntaxType value;
    BACnetAbstractSyntaxType scratch;
    const Primitive* found =
        ReadOneValue<Primitive>(callbacks, device, objectIdentifier, property, datatype, value, scratch, noValueText,
                                site);
    if (found == nullptr) {
        return false;
    }
    *out = found->GetValue();
    return true;
}

}  // namespace

bool BACnetBusinessLogic::GetProperty(BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t objectInstance,
                                      std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                      BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                                      BACnetAbstractSyntaxType* value, BACnetDataLink* dataLink) {
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("Error container does not exist");
        return false;
    }
    const char* missing = device == nullptr      ? "Device does not exist"
                          : callbacks == nullptr ? "Callback interface does not exist"
                          : value == nullptr     ? "Abstract syntax type to store the value does not exist"
                                                 : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    const std::uint32_t objectIdentifier = BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance);
    if (!device->ObjectExists(objectIdentifier)) {
        BACNET_LOG_FYI("Object does not exist, objectType[%s], objectInstance=[%u]",
                       BACnetLogName::ObjectType(objectType).Text(), objectInstance);
        errorContainer->SetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
        return false;
    }
    if (!device->IsPropertyEnabled(objectIdentifier, propertyIdentifier)) {
        BACNET_LOG_FYI("Property does not exist, objectType[%s], objectInstance=[%u], propertyIdentifier=[%s]",
                       BACnetLogName::ObjectType(objectType).Text(), objectInstance,
                       BACnetLogName::Property(propertyIdentifier).Text());
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kUnknownProperty);
        return false;
    }
    BACnetDBPropertyProfile profile;
    if (!device->GetPropertyProfile(objectIdentifier, propertyIdentifier, profile)) {
        BACNET_LOG_ERROR("PANIC - should not be possible to error here");
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kUnknownProperty);
        return false;
    }
    if (useArrayIndex && !profile.IsArray()) {
        BACNET_LOG_FYI("Property is not an array");
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kPropertyIsNotAnArray);
        return false;
    }
    if (propertyIdentifier == Property::kLogBuffer && IsLogObject(objectType)) {
        BACNET_LOG_FYI(
            "The logBuffer property of a trend log, trend log multiple, or event log object must be "
            "polled using the ReadRange service");
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kReadAccessDenied);
        return false;
    }
    if (device->GetGeneratedPropertyValue(objectIdentifier, propertyIdentifier, useArrayIndex, arrayIndex, callbacks,
                                          errorContainer, value)) {
        return true;
    }
    if (errorContainer->IsSet()) {
        return false;
    }
    if (objectType == ObjectType::kNetworkPort) {
        bool answered = false;
        const bool read = GetNetworkPortDataLinkProperty(device, objectInstance, propertyIdentifier, errorContainer,
                                                         value, dataLink, &answered);
        if (answered) {
            return read;
        }
    }
    bool listFailed = false;
    bool refused = false;
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    if (GetValueUsingCallbacks(device, objectIdentifier, propertyIdentifier, useArrayIndex, arrayIndex, profile,
                               callbacks, value, &listFailed, &refused, &errorCode)) {
        return true;
    }
    if (refused && RecordCallbackRefusal(errorContainer, errorCode)) {
        return false;
    }
    if (const BACnetAbstractSyntaxType* stored = device->GetStoredDBValue(objectIdentifier, propertyIdentifier)) {
        return CopyStoredValue(*stored, useArrayIndex, arrayIndex, errorContainer, value);
    }
    if (objectType == ObjectType::kNetworkPort && propertyIdentifier == Property::kFdSubscriptionLifetime) {
        bool answered = false;
        const bool read =
            GetForeignDeviceSubscriptionLifetime(device, objectInstance, errorContainer, value, dataLink, &answered);
        if (answered) {
            return read;
        }
    }
    if (IsHostSuppliedProperty(objectType, propertyIdentifier)) {
        errorContainer->SetError(BACnetErrorClass::kProperty,
                                 refused ? BACnetErrorCode::kReadAccessDenied : BACnetErrorCode::kValueNotInitialized);
        return false;
    }
    if (profile.IsList()) {
        if (listFailed) {
            RecordCallbackRefusal(errorContainer, errorCode);
            return false;
        }
        if (profile.GetDatatype() == Datatype::kEnumerated && callbacks->CallbackGetListOfEnumerations != nullptr) {
            return false;
        }
        value->SetValid(true);
        return true;
    }
    return device->GetDefaultPropertyValue(objectIdentifier, propertyIdentifier, profile.GetDatatype(), value);
}

bool BACnetBusinessLogic::CopyStoredValue(const BACnetAbstractSyntaxType& stored, bool useArrayIndex,
                                          std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                                          BACnetAbstractSyntaxType* value) {
    if (!useArrayIndex) {
        *value = stored;
        if (stored.IsValid() && !value->IsValid()) {
            BACNET_LOG_ERROR_IN("GetProperty", "Failed to copy the stored value for the property");
            errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return false;
        }
        return true;
    }
    // An element of a stored array, or its size at index 0.
    const std::size_t count = stored.GetNumberOfObjects();
    if (arrayIndex > count) {
        BACNET_LOG_ERROR_IN("GetProperty", "Array index [%u] is beyond the [%zu] stored elements", arrayIndex,
                            count);
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArrayIndex);
        return false;
    }
    BACnetObjectBase* element = arrayIndex == 0 ? new (std::nothrow) BACnetPrimitiveUINT(static_cast<std::uint32_t>(count))
                                                : stored.GetObjectAtOffset(arrayIndex - 1)->Clone();
    if (!value->InsertObjectAndTakeOwnership(element)) {
        BACNET_LOG_ERROR_IN("GetProperty", "Failed to copy the stored value for the property");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return false;
    }
    return true;
}

bool BACnetBusinessLogic::GetValueUsingCallbacks(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                                 std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                 std::uint32_t arrayIndex, const BACnetDBPropertyProfile& profile,
                                                 const BACnetStackCallbackTable* callbacks,
                                                 BACnetAbstractSyntaxType* value, bool* listFailed, bool* refused,
                                                 std::uint32_t* errorCode) {
    if (callbacks == nullptr || value == nullptr) {
        BACNET_LOG_ERROR("%s", callbacks == nullptr ? "Callback interface does not exist"
                                                    : "Abstract syntax type does not exist");
        return false;
    }
    bool listFailedUnused = false;
    bool refusedUnused = false;
    std::uint32_t errorCodeUnused = BACnetErrorCode::kSuccess;
    const CallbackRead read{callbacks,
                            device == nullptr ? 0 : device->GetDeviceInstance(),
                            objectIdentifier,
                            propertyIdentifier,
                            useArrayIndex,
                            arrayIndex,
                            value,
                            refused == nullptr ? &refusedUnused : refused,
                            errorCode == nullptr ? &errorCodeUnused : errorCode};
    std::uint8_t datatype = profile.GetDatatype();
    const BACnetObjectIdentifier object(objectIdentifier);
    if (datatype == Datatype::kChannelValue && device != nullptr) {
        if (const BACnetStackChannel* channel = BACnetChannelObjects::GetChannel(*device, object.GetObjectInstance())) {
            datatype = channel->GetValueDatatype();
        }
    }
    bool* failed = listFailed == nullptr ? &listFailedUnused : listFailed;
    if ((object.GetObjectType() == ObjectType::kElevatorGroup &&
         UseCallbackGetElevatorGroupProperty(callbacks, read.deviceInstance, objectIdentifier, propertyIdentifier,
                                             useArrayIndex, arrayIndex, value, failed)) ||
        (object.GetObjectType() == ObjectType::kLift &&
         UseCallbackGetLiftProperty(callbacks, read.deviceInstance, objectIdentifier, propertyIdentifier, useArrayIndex,
                                    arrayIndex, value, failed))) {
        return true;
    }
    if (profile.IsList()) {
        return UseCallbackGetList(read, datatype, failed);
    }
    switch (datatype) {
        case Datatype::kBoolean: return UseCallbackGetPropertyBool(read);
        case Datatype::kUnsignedInteger: return UseCallbackGetPropertyUInt(read);
        case Datatype::kSignedInteger: return UseCallbackGetPropertyInt(read);
        // A channel's value without a channel state is read as REAL.
        case Datatype::kReal:
        case Datatype::kChannelValue: return UseCallbackGetPropertyReal(read);
        case Datatype::kDouble: return UseCallbackGetPropertyDouble(read);
        case Datatype::kOctetString: return UseCallbackGetPropertyOctetString(read);
        case Datatype::kCharacterString: return UseCallbackGetPropertyCharString(read);
        case Datatype::kBitString: return UseCallbackGetPropertyBitString(read);
        case Datatype::kEnumerated: return UseCallbackGetPropertyEnum(read);
        case Datatype::kDate: return UseCallbackGetPropertyDate(read);
        case Datatype::kTime: return UseCallbackGetPropertyTime(read);
        case Datatype::kObjectIdentifier: return UseCallbackGetPropertyObjectIdentifier(read);
        case Datatype::kTimeStamp: return UseCallbackGetPropertyTimeStamp(read);
        case Datatype::kDateTime: return UseCallbackGetPropertyDateTime(read);
        case Datatype::kLightingCommand:
            return UseCallbackGetPropertyLightingCommand(read);
        default: {
            // The host has no callback of this datatype: the read goes on to the stored value and the default.
            BACNET_LOG_DEBUG(
                "Unsupported datatype for callbacks: deviceInstance=[%u], objectType=[%s], "
                "objectInstance=[%u], propertyIdentifier=[%s]",
                read.deviceInstance, BACnetLogName::ObjectType(object.GetObjectType()).Text(),
                object.GetObjectInstance(), BACnetLogName::Property(propertyIdentifier).Text());
            return false;
        }
    }
}

bool BACnetBusinessLogic::UseCallbackGetPropertyBool(const CallbackRead& read) {
    return ReadScalar<BACnetPrimitiveBOOL, bool>(read, read.callbacks->CallbackGetPropertyBool, "bool",
                                                 BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyUInt(const CallbackRead& read) {
    return ReadScalar<BACnetPrimitiveUINT, std::uint32_t>(read, read.callbacks->CallbackGetPropertyUInt, "uint",
                                                          BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyInt(const CallbackRead& read) {
    return ReadScalar<BACnetPrimitiveINT, std::int32_t>(read, read.callbacks->CallbackGetPropertyInt, "int",
                                                        BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyReal(const CallbackRead& read) {
    return ReadScalar<BACnetPrimitiveREAL, float>(read, read.callbacks->CallbackGetPropertyReal, "real",
                                                  BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyDouble(const CallbackRead& read) {
    return ReadScalar<BACnetPrimitiveDOUBLE, double>(read, read.callbacks->CallbackGetPropertyDouble, "double",
                                                     BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyEnum(const CallbackRead& read) {
    return ReadScalar<BACnetPrimitiveENUM, std::uint32_t>(read, read.callbacks->CallbackGetPropertyEnum, "enum",
                                                          BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyOctetString(const CallbackRead& read) {
    const auto callback = read.callbacks->CallbackGetPropertyOctetString;
    if (callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(read.objectIdentifier);
    std::array<std::uint8_t, kCallbackBufferCapacity> octets{};
    std::uint32_t length = 0;
    if (!callback(read.deviceInstance, object.GetObjectType(), object.GetObjectInstance(), read.propertyIdentifier, octets.data(), &length,
                  kCallbackBufferCapacity, read.useArrayIndex, read.arrayIndex, read.errorCode)) {
        return Refused(read);
    }
    if (length > kCallbackBufferCapacity) {
        BACNET_LOG_ERROR("CallbackGetPropertyOctetString reported a length [%u] longer than its capacity [%u]", length,
                         kCallbackBufferCapacity);
        return false;
    }
    return AppendValue(read.value,
                       new (std::nothrow) BACnetPrimitiveOctSTRING(octets.data(), static_cast<std::uint16_t>(length)),
                       "octetString", BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyCharString(const CallbackRead& read) {
    const auto callback = read.callbacks->CallbackGetPropertyCharString;
    if (callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(read.objectIdentifier);
    std::array<char, kCallbackBufferCapacity> text{};
    std::uint32_t length = 0;
    std::uint8_t characterSet = 0;
    if (!callback(read.deviceInstance, object.GetObjectType(), object.GetObjectInstance(), read.propertyIdentifier, text.data(), &length,
                  kCallbackBufferCapacity, &characterSet, read.useArrayIndex, read.arrayIndex, read.errorCode)) {
        return Refused(read);
    }
    if (length > kCallbackBufferCapacity) {
        BACNET_LOG_ERROR("CallbackGetPropertyCharString reported a length [%u] longer than its capacity [%u]", length,
                         kCallbackBufferCapacity);
        return false;
    }
    std::unique_ptr<BACnetPrimitiveCharSTRING> built(new (std::nothrow) BACnetPrimitiveCharSTRING(
        reinterpret_cast<const std::uint8_t*>(text.data()), length, characterSet));
    if (built != nullptr && !built->IsValid()) {
        BACNET_LOG_ERROR("CallbackGetPropertyCharString returned a value the stack cannot hold, length [%u] (at most "
                         "[%u]), encoding [%u]",
                         length, kMaxCharacterStringLength, unsigned{characterSet});
        return false;
    }
    return AppendValue(read.value, built.release(), "charString", BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyBitString(const CallbackRead& read) {
    const auto callback = read.callbacks->CallbackGetPropertyBitString;
    if (callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(read.objectIdentifier);
    std::array<bool, kCallbackBufferCapacity> bits{};
    std::uint32_t count = 0;
    if (!callback(read.deviceInstance, object.GetObjectType(), object.GetObjectInstance(), read.propertyIdentifier, bits.data(), &count,
                  kCallbackBufferCapacity, read.useArrayIndex, read.arrayIndex, read.errorCode)) {
        return Refused(read);
    }
    if (count > kCallbackBufferCapacity) {
        BACNET_LOG_ERROR("CallbackGetPropertyBitString reported more elements [%u] than its capacity [%u]", count,
                         kCallbackBufferCapacity);
        return false;
    }
    return AppendValue(read.value, new (std::nothrow) BACnetPrimitiveBitSTRING(bits.data(), count), "bitString",
                       BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyDate(const CallbackRead& read) {
    BACnetPrimitiveDATE date;
    return ReadDate(read, date) &&
           AppendValue(read.value, new (std::nothrow) BACnetPrimitiveDATE(date), "date", BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyTime(const CallbackRead& read) {
    BACnetPrimitiveTIME time;
    return ReadTime(read, time) &&
           AppendValue(read.value, new (std::nothrow) BACnetPrimitiveTIME(time), "time", BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyObjectIdentifier(const CallbackRead& read) {
    const auto callback = read.callbacks->CallbackGetPropertyObjectIdentifier;
    if (callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(read.objectIdentifier);
    std::uint16_t valueType = 0;
    std::uint32_t valueInstance = 0;
    if (!callback(read.deviceInstance, object.GetObjectType(), object.GetObjectInstance(), read.propertyIdentifier, &valueType,
                  &valueInstance, read.useArrayIndex, read.arrayIndex, read.errorCode)) {
        return Refused(read);
    }
    return AppendValue(read.value, new (std::nothrow) BACnetPrimitiveObjectIdentifier(valueType, valueInstance),
                       "objectIdentifier", BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyTimeStamp(const CallbackRead& read) {
    BACnetPrimitiveTIME time;
    return ReadTime(read, time) &&
           AppendValue(read.value,
                       new (std::nothrow) BACnetTimeStamp(time.GetHour(), time.GetMinute(), time.GetSecond(),
                                                          time.GetHundredths()),
                       "timeStamp", BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyDateTime(const CallbackRead& read) {
    if (read.callbacks->CallbackGetPropertyDate == nullptr || read.callbacks->CallbackGetPropertyTime == nullptr) {
        return false;
    }
    BACnetPrimitiveDATE date;
    BACnetPrimitiveTIME time;
    return ReadDate(read, date) && ReadTime(read, time) &&
           AppendValue(read.value, new (std::nothrow) BACnetDateTime(date, time), "dateTime", BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetPropertyLightingCommand(const CallbackRead& read) {
    const auto callback = read.callbacks->CallbackGetPropertyLightingCommand;
    if (callback == nullptr) {
        return false;
    }
    const BACnetObjectIdentifier object(read.objectIdentifier);
    std::uint32_t operation = 0;
    bool hasTargetLevel = false;
    float targetLevel = 0.0F;
    bool hasRampRate = false;
    float rampRate = 0.0F;
    bool hasStepIncrement = false;
    float stepIncrement = 0.0F;
    bool hasFadeTime = false;
    std::uint32_t fadeTime = 0;
    bool hasPriority = false;
    std::uint8_t priority = 0;
    if (!callback(read.deviceInstance, object.GetObjectType(), object.GetObjectInstance(), read.propertyIdentifier,
                  &operation, &hasTargetLevel, &targetLevel, &hasRampRate, &rampRate, &hasStepIncrement, &stepIncrement,
                  &hasFadeTime, &fadeTime, &hasPriority, &priority, read.errorCode)) {
        return Refused(read);
    }
    std::unique_ptr<BACnetLightingCommand> command(new (std::nothrow) BACnetLightingCommand());
    if (command == nullptr || !command->SetOperation(operation) ||
        (hasTargetLevel && !command->SetTargetLevel(targetLevel)) || (hasRampRate && !command->SetRampRate(rampRate)) ||
        (hasStepIncrement && !command->SetStepIncrement(stepIncrement)) ||
        (hasFadeTime && !command->SetFadeTime(fadeTime)) || (hasPriority && !command->SetPriority(priority))) {
        BACNET_LOG_ERROR(
            "Failed to build the lightingCommand value: deviceInstance=[%u], objectType=[%s], "
            "objectInstance=[%u], propertyIdentifier=[%s]",
            read.deviceInstance, BACnetLogName::ObjectType(object.GetObjectType()).Text(), object.GetObjectInstance(),
            BACnetLogName::Property(read.propertyIdentifier).Text());
        return false;
    }
    return AppendValue(read.value, command.release(), "lightingCommand", BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::UseCallbackGetList(const CallbackRead& read, std::uint8_t datatype, bool* listFailed) {
    // Only lists of Enumerated values are read through the host.
    if (datatype != Datatype::kEnumerated) {
        return false;
    }
    const BACnetObjectIdentifier object(read.objectIdentifier);
    const auto callback = read.callbacks->CallbackGetListOfEnumerations;
    if (callback == nullptr) {
        BACNET_LOG_ERROR("CallbackGetList does not exist for objectType=[%s], propertyIdentifier=[%s]",
                         BACnetLogName::ObjectType(object.GetObjectType()).Text(),
                         BACnetLogName::Property(read.propertyIdentifier).Text());
        return false;
    }
    // A host that never reports the end gets no more elements than a
    // decoded list may hold.
    for (std::uint32_t index = 0; index < BACnetAbstractSyntaxType::kMaxDecodedValues; ++index) {
        std::uint32_t element = kNoListElement;
        bool moreElements = false;
        if (!callback(read.deviceInstance, object.GetObjectType(), object.GetObjectInstance(), read.propertyIdentifier, false, index, true,
                      &element, &moreElements)) {
            BACNET_LOG_ERROR("Error occurred during CallbackGetListOfEnumerations");
            *listFailed = true;
            return false;
        }
        if (element != kNoListElement && !read.value->InsertObjectAndTakeOwnership(new (std::nothrow)
                                                                                       BACnetPrimitiveENUM(element))) {
            BACNET_LOG_ERROR("Out of memory");
            return false;
        }
        if (!moreElements) {
            read.value->SetValid(true);
            return true;
        }
    }
    BACNET_LOG_ERROR("CallbackGetListOfEnumerations reported more than [%zu] elements",
                     BACnetAbstractSyntaxType::kMaxDecodedValues);
    *listFailed = true;
    return false;
}

bool BACnetBusinessLogic::GetPropertyBool(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                          std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                          bool* value) {
    return ReadTypedValue<BACnetPrimitiveBOOL>(callbacks, device, objectIdentifier, propertyIdentifier,
                                               Datatype::kBoolean, value, "Property value does not exist",
                                               BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetPropertyEnum(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                          std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                          std::uint32_t* value) {
    return ReadTypedValue<BACnetPrimitiveENUM>(callbacks, device, objectIdentifier, propertyIdentifier,
                                               Datatype::kEnumerated, value, "Failed to extract enum value",
                                               BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetPropertyInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                         std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                         std::int32_t* value) {
    return ReadTypedValue<BACnetPrimitiveINT>(callbacks, device, objectIdentifier, propertyIdentifier,
                                              Datatype::kSignedInteger, value, "Property value does not exist",
                                              BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetPropertyUInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                          std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                          std::uint32_t* value) {
    return ReadTypedValue<BACnetPrimitiveUINT>(callbacks, device, objectIdentifier, propertyIdentifier,
                                               Datatype::kUnsignedInteger, value, "Property value does not exist",
                                               BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetStatusFlags(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                         BACnetStackCallbackTable* callbacks, BACnetAbstractSyntaxType* value,
                                         BACnetStackErrorContainer* errorContainer) {
    const char* missing = device == nullptr      ? "Devices does not exist"
                          : callbacks == nullptr ? "Callback interface does not exist"
                          : value == nullptr     ? "Status flags output parameter does not exist"
                                                 : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    if (!device->ObjectExists(objectIdentifier)) {
        BACNET_LOG_ERROR("Object does not exist");
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    FlagSources sources{};
    if (!GetFlagSources(object.GetObjectType(), sources)) {
        BACNET_LOG_ERROR("Attempting to build status flags of non-standard BACnet Object Type, must use "
                         "CallbackGetPropertyBitstring");
        return false;
    }
    const auto failed = [&](const char* what) {
        BACNET_LOG_ERROR_IN("GetStatusFlags", "Could not get the %s of objectType=[%s], objectInstance[%u]", what,
                            BACnetLogName::ObjectType(object.GetObjectType()).Text(), object.GetObjectInstance());
        if (errorContainer != nullptr) {
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueNotInitialized);
        }
        return false;
    };
    std::uint32_t eventState = 0;
    std::uint32_t reliability = 0;
    bool outOfService = false;
    if (ShouldRead(sources.eventState, *device, objectIdentifier, Property::kEventState) &&
        !GetPropertyEnum(callbacks, device, objectIdentifier, Property::kEventState, &eventState)) {
        return failed("event state");
    }
    if (ShouldRead(sources.reliability, *device, objectIdentifier, Property::kReliability) &&
        !GetPropertyEnum(callbacks, device, objectIdentifier, Property::kReliability, &reliability)) {
        return failed("reliability");
    }
    if (ShouldRead(sources.outOfService, *device, objectIdentifier, Property::kOutOfService) &&
        !GetPropertyBool(callbacks, device, objectIdentifier, Property::kOutOfService, &outOfService)) {
        return failed("out of service");
    }
    // Event state normal (0) and reliability no-fault-detected (0) raise no flag.
    const std::array<bool, kStatusFlagCount> flags = {eventState != 0, reliability != 0, false, outOfService};
    if (!value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveBitSTRING(flags.data(),
                                                                                         kStatusFlagCount))) {
        BACNET_LOG_ERROR("Failed to InsertObjectAndTakeOwnership, objectType=[%s], objectInstance[%u]",
                         BACnetLogName::ObjectType(object.GetObjectType()).Text(), object.GetObjectInstance());
        return false;
    }
    return true;
}

bool BACnetBusinessLogic::IsPropertyCommandable(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                                std::uint32_t propertyIdentifier) {
    if (device == nullptr) {
        BACNET_LOG_ERROR("Device does not exist");
        return false;
    }
    if (propertyIdentifier != Property::kPresentValue) {
        return false;
    }
    const std::uint16_t objectType = BACnetObjectIdentifier(objectIdentifier).GetObjectType();
    switch (objectType) {
        case ObjectType::kAnalogOutput:
        case ObjectType::kBinaryOutput:
        case ObjectType::kMultiStateOutput:
        case ObjectType::kAccessDoor:
        case ObjectType::kChannel:
        case ObjectType::kLightingOutput:
        case ObjectType::kBinaryLightingOutput: return true;
        default: break;
    }
    // The value objects are commandable when they have a priority array.
    const bool optionallyCommandable = objectType == ObjectType::kAnalogValue ||
                                       objectType == ObjectType::kBinaryValue ||
                                       objectType == ObjectType::kMultiStateValue || IsValueObjectType(objectType);
    return optionallyCommandable && device->IsPropertyEnabled(objectIdentifier, Property::kPriorityArray) &&
           device->IsPropertyEnabled(objectIdentifier, Property::kRelinquishDefault);
}

std::optional<std::uint32_t> BACnetBusinessLogic::GetObjectByName(BACnetDBDevice* device,
                                                                  BACnetStackCallbackTable* callbacks,
                                                                  std::string_view name) {
    if (device == nullptr || name.empty()) {
        BACNET_LOG_ERROR("%s", device == nullptr ? "Device does not exist" : "No name provided for search");
        return std::nullopt;
    }
    for (const std::uint32_t objectIdentifier : device->GetObjectList()) {
        const BACnetObjectIdentifier object(objectIdentifier);
        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType value;
        if (!GetProperty(device, object.GetObjectType(), object.GetObjectInstance(), Property::kObjectName, false, 0, callbacks, &error,
                         &value, nullptr)) {
            BACNET_LOG_ERROR("Unable to get the objectName");
            continue;
        }
        const auto* objectName =
            dynamic_cast<const BACnetPrimitiveCharSTRING*>(value.GetObjectByDatatype(Datatype::kCharacterString, 0));
        if (objectName == nullptr) {
            BACNET_LOG_ERROR("ObjectName does not exist");
            continue;
        }
        if (objectName->GetValue() == name) {
            return objectIdentifier;
        }
    }
    BACNET_LOG_FYI("No object found with name=[%s]", EscapeForLog(name, kLoggedNameOctets).c_str());
    return std::nullopt;
}

}  // namespace ZyrBACnetStack
