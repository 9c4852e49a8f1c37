// BACnetDBDevice: lookups over the object list and the device's own values
// that the services, the data links and the device loop share: object
// instances by type, the local date, the UTC offset and the B/IP address of
// a Network Port.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/datatypes/BACnetTimeValue.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetDateUtils.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetStackNetworkPortBase.h"

#include <array>
#include <new>

namespace ZyrBACnetStack {

namespace {

// A Date octet that leaves its field unspecified.
constexpr std::uint8_t kUnspecified = 0xFF;
constexpr std::uint16_t kDateYearBase = 1900;
constexpr std::uint8_t kLastWeekday = 7;
// The hour Daylight_Savings_Status moves the clock by.
constexpr std::int32_t kDaylightSavingsMinutes = 60;
constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::size_t kIpv4AddressLength = 4;
constexpr std::size_t kBipAddressLength = 6;

// The first value of `datatype` that a read of the property without array
// index gives, decoded into `scratch` when held encoded; null when the read
// fails or gives none.
template <typename Primitive>
const Primitive* ReadFirst(BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t instance,
                           std::uint32_t property, std::uint8_t datatype, BACnetStackCallbackTable* callbacks,
                           BACnetStackErrorContainer* error, BACnetAbstractSyntaxType& value,
                           BACnetAbstractSyntaxType& scratch) {
    if (!device->PropertyAccess().GetProperty(device, objectType, instance, property, false, 0, callbacks, error,
                                              &value, nullptr) ||
        !value.IsValid()) {
        return nullptr;
    }
    return dynamic_cast<const Primitive*>(value.GetOrDecodePrimitiveByDatatype(datatype, &scratch));
}

}  // namespace

bool BACnetDBDevice::GetObjectInstancesOfObjectType(std::uint16_t objectType,
                                                    std::vector<std::uint32_t>& instances) const {
    const std::uint32_t first = MakeObjectIdentifier(objectType, 0);
    const std::uint32_t last = MakeObjectIdentifier(objectType, kObjectInstanceMask);
    for (auto it = objectList_.LowerBound(first); it != objectList_.end() && *it <= last; ++it) {
        instances.push_back(*it & kObjectInstanceMask);
    }
    return true;
}

bool BACnetDBDevice::GetHighestObjectInstanceOfObjectType(std::uint16_t objectType, std::uint32_t* instance) const {
    if (instance == nullptr) {
        BACNET_LOG_ERROR("parameter to store the object instance is null");
        return false;
    }
    *instance = 0;
    const std::uint32_t next = MakeObjectIdentifier(objectType, 0) + kObjectInstanceMask + 1;
    auto it = objectList_.LowerBound(next);
    if (it != objectList_.begin() && (*--it >> kObjectTypeShift) == objectType) {
        *instance = *it & kObjectInstanceMask;
    }
    return true;
}

bool BACnetDBDevice::GetLocalDate(BACnetStackCallbackTable* callbacks, std::uint16_t* year, std::uint8_t* month,
                                  std::uint8_t* day, std::uint8_t* weekday) {
    if (callbacks == nullptr || year == nullptr || month == nullptr || day == nullptr || weekday == nullptr) {
        return false;
    }
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    BACnetAbstractSyntaxType scratch;
    const auto* date =
        ReadFirst<BACnetPrimitiveDATE>(this, BACnetObjectType::kDevice, deviceInstance_, BACnetPropertyIdentifier::kLocalDate,
                                       BACnetStackDatatype::kDate, callbacks, &error, value, scratch);
    if (date == nullptr || date->GetYear() == kUnspecified || date->GetMonth() == kUnspecified ||
        date->GetDay() == kUnspecified) {
        return false;
    }
    const auto fullYear = static_cast<std::uint16_t>(kDateYearBase + date->GetYear());
    std::uint8_t dayOfWeek = 0;
    if (date->GetWeekday() >= 1 && date->GetWeekday() <= kLastWeekday) {
        dayOfWeek = static_cast<std::uint8_t>(date->GetWeekday() - 1);
    } else {
        dayOfWeek = BACnetDateUtils::DayOfWeek(fullYear, date->GetMonth(), date->GetDay());
        if (dayOfWeek == kUnspecified) {
            return false;
        }
    }
    *year = fullYear;
    *month = date->GetMonth();
    *day = date->GetDay();
    *weekday = dayOfWeek;
    return true;
}

bool BACnetDBDevice::ReadLocalTimeOfDay(BACnetStackCallbackTable* callbacks, std::uint32_t& timeOfDay) {
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    BACnetAbstractSyntaxType scratch;
    const auto* time =
        ReadFirst<BACnetPrimitiveTIME>(this, BACnetObjectType::kDevice, deviceInstance_,
                                       BACnetPropertyIdentifier::kLocalTime, BACnetStackDatatype::kTime, callbacks,
                                       &error, value, scratch);
    if (time == nullptr) {
        return false;
    }
    timeOfDay = BACnetTimeValue::CalculateHundredthsOfDay(*time);
    return true;
}

std::int32_t BACnetDBDevice::GetUtcOffset(BACnetStackCallbackTable* callbacks) {
    if (callbacks == nullptr) {
        return 0;
    }
    const std::uint32_t device = GetDeviceObjectIdentifier();
    // Minutes, positive west of UTC and negative east of it, as UTC_Offset
    // counts them.
    std::int32_t offset = 0;
    if (IsPropertyEnabled(device, BACnetPropertyIdentifier::kUtcOffset) &&
        !PropertyAccess().GetPropertyInt(callbacks, this, device, BACnetPropertyIdentifier::kUtcOffset, &offset)) {
        offset = 0;
    }
    bool daylightSavings = false;
    if (callbacks->CallbackGetPropertyBool != nullptr &&
        IsPropertyEnabled(device, BACnetPropertyIdentifier::kDaylightSavingsStatus) &&
        PropertyAccess().GetPropertyBool(callbacks, this, device, BACnetPropertyIdentifier::kDaylightSavingsStatus,
                                         &daylightSavings) &&
        daylightSavings) {
        return offset - kDaylightSavingsMinutes;
    }
    return offset;
}

std::uint64_t BACnetDBDevice::GetCommandTime(BACnetStackCallbackTable* callbacks,
                                             const BACnetValueSource* writeSource) {
    if (writeSource == nullptr || callbacks == nullptr || callbacks->CallbackGetSystemTime == nullptr) {
        return 0;
    }
    const auto now = static_cast<std::int64_t>(callbacks->CallbackGetSystemTime());
    const std::int64_t time = now - std::int64_t{GetUtcOffset(callbacks)} * kSecondsPerMinute;
    return time > 0 ? static_cast<std::uint64_t>(time) : 0;
}


bool BACnetDBDevice::GetNetworkPortMacAddress(std::uint32_t networkPortInstance, BACnetStackCallbackTable* callbacks,
                                              BACnetStackErrorContainer* errorContainer,
                                              BACnetAbstractSyntaxType* value) {
    if (callbacks == nullptr || errorContainer == nullptr || value == nullptr) {
        BACNET_LOG_ERROR("GetNetworkPortMacAddress: a required parameter does not exist");
        return false;
    }
    const BACnetStackNetworkPortBase* port = GetNetworkPort(networkPortInstance);
    if (port == nullptr || port->GetNetworkType() != BACnetNetworkType::kIpv4 ||
        port->GetProtocolLevel() != BACnetProtocolLevel::kBacnetApplication) {
        return false;
    }
    BACnetAbstractSyntaxType addressValue;
    BACnetAbstractSyntaxType addressScratch;
    const auto* address = ReadFirst<BACnetPrimitiveOctSTRING>(
        this, BACnetObjectType::kNetworkPort, networkPortInstance, BACnetPropertyIdentifier::kIpAddress,
        BACnetStackDatatype::kOctetString, callbacks, errorContainer, addressValue, addressScratch);
    if (address == nullptr || address->GetLength() != kIpv4AddressLength) {
        return false;
    }
    BACnetAbstractSyntaxType portValue;
    BACnetAbstractSyntaxType portScratch;
    const auto* udpPort = ReadFirst<BACnetPrimitiveUINT>(
        this, BACnetObjectType::kNetworkPort, networkPortInstance, BACnetPropertyIdentifier::kBacnetIpUdpPort,
        BACnetStackDatatype::kUnsignedInteger, callbacks, errorContainer, portValue, portScratch);
    if (udpPort == nullptr) {
        return false;
    }
    std::array<std::uint8_t, kBipAddressLength> mac{};
    for (std::size_t i = 0; i < kIpv4AddressLength; ++i) {
        mac[i] = address->GetValue()[i];
    }
    mac[kIpv4AddressLength] = static_cast<std::uint8_t>(udpPort->GetValue() >> 8);
    mac[kIpv4AddressLength + 1] = static_cast<std::uint8_t>(udpPort->GetValue());
    return value->InsertObjectAndTakeOwnership(new (std::nothrow)
                                                   BACnetPrimitiveOctSTRING(mac.data(), kBipAddressLength));
}

BACnetDBDevice::ObjectStateRange BACnetDBDevice::GetObjectStatesOfType(std::uint16_t objectType) const {
    const auto first = objectStates_.lower_bound(MakeObjectIdentifier(objectType, 0));
    const auto last = objectStates_.upper_bound(MakeObjectIdentifier(objectType, BACnetStackConstants::kNoInstance));
    return {first, last};
}

}  // namespace ZyrBACnetStack
