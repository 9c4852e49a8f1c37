// BACnetDBDevice: the property values the device builds on the spot from its
// own records, from other properties and from the host's callbacks.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/datatypes/BACnetAddressBinding.h"
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/db/BACnetCallbackRefusal.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/db/BACnetObjectTypeTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackCommon.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetStackNetworkPortBase.h"
#include "stack/sc/BACnetStackNetworkPortSC.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;
using BACnetStackConstants::kNoInstance;

constexpr std::uint32_t kCallbackSuccess = BACnetErrorCode::kSuccess;

// The host types of FD_BBMD_Address: none, an IP address, a host name.
constexpr std::uint32_t kHostTypeNone = 0;
constexpr std::uint32_t kHostTypeIpAddress = 1;
constexpr std::uint32_t kHostTypeName = 2;
// The elements of FD_BBMD_Address the host serves by array index.
constexpr std::uint32_t kFdBbmdHostElement = 1;
constexpr std::uint32_t kFdBbmdPortElement = 2;
constexpr std::uint32_t kIpv4AddressLength = 4;
constexpr std::uint32_t kMaxHostNameLength = 256;
// An MS/TP station address is one octet.
constexpr std::uint32_t kMstpMacLength = 1;

// The APDU lengths of the max-APDU-length codes 5 and 3.
constexpr std::uint32_t kApduLength1476 = 1476;
constexpr std::uint32_t kApduLength480 = 480;

// Index 0 of an array: its size.
bool AppendCount(std::size_t count, BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value,
                 BACnetLogSite site) {
    if (!value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveUINT(static_cast<std::uint32_t>(count)))) {
        BACNET_LOG_ERROR_AT(site, "failed to insert the array size");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return false;
    }
    return true;
}

// The array rule over `count` elements, each made by `element(i)` (i from 0)
// as a new object owned by the caller.
template <typename Element>
bool AppendArray(std::size_t count, bool useArrayIndex, std::uint32_t arrayIndex, Element&& element,
                 BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value, BACnetLogSite site) {
    if (useArrayIndex && arrayIndex == 0) {
        return AppendCount(count, errorContainer, value, site);
    }
    if (useArrayIndex && arrayIndex > count) {
        BACNET_LOG_ERROR_AT(site, "invalid array index");
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArrayIndex);
        return false;
    }
    const std::size_t first = useArrayIndex ? arrayIndex - 1 : 0;
    const std::size_t last = useArrayIndex ? arrayIndex : count;
    for (std::size_t i = first; i < last; ++i) {
        if (!value->InsertObjectAndTakeOwnership(element(i))) {
            BACNET_LOG_ERROR_AT(site, "failed to insert the element at index=[%zu]", i + 1);
            errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return false;
        }
    }
    value->SetValid(true);
    return true;
}

// Whether a builder was given its callbacks, error container and value
// holder; logs the first that is missing at `site`.
bool HasArguments(const BACnetStackCallbackTable* callbacks, const BACnetStackErrorContainer* errorContainer,
                  const BACnetAbstractSyntaxType* value, BACnetLogSite site) {
    const char* missing = callbacks == nullptr        ? "callbacks do not exist"
                          : errorContainer == nullptr ? "error container does not exist"
                          : value == nullptr          ? "value does not exist"
                                                      : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", missing);
        return false;
    }
    return true;
}

}  // namespace

bool BACnetDBDevice::BuildDeviceAddressBinding(BACnetStackErrorContainer* errorContainer,
                                               BACnetAbstractSyntaxType* value) const {
    if (errorContainer == nullptr || value == nullptr) {
        BACNET_LOG_ERROR("%s", errorContainer == nullptr ? "error container does not exist" : "value does not exist");
        return false;
    }
    value->SetValid(true);
    for (std::size_t i = 0; i < addressBindings_.GetEntryCount(); ++i) {
        BACnetAddressBinding binding;
        if (!addressBindings_.GetBindingAt(i, binding)) {
            continue;
        }
        auto* element = new (std::nothrow) BACnetAddressBinding(binding);
        if (element == nullptr || !value->InsertObjectAndTakeOwnership(element)) {
            BACNET_LOG_ERROR("failed to insert the value");
            errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return false;
        }
    }
    return true;
}

bool BACnetDBDevice::BuildObjectList(bool useArrayIndex, std::uint32_t arrayIndex,
                                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const {
    if (errorContainer == nullptr || value == nullptr) {
        BACNET_LOG_ERROR("%s", errorContainer == nullptr ? "error container does not exist" : "value does not exist");
        return false;
    }
    const auto element = [this](std::size_t i) -> BACnetObjectBase* {
        const std::uint32_t object = objectList_.At(i);
        return new (std::nothrow) BACnetPrimitiveObjectIdentifier(ObjectTypeOf(object), InstanceOf(object));
    };
    return AppendArray(objectList_.Size(), useArrayIndex, arrayIndex, element, errorContainer, value, BACNET_LOG_SITE);
}

bool BACnetDBDevice::BuildPropertyList(std::uint32_t objectIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                       BACnetStackErrorContainer* errorContainer,
                                       BACnetAbstractSyntaxType* value) const {
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("error container does not exist");
        return false;
    }
    if (value == nullptr) {
        BACNET_LOG_ERROR("value does not exist");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    if (!ObjectExists(objectIdentifier)) {
        BACNET_LOG_ERROR("PANIC - the object doesn't exist, but if this function is called, the object should "
                         "already exist");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    std::set<std::uint32_t> properties;
    if (!GetPropertyList(objectIdentifier, properties)) {
        BACNET_LOG_ERROR("failed to get the property list for objectType=[%s], objectInstance=[%u]",
                         BACnetLogName::ObjectType(ObjectTypeOf(objectIdentifier)).Text(),
                         InstanceOf(objectIdentifier));
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    for (const std::uint32_t omitted :
         {Property::kObjectName, Property::kObjectType, Property::kObjectIdentifier, Property::kPropertyList}) {
        properties.erase(omitted);
    }
    auto next = properties.begin();
    std::size_t position = 0;
    const auto element = [&](std::size_t i) -> BACnetObjectBase* {
        std::advance(next, static_cast<std::ptrdiff_t>(i - position));
        position = i;
        return new (std::nothrow) BACnetPrimitiveENUM(*next);
    };
    return AppendArray(properties.size(), useArrayIndex, arrayIndex, element, errorContainer, value, BACNET_LOG_SITE);
}

bool BACnetDBDevice::BuildArrayProperty(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                        bool useArrayIndex, std::uint32_t arrayIndex,
                                        BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                                        BACnetAbstractSyntaxType* value) {
    if (callbacks == nullptr || errorContainer == nullptr) {
        BACNET_LOG_ERROR("%s", callbacks == nullptr ? "callbacks do not exist" : "error container does not exist");
        return false;
    }
    if (value == nullptr) {
        BACNET_LOG_ERROR("value does not exist");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    BACnetDBPropertyProfile profile;
    if (!GetPropertyProfile(objectIdentifier, propertyIdentifier, profile)) {
        BACNET_LOG_ERROR("unable to get the property profile");
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kUnknownProperty);
        return false;
    }
    if (!profile.IsArray()) {
        BACNET_LOG_ERROR("property is not an array");
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kPropertyIsNotAnArray);
        return false;
    }
    const BACnetAbstractSyntaxType* stored = GetStoredDBValue(objectIdentifier, propertyIdentifier);
    if (stored != nullptr && stored->IsValid()) {
        const auto element = [stored](std::size_t i) { return stored->GetObjectAtOffset(i)->Clone(); };
        return AppendArray(stored->GetNumberOfObjects(), useArrayIndex, arrayIndex, element, errorContainer, value,
                           BACNET_LOG_SITE);
    }
    // The host tells the size through its unsigned callback; one it does
    // not register serves no array.
    const auto sizeCallback = callbacks->CallbackGetPropertyUInt;
    std::uint32_t count = 0;
    std::uint32_t errorCode = kCallbackSuccess;
    if (sizeCallback == nullptr ||
        !sizeCallback(deviceInstance_, ObjectTypeOf(objectIdentifier), InstanceOf(objectIdentifier),
                      propertyIdentifier, &count, true, 0, &errorCode)) {
        // A State_Text, or a port's IP_DNS_Server (no DNS server known),
        // that the host does not serve is empty.
        if (propertyIdentifier != Property::kStateText && propertyIdentifier != Property::kIpDnsServer) {
            BACNET_LOG_ERROR("failed to get the size of the array");
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kUnknownProperty);
            return false;
        }
        count = 0;
    }
    if (useArrayIndex && arrayIndex == 0) {
        return AppendCount(count, errorContainer, value, BACNET_LOG_SITE);
    }
    if (useArrayIndex && arrayIndex > count) {
        BACNET_LOG_ERROR("invalid array index");
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArrayIndex);
        return false;
    }
    const auto readElement = [&](std::uint32_t index, BACnetAbstractSyntaxType* into) {
        return PropertyAccess().GetValueUsingCallbacks(this, objectIdentifier, propertyIdentifier, true, index, profile,
                                                       callbacks, into, nullptr, nullptr, nullptr);
    };
    if (useArrayIndex) {
        if (!readElement(arrayIndex, value)) {
            BACNET_LOG_ERROR("error occurred when trying to get the value at index=[%u]", arrayIndex);
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
            return false;
        }
        return true;
    }
    // A whole array is held in one value, as a decoded list is: no more
    // elements than a list takes.
    if (count > BACnetAbstractSyntaxType::kMaxDecodedValues) {
        BACNET_LOG_ERROR("the host reported an array of [%u] elements, more than [%zu]", count,
                         BACnetAbstractSyntaxType::kMaxDecodedValues);
        errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return false;
    }
    for (std::uint32_t index = 1; index <= count; ++index) {
        BACnetAbstractSyntaxType scratch;
        BACnetObjectBase* first = nullptr;
        if (!readElement(index, &scratch) || (first = scratch.GetObjectAtOffset(0)) == nullptr ||
            !value->InsertObjectAndTakeOwnership(first->Clone())) {
            BACNET_LOG_ERROR("error occurred when trying to get the value at index=[%u]", index);
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
            return false;
        }
    }
    value->SetValid(true);
    return true;
}

bool BACnetDBDevice::BuildCommandablePresentValue(std::uint32_t objectIdentifier, BACnetStackCallbackTable* callbacks,
                                                  BACnetStackErrorContainer* errorContainer,
                                                  BACnetAbstractSyntaxType* value) {
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("error container does not exist");
        return false;
    }
    if (callbacks == nullptr || value == nullptr) {
        BACNET_LOG_ERROR("%s", callbacks == nullptr ? "callbacks do not exist" : "value does not exist");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    if (const BACnetObjectTypeBehaviour* behaviour = objectTypes_.Find(ObjectTypeOf(objectIdentifier))) {
        const BACnetPropertyRead read{objectIdentifier, Property::kPresentValue, false, 0,
                                      callbacks,        errorContainer,          value};
        if (const std::optional<bool> answer = behaviour->CommandedPresentValue(*this, read)) {
            return *answer;
        }
    }
    BACnetAbstractSyntaxType slots;
    if (!PropertyAccess().GetPriorityArray(this, objectIdentifier, false, 0, callbacks, &slots)) {
        BACNET_LOG_ERROR("failed to get the priority array");
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueNotInitialized);
        return false;
    }
    for (std::size_t i = 0; i < slots.GetNumberOfObjects(); ++i) {
        const BACnetObjectBase* slot = slots.GetObjectAtOffset(i);
        if (slot != nullptr && dynamic_cast<const BACnetPrimitiveNULL*>(slot) == nullptr) {
            if (!value->InsertObjectAndTakeOwnership(slot->Clone())) {
                BACNET_LOG_ERROR("failed to insert the present value");
                errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
                return false;
            }
            return true;
        }
    }
    return PropertyAccess().GetProperty(this, ObjectTypeOf(objectIdentifier), InstanceOf(objectIdentifier),
                                        Property::kRelinquishDefault, false, 0, callbacks, errorContainer, value,
                                        nullptr);
}

bool BACnetDBDevice::BuildCurrentCommandPriority(std::uint32_t objectIdentifier, BACnetStackCallbackTable* callbacks,
                                                 BACnetStackErrorContainer* errorContainer,
                                                 BACnetAbstractSyntaxType* value) {
    if (!HasArguments(callbacks, errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    // An object whose state holds its priority array answers from it.
    const BACnetObjectTypeBehaviour* behaviour = objectTypes_.Find(ObjectTypeOf(objectIdentifier));
    if (const std::optional<std::uint8_t> current =
            behaviour != nullptr ? behaviour->HeldCurrentCommandPriority(*this, objectIdentifier) : std::nullopt) {
        return *current == 0 ? value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveNULL())
                             : value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveUINT(*current));
    }
    // The host's priority array that cannot be read leaves the property
    // without a value, as Priority_Array itself is then.
    const auto isNull = callbacks->CallbackGetPropertyBool;
    if (isNull == nullptr) {
        BACNET_LOG_ERROR("missing necessary callback to get the current command priority");
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueNotInitialized);
        return false;
    }
    for (std::uint32_t priority = 1; priority <= kPriorityCount; ++priority) {
        bool slotIsNull = false;
        std::uint32_t errorCode = kCallbackSuccess;
        if (!isNull(deviceInstance_, ObjectTypeOf(objectIdentifier), InstanceOf(objectIdentifier),
                    Property::kPriorityArray, &slotIsNull, true, priority, &errorCode)) {
            BACNET_LOG_ERROR("failed to get the isNull array for the priorityArray");
            if (!RecordCallbackRefusal(errorContainer, errorCode)) {
                errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueNotInitialized);
            }
            return false;
        }
        if (!slotIsNull) {
            return value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveUINT(priority));
        }
    }
    return value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveNULL());
}

bool BACnetDBDevice::BuildLiftOrEscalatorEnergyMeter(std::uint32_t objectIdentifier,
                                                     BACnetStackCallbackTable* callbacks,
                                                     BACnetStackErrorContainer* errorContainer,
                                                     BACnetAbstractSyntaxType* value) {
    if (!HasArguments(callbacks, errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    if (IsPropertyEnabled(objectIdentifier, Property::kEnergyMeterRef)) {
        const BACnetAbstractSyntaxType* stored = GetStoredDBValue(objectIdentifier, Property::kEnergyMeterRef);
        if (stored == nullptr || !stored->IsValid()) {
            BACNET_LOG_ERROR("could not get the stored energy meter ref");
            return false;
        }
        const auto* reference = dynamic_cast<const BACnetDeviceObjectReference*>(stored->GetObjectAtOffset(0));
        if (reference == nullptr || !reference->IsValid()) {
            BACNET_LOG_ERROR("energy meter ref does not exist");
            return false;
        }
        const BACnetPrimitiveObjectIdentifier& meter = reference->GetObjectIdentifier();
        if (meter.GetObjectInstance() != kNoInstance) {
            // The meter's own Present_Value; a meter the stack cannot read has
            // no value to show.
            const bool local = !reference->HasDeviceIdentifier() ||
                               reference->GetDeviceIdentifier().GetObjectInstance() == deviceInstance_;
            BACnetStackErrorContainer meterError;
            if (local && PropertyAccess().GetProperty(this, meter.GetObjectType(), meter.GetObjectInstance(),
                                                      Property::kPresentValue, false, 0, callbacks, &meterError, value,
                                                      nullptr)) {
                return true;
            }
            BACNET_LOG_ERROR("the energy meter objectType=[%s], objectInstance=[%u] has no value to read",
                             BACnetLogName::ObjectType(meter.GetObjectType()).Text(), meter.GetObjectInstance());
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueNotInitialized);
            return false;
        }
    }
    const auto callback = callbacks->CallbackGetPropertyReal;
    if (callback == nullptr) {
        BACNET_LOG_ERROR("CallbackGetPropertyReal does not exist");
        return false;
    }
    float meterValue = 0.0F;
    std::uint32_t errorCode = kCallbackSuccess;
    if (!callback(deviceInstance_, ObjectTypeOf(objectIdentifier), InstanceOf(objectIdentifier), Property::kEnergyMeter,
                  &meterValue, false, 0, &errorCode)) {
        BACNET_LOG_ERROR("failed to get the energy meter value from the callback");
        return false;
    }
    if (!value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveREAL(meterValue))) {
        BACNET_LOG_ERROR("out of memory when inserting energy meter value");
        return false;
    }
    return true;
}

bool BACnetDBDevice::BuildNetworkPortFdBbmdAddress(std::uint32_t portInstance, BACnetStackCallbackTable* callbacks,
                                                   BACnetStackErrorContainer* errorContainer,
                                                   BACnetAbstractSyntaxType* value) {
    if (!HasArguments(callbacks, errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    const std::uint16_t portType = BACnetObjectType::kNetworkPort;
    const auto enumCallback = callbacks->CallbackGetPropertyEnum;
    if (enumCallback == nullptr) {
        BACNET_LOG_FYI("the application does not serve fdBbmdAddress (no CallbackGetPropertyEnum)");
        return false;
    }
    std::uint32_t hostType = 0;
    std::uint32_t errorCode = kCallbackSuccess;
    if (!enumCallback(deviceInstance_, portType, portInstance, Property::kFdBbmdAddress, &hostType, false, 0,
                      &errorCode)) {
        if (errorCode == kCallbackSuccess) {
            BACNET_LOG_FYI("the application does not serve fdBbmdAddress (the host-type query was declined)");
            return false;
        }
        BACNET_LOG_ERROR("the application refused the fdBbmdAddress host-type query, errorCode=[%u]", errorCode);
        RecordCallbackRefusal(errorContainer, errorCode);
        return false;
    }
    const auto missing = [&](const char* text) {
        BACNET_LOG_ERROR_IN("BuildNetworkPortFdBbmdAddress", "%s", text);
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    };
    const auto refused = [&](const char* text) {
        BACNET_LOG_ERROR_IN("BuildNetworkPortFdBbmdAddress", "%s", text);
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueNotInitialized);
        return false;
    };
    const auto portCallback = callbacks->CallbackGetPropertyUInt;
    if (portCallback == nullptr) {
        return missing("CallbackGetPropertyUInt does not exist");
    }
    std::uint32_t port = 0;
    if (!portCallback(deviceInstance_, portType, portInstance, Property::kFdBbmdAddress, &port, true,
                      kFdBbmdPortElement, &errorCode)) {
        return refused("failed to get the fdBbmdAddressPort");
    }
    const auto udpPort = static_cast<std::uint16_t>(port);
    std::unique_ptr<BACnetHostNPort> address;
    if (hostType == kHostTypeNone) {
        address.reset(new (std::nothrow) BACnetHostNPort(udpPort));
    } else if (hostType == kHostTypeIpAddress) {
        const auto octetCallback = callbacks->CallbackGetPropertyOctetString;
        if (octetCallback == nullptr) {
            return missing("CallbackGetPropertyOctetString does not exist");
        }
        std::array<std::uint8_t, kIpv4AddressLength> octets{};
        std::uint32_t length = 0;
        if (!octetCallback(deviceInstance_, portType, portInstance, Property::kFdBbmdAddress, octets.data(), &length,
                           kIpv4AddressLength, true, kFdBbmdHostElement, &errorCode) ||
            length > kIpv4AddressLength) {
            return refused("failed to get the fdBbmdAddressHostIpAddress");
        }
        address.reset(new (std::nothrow) BACnetHostNPort(octets.data(), static_cast<std::uint8_t>(length), udpPort));
    } else if (hostType == kHostTypeName) {
        const auto textCallback = callbacks->CallbackGetPropertyCharString;
        if (textCallback == nullptr) {
            return missing("CallbackGetPropertyCharString does not exist");
        }
        std::array<char, kMaxHostNameLength> name{};
        std::uint32_t length = 0;
        std::uint8_t encoding = 0;
        if (!textCallback(deviceInstance_, portType, portInstance, Property::kFdBbmdAddress, name.data(), &length,
                          kMaxHostNameLength, &encoding, true, kFdBbmdHostElement, &errorCode) ||
            length > kMaxHostNameLength) {
            return refused("failed to get the fdBbmdAddressHostName");
        }
        address.reset(new (std::nothrow) BACnetHostNPort(std::string_view(name.data(), length), udpPort));
    } else {
        BACNET_LOG_ERROR("Invalid fdBbmdAddressHostType=[%u]", hostType);
        errorContainer->SetReject(BACnetRejectReasonCode::kUndefinedEnumeration);
        return false;
    }
    if (address == nullptr || !value->InsertObjectAndTakeOwnership(address.release())) {
        return missing("fdBbmdAddress is still null");
    }
    return true;
}

bool BACnetDBDevice::BuildNetworkPortMACAddress(std::uint32_t portInstance, BACnetStackCallbackTable* callbacks,
                                                BACnetStackErrorContainer* errorContainer,
                                                BACnetAbstractSyntaxType* value) {
    if (!HasArguments(callbacks, errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    BACnetStackNetworkPortBase* port = GetNetworkPort(portInstance);
    if (port == nullptr) {
        BACNET_LOG_ERROR("networkPort %u does not exist", portInstance);
        return false;
    }
    const bool application = port->GetProtocolLevel() == BACnetProtocolLevel::kBacnetApplication;
    const auto failed = [](const char* text) {
        BACNET_LOG_ERROR_IN("BuildNetworkPortMACAddress", "%s", text);
        return false;
    };
    std::unique_ptr<BACnetPrimitiveOctSTRING> mac;
    switch (port->GetNetworkType()) {
        case BACnetNetworkType::kIpv4: {
            if (!application) {
                return false;
            }
            BACnetAbstractSyntaxType address;
            BACnetAbstractSyntaxType udpPort;
            BACnetStackErrorContainer readError;
            if (!PropertyAccess().GetProperty(this, BACnetObjectType::kNetworkPort, portInstance, Property::kIpAddress,
                                              false, 0, callbacks, &readError, &address, nullptr)) {
                return failed("failed to get the IP Address");
            }
            if (!address.IsValid()) {
                return failed("ip address is not valid");
            }
            const auto* octets = dynamic_cast<const BACnetPrimitiveOctSTRING*>(address.GetObjectAtOffset(0));
            if (octets == nullptr) {
                return failed("ip address does not exist");
            }
            if (octets->GetLength() != kIpv4AddressLength) {
                return failed("invalid ip address length");
            }
            if (!PropertyAccess().GetProperty(this, BACnetObjectType::kNetworkPort, portInstance,
                                              Property::kBacnetIpUdpPort, false, 0, callbacks, &readError, &udpPort,
                                              nullptr)) {
                return failed("failed to get the BACnet IP udp port");
            }
            if (!udpPort.IsValid()) {
                return failed("BACnet IP udp port is not valid");
            }
            const auto* number = dynamic_cast<const BACnetPrimitiveUINT*>(udpPort.GetObjectAtOffset(0));
            if (number == nullptr) {
                return failed("BACnet IP udp port does not exist");
            }
            std::array<std::uint8_t, kIpv4AddressLength + 2> bytes{};
            std::copy_n(octets->GetValue(), kIpv4AddressLength, bytes.begin());
            bytes[kIpv4AddressLength] = static_cast<std::uint8_t>(number->GetValue() >> 8);
            bytes[kIpv4AddressLength + 1] = static_cast<std::uint8_t>(number->GetValue());
            mac.reset(new (std::nothrow) BACnetPrimitiveOctSTRING(bytes.data(), static_cast<std::uint16_t>(bytes.size())));
            break;
        }
        case BACnetNetworkType::kVirtual: {
            std::array<std::uint8_t, sizeof(std::uint32_t)> bytes{};
            const std::uint8_t length = BACnetStackCommon::ConvertUIntToByteArray(
                deviceInstance_, bytes.data(), static_cast<std::uint8_t>(bytes.size()));
            if (length == 0) {
                return failed("failed to convert the device instance into a byte array");
            }
            mac.reset(new (std::nothrow) BACnetPrimitiveOctSTRING(bytes.data(), length));
            break;
        }
        case BACnetNetworkType::kMstp: {
            const auto callback = callbacks->CallbackGetPropertyOctetString;
            if (callback == nullptr) {
                return failed("CallbackGetPropertyOctetString does not exist");
            }
            std::array<std::uint8_t, kMstpMacLength> station{};
            std::uint32_t length = 0;
            std::uint32_t errorCode = kCallbackSuccess;
            if (!callback(deviceInstance_, BACnetObjectType::kNetworkPort, portInstance, Property::kMacAddress,
                          station.data(), &length, kMstpMacLength, false, 0, &errorCode)) {
                return failed("failed to get the macAddress via the callbackGetPropertyOctetString");
            }
            if (length != kMstpMacLength) {
                return failed("callback received invalid mstp macAddress value");
            }
            mac.reset(new (std::nothrow) BACnetPrimitiveOctSTRING(station.data(), kMstpMacLength));
            break;
        }
        case BACnetNetworkType::kSecureConnect: {
            const BACnetStackNetworkPortSC* sc = application ? port->AsSecureConnect() : nullptr;
            if (sc == nullptr) {
                return false;
            }
            const BACnetPrimitiveOctSTRING& vmac = sc->GetSCMacAddress();
            if (!vmac.IsValid() || vmac.GetLength() == 0) {
                return failed("secure connect macAddress is not configured");
            }
            if (!value->InsertObjectAndTakeOwnership(vmac.Clone())) {
                return failed("failed to insert secure connect macAddress into the AbstractSyntaxType output");
            }
            return true;
        }
        default: return false;
    }
    if (mac == nullptr || !value->InsertObjectAndTakeOwnership(mac.release())) {
        return failed("failed to insert macAddress into the AbstractSyntaxType output");
    }
    return true;
}

bool BACnetDBDevice::BuildNetworkPortAPDULength(std::uint32_t portInstance, BACnetAbstractSyntaxType* value) const {
    const BACnetStackNetworkPortBase* port = GetNetworkPort(portInstance);
    if (port == nullptr) {
        BACNET_LOG_ERROR("networkPort %u does not exist", portInstance);
        return false;
    }
    std::uint32_t length = 0;
    switch (port->GetNetworkType()) {
        case BACnetNetworkType::kEthernet:
        case BACnetNetworkType::kIpv4:
        case BACnetNetworkType::kVirtual:
        case BACnetNetworkType::kIpv6:
        case BACnetNetworkType::kSecureConnect: length = kApduLength1476; break;
        case BACnetNetworkType::kArcnet:
        case BACnetNetworkType::kMstp: length = kApduLength480; break;
        case BACnetNetworkType::kPtp:
        case BACnetNetworkType::kLontalk:
        case BACnetNetworkType::kZigbee:
        case BACnetNetworkType::kSerial:
            BACNET_LOG_FYI("No generated values for NetworkType=[%u], user must provide ApduLength for this "
                           "NetworkPort %u",
                           unsigned{port->GetNetworkType()}, portInstance);
            return false;
        default: BACNET_LOG_ERROR("unknown network type"); return false;
    }
    return value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveUINT(length));
}

}  // namespace ZyrBACnetStack
