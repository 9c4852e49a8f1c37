// BACnetDBDevice: the property values the device itself answers for the
// application layer's reads and writes.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/db/BACnetCallbackRefusal.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/db/BACnetIntrinsicReportingRecord.h"
#include "stack/db/BACnetObjectTypeTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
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
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEngineeringUnits.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/network/BACnetStackNetworkPortBase.h"

#include <array>
#include <ctime>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

namespace {

namespace Datatype = BACnetStackDatatype;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

constexpr std::uint32_t kCallbackSuccess = BACnetErrorCode::kSuccess;

// The Device object's values when the host gives none.
constexpr std::uint32_t kDefaultApduTimeoutMilliseconds = 10000;
constexpr std::uint32_t kDefaultMaxApduLengthAccepted = 1476;
constexpr std::uint32_t kDefaultNumberOfApduRetries = 0;
constexpr std::uint32_t kDefaultProtocolVersion = 1;
constexpr std::uint32_t kDefaultProtocolRevision = 30;
// The maker's vendor identifier.
constexpr std::uint32_t kMakerVendorIdentifier = 1313;
// The build number that follows the function API's version in
// Firmware_Revision.
constexpr std::uint32_t kBuildNumber = 0;
constexpr std::string_view kDefaultApplicationSoftwareVersion = "v1";
constexpr std::string_view kDefaultModelName = "Zyr BACnet Stack";
constexpr std::string_view kDefaultDeviceObjectName = "Brenvik BACnet Device";
constexpr std::string_view kDefaultVendorName = "Brenvik Automation Systems";
// Object_Name of any other object.
constexpr std::string_view kDefaultObjectName = "undefined";
// Protocol_Object_Types_Supported names the standard types 0 to 64.
constexpr std::uint32_t kObjectTypesSupportedBits = 65;

// The neutral Date: 1 January 1900, a Monday.
constexpr std::uint8_t kDefaultYear = 0;
constexpr std::uint8_t kDefaultMonth = 1;
constexpr std::uint8_t kDefaultDay = 1;
constexpr std::uint8_t kDefaultWeekday = 1;

// Status_Flags: in-alarm, fault, overridden, out-of-service.
constexpr std::uint32_t kStatusFlagCount = 4;
// What the host may answer for Status_Flags.
constexpr std::uint32_t kBitStringCapacity = BACnetDBDevice::kCallbackBufferCapacity;

// Appends a value the device made; false (logged at `site`) when it could
// not be made or kept, with an Abort (out-of-resources) recorded.
bool Append(BACnetAbstractSyntaxType* value, BACnetObjectBase* made, BACnetStackErrorContainer* errorContainer,
            BACnetLogSite site) {
    if (!value->InsertObjectAndTakeOwnership(made)) {
        BACNET_LOG_ERROR_AT(site, "failed to insert the value");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return false;
    }
    return true;
}

std::string FirmwareRevision() {
    using namespace BACnetStackConstants;
    return UIntToString(kApiMajorVersion) + "." + UIntToString(kApiMinorVersion) + "." +
           UIntToString(kApiPatchVersion) + "." + UIntToString(kBuildNumber);
}

// The neutral value of a primitive datatype; null for any other.
BACnetObjectBase* NewDefaultDatatypeValue(std::uint8_t datatype) {
    switch (datatype) {
        case Datatype::kNull: return new (std::nothrow) BACnetPrimitiveNULL();
        case Datatype::kBoolean: return new (std::nothrow) BACnetPrimitiveBOOL(false);
        case Datatype::kUnsignedInteger: return new (std::nothrow) BACnetPrimitiveUINT(0);
        case Datatype::kSignedInteger: return new (std::nothrow) BACnetPrimitiveINT(0);
        case Datatype::kReal: return new (std::nothrow) BACnetPrimitiveREAL(0.0F);
        case Datatype::kDouble: return new (std::nothrow) BACnetPrimitiveDOUBLE(0.0);
        case Datatype::kOctetString: return new (std::nothrow) BACnetPrimitiveOctSTRING(nullptr, 0);
        case Datatype::kCharacterString: return new (std::nothrow) BACnetPrimitiveCharSTRING(std::string_view());
        case Datatype::kBitString: return new (std::nothrow) BACnetPrimitiveBitSTRING(nullptr, 0);
        case Datatype::kEnumerated: return new (std::nothrow) BACnetPrimitiveENUM(0);
        case Datatype::kDate:
            return new (std::nothrow) BACnetPrimitiveDATE(kDefaultYear, kDefaultMonth, kDefaultDay, kDefaultWeekday);
        case Datatype::kTime: return new (std::nothrow) BACnetPrimitiveTIME(0, 0, 0, 0);
        default: return nullptr;
    }
}

// The Network Port properties whose values the port's storage keeps.
bool IsPortStorageProperty(std::uint32_t property) {
    switch (property) {
        case Property::kCertificateSigningRequestFile:
        case Property::kIssuerCertificateFiles:
        case Property::kOperationalCertificateFile:
        case Property::kScDirectConnectAcceptUris:
        case Property::kScDirectConnectConnectionStatus:
        case Property::kScFailedConnectionRequests:
        case Property::kScFailoverHubConnectionStatus:
        case Property::kScHubFunctionAcceptUris:
        case Property::kScHubFunctionConnectionStatus:
        case Property::kScPrimaryHubConnectionStatus: return true;
        default: return false;
    }
}

}  // namespace

bool BACnetDBDevice::GetGeneratedPropertyValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                               bool useArrayIndex, std::uint32_t arrayIndex,
                                               BACnetStackCallbackTable* callbacks,
                                               BACnetStackErrorContainer* errorContainer,
                                               BACnetAbstractSyntaxType* value) {
    const char* missing = value == nullptr            ? "no place to store the value"
                          : callbacks == nullptr      ? "callback interface does not exist"
                          : errorContainer == nullptr ? "error container does not exist"
                                                      : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    const std::uint16_t objectType = ObjectTypeOf(objectIdentifier);
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    switch (propertyIdentifier) {
        case Property::kObjectIdentifier:
            return Append(value, new (std::nothrow) BACnetPrimitiveObjectIdentifier(objectType, instance),
                          errorContainer, BACNET_LOG_SITE);
        case Property::kObjectType:
            return Append(value, new (std::nothrow) BACnetPrimitiveENUM(objectType), errorContainer, BACNET_LOG_SITE);
        case Property::kStatusFlags: return GetStatusFlagsValue(objectIdentifier, callbacks, errorContainer, value);
        case Property::kPropertyList:
            return BuildPropertyList(objectIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
        case Property::kPriorityArray:
            if (useArrayIndex && arrayIndex > kPriorityCount) {
                errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArrayIndex);
                return false;
            }
            if (!PropertyAccess().GetPriorityArray(this, objectIdentifier, useArrayIndex, arrayIndex, callbacks,
                                                   value)) {
                errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueNotInitialized);
                return false;
            }
            return true;
        case Property::kCurrentCommandPriority:
            return BuildCurrentCommandPriority(objectIdentifier, callbacks, errorContainer, value);
        case Property::kPresentValue:
            if (PropertyAccess().IsPropertyCommandable(this, objectIdentifier, propertyIdentifier)) {
                return BuildCommandablePresentValue(objectIdentifier, callbacks, errorContainer, value);
            }
            break;
        default: break;
    }
    // The type's own answer, then the intrinsic-reporting record's; the
    // registration of the type says which comes first.
    using ReadStage = BACnetObjectTypeTable::ReadStage;
    const BACnetObjectTypeBehaviour* behaviour = objectTypes_.Find(objectType);
    const ReadStage stage = objectTypes_.DispatchOf(objectType).read;
    const BACnetPropertyRead read{objectIdentifier, propertyIdentifier, useArrayIndex, arrayIndex,
                                  callbacks,        errorContainer,     value};
    std::optional<bool> answer;
    switch (objectType) {
        case ObjectType::kDevice:
            if (instance == deviceInstance_ && propertyIdentifier == Property::kActiveCovSubscriptions) {
                return BuildActiveCovSubscriptions(callbacks, errorContainer, value);
            }
            if (instance == deviceInstance_) {
                answer = GetDeviceObjectValue(propertyIdentifier, useArrayIndex, arrayIndex, callbacks, errorContainer,
                                              value);
            }
            break;
        case ObjectType::kNetworkPort:
            answer = GetNetworkPortValue(instance, propertyIdentifier, useArrayIndex, arrayIndex, callbacks,
                                         errorContainer, value);
            break;
        case ObjectType::kEscalator:
        case ObjectType::kLift:
            if (propertyIdentifier == Property::kEnergyMeter) {
                answer = BuildLiftOrEscalatorEnergyMeter(objectIdentifier, callbacks, errorContainer, value);
            }
            break;
        case ObjectType::kFile:
            if (propertyIdentifier == Property::kFileAccessMethod) {
                const BACnetAbstractSyntaxType* stored = GetStoredDBValue(objectIdentifier, propertyIdentifier);
                if (stored != nullptr) {
                    *value = *stored;
                    return true;
                }
                return Append(value, new (std::nothrow) BACnetPrimitiveENUM(BACnetFileAccessMethod::kStreamAccess),
                              errorContainer, BACNET_LOG_SITE);
            }
            break;
        case ObjectType::kDatetimeValue: {
            BACnetDBPropertyProfile profile;
            if (!GetPropertyProfile(objectIdentifier, propertyIdentifier, profile)) {
                BACNET_LOG_ERROR("failed to get the property profile");
                return false;
            }
            if (propertyIdentifier == Property::kPresentValue &&
                PropertyAccess().GetValueUsingCallbacks(this, objectIdentifier, propertyIdentifier, useArrayIndex,
                                                        arrayIndex, profile, callbacks, value, nullptr, nullptr,
                                                        nullptr)) {
                return true;
            }
            break;
        }
        default:
            if (behaviour != nullptr && stage == ReadStage::kBeforeIntrinsicReporting) {
                answer = behaviour->ReadProperty(*this, read);
            }
            break;
    }
    if (!answer.has_value()) {
        if (const auto* record =
                dynamic_cast<const BACnetIntrinsicReportingRecord*>(GetAlarmAndEventObject(objectIdentifier))) {
            answer = record->ReadProperty(*this, read);
        }
    }
    if (!answer.has_value() && behaviour != nullptr && stage == ReadStage::kAfterIntrinsicReporting) {
        answer = behaviour->ReadProperty(*this, read);
    }
    if (answer.has_value()) {
        return *answer;
    }
    BACnetDBPropertyProfile profile;
    if (!GetPropertyProfile(objectIdentifier, propertyIdentifier, profile)) {
        BACNET_LOG_ERROR_IN("IsPropertyAnArray", "could not get the property profile");
        return false;
    }
    if (profile.IsArray()) {
        return BuildArrayProperty(objectIdentifier, propertyIdentifier, useArrayIndex, arrayIndex, callbacks,
                                  errorContainer, value);
    }
    return false;
}

std::optional<bool> BACnetDBDevice::GetDeviceObjectValue(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                         std::uint32_t arrayIndex, BACnetStackCallbackTable* callbacks,
                                                         BACnetStackErrorContainer* errorContainer,
                                                         BACnetAbstractSyntaxType* value) const {
    const auto unsignedValue = [&](std::uint32_t number) {
        return Append(value, new (std::nothrow) BACnetPrimitiveUINT(number), errorContainer, BACNET_LOG_SITE);
    };
    const auto enumeratedValue = [&](std::uint32_t number) {
        return Append(value, new (std::nothrow) BACnetPrimitiveENUM(number), errorContainer, BACNET_LOG_SITE);
    };
    switch (propertyIdentifier) {
        case Property::kApduSegmentTimeout: return unsignedValue(segmentation_.apduSegmentTimeout);
        case Property::kDeviceAddressBinding:
            return BuildDeviceAddressBinding(errorContainer, value);
        case Property::kActiveCovMultipleSubscriptions:
            return activeCovMultipleSubscriptions_.BuildActiveCOVMultipleSubscriptionsProperty(
                BACnetStackClock::MonotonicSeconds(callbacks), value);
        case Property::kObjectList: return BuildObjectList(useArrayIndex, arrayIndex, errorContainer, value);
        case Property::kSegmentationSupported: return enumeratedValue(segmentation_.segmentationSupported);
        case Property::kSystemStatus: return enumeratedValue(systemStatus_);
        case Property::kBackupFailureTimeout: return unsignedValue(backupFailureTimeout_);
        case Property::kConfigurationFiles: {
            const auto element = [this](std::size_t i) -> BACnetObjectBase* {
                return new (std::nothrow) BACnetPrimitiveObjectIdentifier(ObjectType::kFile, configurationFiles_[i]);
            };
            if (useArrayIndex && arrayIndex == 0) {
                return unsignedValue(static_cast<std::uint32_t>(configurationFiles_.size()));
            }
            if (useArrayIndex && arrayIndex > configurationFiles_.size()) {
                errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArrayIndex);
                return false;
            }
            const std::size_t first = useArrayIndex ? arrayIndex - 1 : 0;
            const std::size_t last = useArrayIndex ? arrayIndex : configurationFiles_.size();
            for (std::size_t i = first; i < last; ++i) {
                if (!Append(value, element(i), errorContainer, BACNET_LOG_SITE)) {
                    return false;
                }
            }
            value->SetValid(true);
            return true;
        }
        case Property::kDatabaseRevision: {
            std::uint32_t revision = databaseRevision_;
            std::uint32_t errorCode = kCallbackSuccess;
            const auto callback = callbacks->CallbackGetPropertyUInt;
            std::uint32_t fromHost = 0;
            if (callback != nullptr && callback(deviceInstance_, ObjectType::kDevice, deviceInstance_,
                                                propertyIdentifier, &fromHost, false, 0, &errorCode)) {
                revision = fromHost;
            }
            return unsignedValue(revision);
        }
        case Property::kLastRestoreTime: {
            std::unique_ptr<BACnetTimeStamp> stamp(new (std::nothrow) BACnetTimeStamp());
            if (stamp != nullptr &&
                !stamp->SetDatetime(static_cast<std::time_t>(backupAndRestoreTimes_.lastRestoreTime), 0)) {
                stamp.reset();
            }
            return Append(value, stamp.release(), errorContainer, BACNET_LOG_SITE);
        }
        case Property::kMaxSegmentsAccepted: return unsignedValue(segmentation_.maxSegmentsAccepted);
        case Property::kBackupAndRestoreState: return enumeratedValue(backupAndRestoreState_);
        case Property::kBackupPreparationTime: return unsignedValue(backupAndRestoreTimes_.backupPreparationTime);
        case Property::kRestoreCompletionTime: return unsignedValue(backupAndRestoreTimes_.restoreCompletionTime);
        case Property::kRestorePreparationTime: return unsignedValue(backupAndRestoreTimes_.restorePreparationTime);
        default: return std::nullopt;
    }
}

std::optional<bool> BACnetDBDevice::GetNetworkPortValue(std::uint32_t portInstance, std::uint32_t propertyIdentifier,
                                                        bool useArrayIndex, std::uint32_t arrayIndex,
                                                        BACnetStackCallbackTable* callbacks,
                                                        BACnetStackErrorContainer* errorContainer,
                                                        BACnetAbstractSyntaxType* value) {
    switch (propertyIdentifier) {
        case Property::kApduLength: return BuildNetworkPortAPDULength(portInstance, value);
        case Property::kFdBbmdAddress:
            return BuildNetworkPortFdBbmdAddress(portInstance, callbacks, errorContainer, value);
        case Property::kMacAddress: return BuildNetworkPortMACAddress(portInstance, callbacks, errorContainer, value);
        default: break;
    }
    const std::uint32_t objectIdentifier = MakeObjectIdentifier(ObjectType::kNetworkPort, portInstance);
    // The Out_Of_Service the stack keeps for a port is the one in force.
    if (propertyIdentifier == Property::kOutOfService) {
        if (const BACnetAbstractSyntaxType* stored = GetStoredDBValue(objectIdentifier, propertyIdentifier)) {
            *value = *stored;
            return true;
        }
    }
    const BACnetStackNetworkPortBase* port = GetNetworkPort(portInstance);
    if (port == nullptr) {
        BACNET_LOG_ERROR_IN("GetGeneratedPropertyValue", "networkPort %u does not exist", portInstance);
        errorContainer->SetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
        return false;
    }
    if (IsPortStorageProperty(propertyIdentifier)) {
        return port->GetNetworkPortProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
    }
    BACnetDBPropertyProfile profile;
    if (!BACnetDBPropertyProfile::GetPropertyProfile(ObjectType::kNetworkPort, propertyIdentifier, profile)) {
        BACNET_LOG_ERROR_IN("GetGeneratedPropertyValue", "failed to get the property profile");
        return false;
    }
    if (profile.IsArray()) {
        return BuildArrayProperty(objectIdentifier, propertyIdentifier, useArrayIndex, arrayIndex, callbacks,
                                  errorContainer, value);
    }
    if (PropertyAccess().GetValueUsingCallbacks(this, objectIdentifier, propertyIdentifier, useArrayIndex, arrayIndex,
                                                profile, callbacks, value, nullptr, nullptr, nullptr)) {
        return true;
    }
    if (port->GetNetworkPortProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value)) {
        return true;
    }
    if (errorContainer->IsSet()) {
        return false;
    }
    return std::nullopt;
}

bool BACnetDBDevice::GetStatusFlagsValue(std::uint32_t objectIdentifier, BACnetStackCallbackTable* callbacks,
                                         BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) {
    BACnetStackErrorContainer ownState;
    if (PropertyAccess().GetStatusFlags(this, objectIdentifier, callbacks, value, &ownState)) {
        return true;
    }
    if (!ownState.IsSet()) {
        return false;
    }
    // The object's own state could not be read: the host's bit string.
    const auto callback = callbacks->CallbackGetPropertyBitString;
    std::uint32_t errorCode = kCallbackSuccess;
    if (callback != nullptr) {
        std::array<bool, kBitStringCapacity> bits{};
        std::uint32_t bitCount = 0;
        if (callback(deviceInstance_, ObjectTypeOf(objectIdentifier), InstanceOf(objectIdentifier),
                     Property::kStatusFlags, bits.data(), &bitCount, kBitStringCapacity, false, 0, &errorCode) &&
            bitCount == kStatusFlagCount) {
            if (!value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveBitSTRING(bits.data(),
                                                                                                 kStatusFlagCount))) {
                errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
                return false;
            }
            return true;
        }
    }
    if (!RecordCallbackRefusal(errorContainer, errorCode)) {
        errorContainer->SetError(ownState.GetErrorClass(), ownState.GetCode());
    }
    return false;
}

bool BACnetDBDevice::GetDefaultPropertyValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                             std::uint8_t datatype, BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("abstract syntax type value does not exist");
        return false;
    }
    if (ObjectTypeOf(objectIdentifier) == ObjectType::kDevice && GetDefaultDeviceProperty(propertyIdentifier, value)) {
        return true;
    }
    BACnetObjectBase* fixed = nullptr;
    switch (propertyIdentifier) {
        case Property::kObjectName: fixed = new (std::nothrow) BACnetPrimitiveCharSTRING(kDefaultObjectName); break;
        case Property::kStatusFlags: {
            const std::array<bool, kStatusFlagCount> clear{};
            fixed = new (std::nothrow) BACnetPrimitiveBitSTRING(clear.data(), kStatusFlagCount);
            break;
        }
        case Property::kUnits: fixed = new (std::nothrow) BACnetPrimitiveENUM(BACnetEngineeringUnits::kNoUnits); break;
        case Property::kNotificationClass:
            // A Notification Class is the class its instance numbers.
            if (ObjectTypeOf(objectIdentifier) != ObjectType::kNotificationClass) {
                return GetDefaultDatatypeValue(datatype, value);
            }
            fixed = new (std::nothrow) BACnetPrimitiveUINT(InstanceOf(objectIdentifier));
            break;
        default: return GetDefaultDatatypeValue(datatype, value);
    }
    return value->InsertObjectAndTakeOwnership(fixed);
}

bool BACnetDBDevice::GetDefaultDeviceProperty(std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("abstract syntax type value does not exist");
        return false;
    }
    BACnetObjectBase* made = nullptr;
    switch (propertyIdentifier) {
        case Property::kApduTimeout: made = new (std::nothrow) BACnetPrimitiveUINT(kDefaultApduTimeoutMilliseconds); break;
        case Property::kApplicationSoftwareVersion:
            made = new (std::nothrow) BACnetPrimitiveCharSTRING(kDefaultApplicationSoftwareVersion);
            break;
        case Property::kDeviceAddressBinding:
            // Bindings are learnt by the device-address-binding table; until
            // one is bound the list is empty.
            value->SetValid(true);
            return true;
        case Property::kFirmwareRevision: made = new (std::nothrow) BACnetPrimitiveCharSTRING(FirmwareRevision()); break;
        case Property::kMaxApduLengthAccepted:
            made = new (std::nothrow) BACnetPrimitiveUINT(kDefaultMaxApduLengthAccepted);
            break;
        case Property::kModelName: made = new (std::nothrow) BACnetPrimitiveCharSTRING(kDefaultModelName); break;
        case Property::kNumberOfApduRetries: made = new (std::nothrow) BACnetPrimitiveUINT(kDefaultNumberOfApduRetries); break;
        case Property::kObjectName: made = new (std::nothrow) BACnetPrimitiveCharSTRING(kDefaultDeviceObjectName); break;
        case Property::kProtocolObjectTypesSupported: {
            std::array<bool, kObjectTypesSupportedBits> bits{};
            for (const auto& [type, setting] : objectTypeSettings_) {
                if (type < kObjectTypesSupportedBits) {
                    bits[type] = setting.IsSupported();
                }
            }
            made = new (std::nothrow) BACnetPrimitiveBitSTRING(bits.data(), kObjectTypesSupportedBits);
            break;
        }
        case Property::kProtocolServicesSupported: {
            std::array<bool, kServiceCount> bits{};
            for (std::uint32_t bit = 0; bit < kServiceCount; ++bit) {
                bits[bit] = servicesSupported_.test(bit);
            }
            made = new (std::nothrow) BACnetPrimitiveBitSTRING(bits.data(), kServiceCount);
            break;
        }
        case Property::kProtocolVersion: made = new (std::nothrow) BACnetPrimitiveUINT(kDefaultProtocolVersion); break;
        case Property::kSegmentationSupported:
            made = new (std::nothrow) BACnetPrimitiveENUM(BACnetSegmentation::kNoSegmentation);
            break;
        case Property::kVendorIdentifier: made = new (std::nothrow) BACnetPrimitiveUINT(kMakerVendorIdentifier); break;
        case Property::kVendorName: made = new (std::nothrow) BACnetPrimitiveCharSTRING(kDefaultVendorName); break;
        case Property::kProtocolRevision: made = new (std::nothrow) BACnetPrimitiveUINT(kDefaultProtocolRevision); break;
        default: return false;
    }
    return value->InsertObjectAndTakeOwnership(made);
}

bool BACnetDBDevice::GetDefaultDatatypeValue(std::uint8_t datatype, BACnetAbstractSyntaxType* value) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("abstract syntax type value does not exist");
        return false;
    }
    BACnetObjectBase* fill = NewDefaultDatatypeValue(datatype);
    if (fill == nullptr) {
        BACNET_LOG_ERROR("unable to create a default value for datatype=[%u]", static_cast<unsigned>(datatype));
        return false;
    }
    return value->InsertObjectAndTakeOwnership(fill);
}

}  // namespace ZyrBACnetStack
