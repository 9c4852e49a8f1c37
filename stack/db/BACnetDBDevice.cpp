#include "stack/db/BACnetDBDevice.h"

#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/sc/BACnetStackNetworkPortBase.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint16_t kBroadcastNetwork = 0xFFFF;
constexpr std::uint8_t kLastQuality = BACnetNetworkNumberQuality::kConfigured;
constexpr std::uint32_t kNoReferencePort = 4194303;

// Properties that come and go with a service of Protocol_Services_Supported.
constexpr std::uint32_t kServiceSubscribeCOV = 5;
constexpr std::uint32_t kServiceTimeSynchronization = 32;
constexpr std::uint32_t kServiceUtcTimeSynchronization = 36;

std::uint16_t ObjectTypeOf(std::uint32_t objectIdentifier) {
    return static_cast<std::uint16_t>(objectIdentifier >> 22);
}

std::uint32_t InstanceOf(std::uint32_t objectIdentifier) {
    return objectIdentifier & 0x3FFFFF;
}

}  // namespace

BACnetDBDevice::BACnetDBDevice(std::uint32_t deviceInstance) : deviceInstance_(deviceInstance) {
    objects_.insert(GetDeviceObjectIdentifier());
}

BACnetDBDevice::~BACnetDBDevice() = default;

std::uint32_t BACnetDBDevice::GetDeviceObjectIdentifier() const {
    return MakeObjectIdentifier(BACnetObjectType::kDevice, deviceInstance_);
}

void BACnetDBDevice::SetDeviceInstance(std::uint32_t deviceInstance) {
    const std::uint32_t oldObject = GetDeviceObjectIdentifier();
    deviceInstance_ = deviceInstance;
    const std::uint32_t newObject = GetDeviceObjectIdentifier();
    objects_.erase(oldObject);
    objects_.insert(newObject);
    // What the Device object has stored or switched moves with it.
    for (auto it = switchedProperties_.lower_bound({oldObject, 0});
         it != switchedProperties_.end() && it->first.first == oldObject;) {
        switchedProperties_[{newObject, it->first.second}] = it->second;
        it = switchedProperties_.erase(it);
    }
    for (auto it = storedValues_.lower_bound({oldObject, 0});
         it != storedValues_.end() && it->first.first == oldObject;) {
        storedValues_[{newObject, it->first.second}] = std::move(it->second);
        it = storedValues_.erase(it);
    }
}

bool BACnetDBDevice::AddObject(std::uint32_t objectIdentifier) {
    objects_.insert(objectIdentifier);
    return true;
}

bool BACnetDBDevice::ObjectExists(std::uint32_t objectIdentifier) const {
    return objects_.count(objectIdentifier) != 0;
}

bool BACnetDBDevice::DeleteObject(std::uint32_t objectIdentifier) {
    if (objectIdentifier == GetDeviceObjectIdentifier() || objects_.erase(objectIdentifier) == 0) {
        return false;
    }
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    switch (ObjectTypeOf(objectIdentifier)) {
        case BACnetObjectType::kNetworkPort: networkPorts_.erase(instance); break;
        case BACnetObjectType::kFile:
            files_.erase(instance);
            std::erase(configurationFiles_, instance);
            break;
        default: break;
    }
    std::erase_if(switchedProperties_, [&](const auto& entry) { return entry.first.first == objectIdentifier; });
    std::erase_if(storedValues_, [&](const auto& entry) { return entry.first.first == objectIdentifier; });
    return true;
}

bool BACnetDBDevice::AddFileObject(std::uint32_t instance, bool writable, bool configurationFile,
                                   std::uint8_t fileAccessMethod) {
    if (fileAccessMethod > BACnetFileAccessMethod::kStreamAccess) {
        BACNET_LOG_ERROR("invalid fileAccessMethod=[%u]", static_cast<unsigned>(fileAccessMethod));
        return false;
    }
    FileSettings settings;
    settings.readOnly = !writable;
    settings.accessMethod = fileAccessMethod;
    settings.fileSizeWritable = writable && fileAccessMethod == BACnetFileAccessMethod::kStreamAccess;
    settings.hasRecordCount = fileAccessMethod == BACnetFileAccessMethod::kRecordAccess;
    settings.recordCountWritable = settings.hasRecordCount && writable;
    files_[instance] = settings;
    objects_.insert(MakeObjectIdentifier(BACnetObjectType::kFile, instance));
    const bool listed =
        std::find(configurationFiles_.begin(), configurationFiles_.end(), instance) != configurationFiles_.end();
    if (configurationFile && !listed) {
        configurationFiles_.push_back(instance);
    } else if (!configurationFile && listed) {
        std::erase(configurationFiles_, instance);
    }
    return true;
}

const BACnetDBDevice::FileSettings* BACnetDBDevice::GetFileSettings(std::uint32_t instance) const {
    const auto found = files_.find(instance);
    return found == files_.end() ? nullptr : &found->second;
}

bool BACnetDBDevice::SetServiceEnabled(std::uint32_t service, bool enabled) {
    if (service >= kServiceCount) {
        BACNET_LOG_ERROR("unknown service=[%u]", service);
        return false;
    }
    servicesSupported_.set(service, enabled);
    const std::uint32_t device = GetDeviceObjectIdentifier();
    switch (service) {
        case kServiceSubscribeCOV:
            return SetPropertyEnabled(device, BACnetPropertyIdentifier::kActiveCovSubscriptions, enabled);
        case kServiceTimeSynchronization:
            return SetPropertyEnabled(device, BACnetPropertyIdentifier::kLocalDate, enabled) &&
                   SetPropertyEnabled(device, BACnetPropertyIdentifier::kLocalTime, enabled);
        case kServiceUtcTimeSynchronization:
            return SetPropertyEnabled(device, BACnetPropertyIdentifier::kLocalDate, enabled) &&
                   SetPropertyEnabled(device, BACnetPropertyIdentifier::kLocalTime, enabled) &&
                   SetPropertyEnabled(device, BACnetPropertyIdentifier::kUtcOffset, enabled) &&
                   SetPropertyEnabled(device, BACnetPropertyIdentifier::kDaylightSavingsStatus, enabled);
        default: return true;
    }
}

bool BACnetDBDevice::IsServiceEnabled(std::uint32_t service) const {
    return service < kServiceCount && servicesSupported_.test(service);
}

bool BACnetDBDevice::SetPropertyEnabled(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                        bool enabled) {
    if (!ObjectExists(objectIdentifier)) {
        BACNET_LOG_ERROR("object with type=[%u] and instance=[%u] does not exist",
                         static_cast<unsigned>(ObjectTypeOf(objectIdentifier)), InstanceOf(objectIdentifier));
        return false;
    }
    switchedProperties_[{objectIdentifier, propertyIdentifier}] = enabled;
    return true;
}

bool BACnetDBDevice::IsPropertyEnabled(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier) const {
    if (!ObjectExists(objectIdentifier)) {
        return false;
    }
    const auto found = switchedProperties_.find({objectIdentifier, propertyIdentifier});
    if (found != switchedProperties_.end()) {
        return found->second;
    }
    BACnetDBPropertyProfile profile;
    return BACnetDBPropertyProfile::GetPropertyProfile(ObjectTypeOf(objectIdentifier), propertyIdentifier, profile) &&
           profile.IsRequired();
}

const BACnetAbstractSyntaxType* BACnetDBDevice::GetStoredDBValue(std::uint32_t objectIdentifier,
                                                                 std::uint32_t propertyIdentifier) const {
    const auto found = storedValues_.find({objectIdentifier, propertyIdentifier});
    return found == storedValues_.end() ? nullptr : found->second.get();
}

bool BACnetDBDevice::SetStoredDBValueAndTakeOwnership(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                      BACnetAbstractSyntaxType* value) {
    std::unique_ptr<BACnetAbstractSyntaxType> owned(value);
    if (owned == nullptr || !ObjectExists(objectIdentifier)) {
        return false;
    }
    storedValues_[{objectIdentifier, propertyIdentifier}] = std::move(owned);
    return true;
}

void BACnetDBDevice::SetRoutingTable(std::size_t routeCount, bool routerActive) {
    routeCount_ = routeCount;
    routerActive_ = routerActive;
}

bool BACnetDBDevice::GetObjectInstancesOfObjectType(std::uint16_t objectType,
                                                    std::vector<std::uint32_t>& instances) const {
    if (objectType == BACnetObjectType::kNetworkPort) {
        for (const auto& entry : networkPorts_) {
            instances.push_back(entry.first);
        }
    }
    return true;
}

BACnetStackNetworkPortBase* BACnetDBDevice::GetNetworkPort(std::uint32_t instance) const {
    const auto found = networkPorts_.find(instance);
    return found == networkPorts_.end() ? nullptr : found->second.get();
}

bool BACnetDBDevice::GetNetworkPortObjectInstanceFromNetworkParameters(const BACnetNetworkParameters* networkParameters,
                                                                       const BACnetStackCallbackTable* callbacks,
                                                                       std::uint32_t* instance) const {
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR("networkParameters is null");
        return false;
    }
    if (callbacks == nullptr) {
        BACNET_LOG_ERROR("callbackInterface is null");
        return false;
    }
    if (instance == nullptr || networkPorts_.empty()) {
        BACNET_LOG_ERROR("no network ports found");
        return false;
    }
    if (networkPorts_.size() == 1) {
        *instance = networkPorts_.begin()->first;
        return true;
    }
    std::uint8_t wanted = 0;
    switch (networkParameters->GetNetworkType()) {
        case BACnetStackNetworkType::kIPv4: wanted = BACnetNetworkType::kIpv4; break;
        case BACnetStackNetworkType::kMSTP: wanted = BACnetNetworkType::kMstp; break;
        case BACnetStackNetworkType::kSC: wanted = BACnetNetworkType::kSecureConnect; break;
        default: BACNET_LOG_ERROR("not yet implemented"); return false;
    }
    for (const auto& [portInstance, port] : networkPorts_) {
        if (port->GetNetworkType() == wanted) {
            *instance = portInstance;
            return true;
        }
    }
    return false;
}

bool BACnetDBDevice::EnableNetworkPortMSTPProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                                     std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                                     std::uint32_t referencePort) {
    return EnableNetworkPort(instance, BACnetNetworkType::kMstp, protocolLevel, networkNumber,
                             networkNumberQuality, referencePort,
                             BACNET_LOG_SITE,
                             "BACnetStackNetworkPortBase (mstp)", false);
}

bool BACnetDBDevice::EnableNetworkPortIPv4Properties(std::uint32_t instance, std::uint32_t protocolLevel,
                                                     std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                                     std::uint32_t referencePort) {
    return EnableNetworkPort(instance, BACnetNetworkType::kIpv4, protocolLevel, networkNumber,
                             networkNumberQuality, referencePort,
                             BACNET_LOG_SITE,
                             "BACnetStackNetworkPortIpv4", false);
}

bool BACnetDBDevice::EnableNetworkPortSecureConnectProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                                              std::uint16_t networkNumber,
                                                              std::uint8_t networkNumberQuality,
                                                              std::uint32_t referencePort) {
    return EnableNetworkPort(instance, BACnetNetworkType::kSecureConnect, protocolLevel,
                             networkNumber, networkNumberQuality, referencePort,
                             BACNET_LOG_SITE,
                             "BACnetStackNetworkPortSC", true);
}

bool BACnetDBDevice::EnableNetworkPort(std::uint32_t instance, std::uint8_t networkType, std::uint32_t protocolLevel,
                                       std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                       std::uint32_t referencePort, BACnetLogSite site, const char* storage,
                                       bool checkReferencePort) {
    if (networkPorts_.count(instance) != 0) {
        return true;
    }
    if (networkNumber == kBroadcastNetwork) {
        BACNET_LOG_ERROR_AT(site, "invalid networkNumber supplied for %s", storage);
        return false;
    }
    if (networkNumberQuality > kLastQuality) {
        BACNET_LOG_ERROR_AT(site, "invalid networkNumberQuality supplied for %s", storage);
        return false;
    }
    if (checkReferencePort && protocolLevel == BACnetProtocolLevel::kPhysical && referencePort != kNoReferencePort) {
        BACNET_LOG_ERROR_AT(site,
                            "invalid referencePort supplied for %s - Reference_Port "
                            "must be 4194303 when Protocol_Level "
                            "is PHYSICAL",
                            storage);
        return false;
    }
    std::unique_ptr<BACnetStackNetworkPortBase> port(new (std::nothrow) BACnetStackNetworkPortBase(
        networkType, static_cast<std::uint8_t>(protocolLevel), networkNumber, networkNumberQuality, referencePort));
    if (port == nullptr) {
        BACNET_LOG_ERROR_AT(site, "not enough memory to create %s",
                            networkType == BACnetNetworkType::kIpv4 ? "BACnetStackNetworkPortIpv4"
                                                                                        : "BACnetStackNetworkPortBase");
        return false;
    }
    networkPorts_.emplace(instance, std::move(port));
    objects_.insert(MakeObjectIdentifier(BACnetObjectType::kNetworkPort, instance));
    return true;
}

bool BACnetDBDevice::SetDeviceCommunicationControl(std::uint8_t enableDisable, std::uint64_t endTime) {
    switch (enableDisable) {
        case BACnetEnableDisable::kEnable:
            dccFlags_ = 0;
            dccEndTime_ = 0;
            return true;
        case BACnetEnableDisable::kDisable:
            dccFlags_ = kDccDisabled;
            dccEndTime_ = endTime;
            return true;
        case BACnetEnableDisable::kDisableInitiation:
            dccFlags_ = kDccInitiationDisabled;
            dccEndTime_ = endTime;
            return true;
        default:
            BACNET_LOG_ERROR("invalid enableDisable=[%u]", static_cast<unsigned>(enableDisable));
            return false;
    }
}

}  // namespace ZyrBACnetStack
