#include "stack/db/BACnetDBDevice.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/sc/BACnetStackNetworkPortBase.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint16_t kBroadcastNetwork = 0xFFFF;
constexpr std::uint8_t kLastQuality = BACnetStackNetworkPortBase::kQualityConfigured;
constexpr std::uint32_t kProtocolLevelPhysical = 0;
constexpr std::uint32_t kNoReferencePort = 4194303;

}  // namespace

BACnetDBDevice::BACnetDBDevice(std::uint32_t deviceInstance) : deviceInstance_(deviceInstance) {}

BACnetDBDevice::~BACnetDBDevice() = default;

bool BACnetDBDevice::GetObjectInstancesOfObjectType(std::uint16_t objectType,
                                                    std::vector<std::uint32_t>& instances) const {
    if (objectType == kObjectTypeNetworkPort) {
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
    constexpr const char* kMethod = "ZyrBACnetStack::BACnetDBDevice::GetNetworkPortObjectInstanceFromNetworkParameters";
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR(kMethod, "networkParameters is null");
        return false;
    }
    if (callbacks == nullptr) {
        BACNET_LOG_ERROR(kMethod, "callbackInterface is null");
        return false;
    }
    if (instance == nullptr || networkPorts_.empty()) {
        BACNET_LOG_ERROR(kMethod, "no network ports found");
        return false;
    }
    if (networkPorts_.size() == 1) {
        *instance = networkPorts_.begin()->first;
        return true;
    }
    std::uint8_t wanted = 0;
    switch (networkParameters->GetNetworkType()) {
        case BACnetStackNetworkType::kIPv4: wanted = BACnetStackNetworkPortBase::kNetworkTypeIpv4; break;
        case BACnetStackNetworkType::kMSTP: wanted = BACnetStackNetworkPortBase::kNetworkTypeMstp; break;
        case BACnetStackNetworkType::kSC: wanted = BACnetStackNetworkPortBase::kNetworkTypeSecureConnect; break;
        default: BACNET_LOG_ERROR(kMethod, "not yet implemented"); return false;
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
    return EnableNetworkPort(instance, BACnetStackNetworkPortBase::kNetworkTypeMstp, protocolLevel, networkNumber,
                             networkNumberQuality, referencePort,
                             "ZyrBACnetStack::BACnetDBDevice::EnableNetworkPortMSTPProperties",
                             "BACnetStackNetworkPortBase (mstp)", false);
}

bool BACnetDBDevice::EnableNetworkPortIPv4Properties(std::uint32_t instance, std::uint32_t protocolLevel,
                                                     std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                                     std::uint32_t referencePort) {
    return EnableNetworkPort(instance, BACnetStackNetworkPortBase::kNetworkTypeIpv4, protocolLevel, networkNumber,
                             networkNumberQuality, referencePort,
                             "ZyrBACnetStack::BACnetDBDevice::EnableNetworkPortIPv4Properties",
                             "BACnetStackNetworkPortIpv4", false);
}

bool BACnetDBDevice::EnableNetworkPortSecureConnectProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                                              std::uint16_t networkNumber,
                                                              std::uint8_t networkNumberQuality,
                                                              std::uint32_t referencePort) {
    return EnableNetworkPort(instance, BACnetStackNetworkPortBase::kNetworkTypeSecureConnect, protocolLevel,
                             networkNumber, networkNumberQuality, referencePort,
                             "ZyrBACnetStack::BACnetDBDevice::EnableNetworkPortSecureConnectProperties",
                             "BACnetStackNetworkPortSC", true);
}

bool BACnetDBDevice::EnableNetworkPort(std::uint32_t instance, std::uint8_t networkType, std::uint32_t protocolLevel,
                                       std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                       std::uint32_t referencePort, const char* method, const char* storage,
                                       bool checkReferencePort) {
    if (networkPorts_.count(instance) != 0) {
        return true;
    }
    if (networkNumber == kBroadcastNetwork) {
        BACNET_LOG_ERROR(method, "invalid networkNumber supplied for %s", storage);
        return false;
    }
    if (networkNumberQuality > kLastQuality) {
        BACNET_LOG_ERROR(method, "invalid networkNumberQuality supplied for %s", storage);
        return false;
    }
    if (checkReferencePort && protocolLevel == kProtocolLevelPhysical && referencePort != kNoReferencePort) {
        BACNET_LOG_ERROR(method,
                         "invalid referencePort supplied for %s - Reference_Port must be 4194303 when Protocol_Level "
                         "is PHYSICAL",
                         storage);
        return false;
    }
    std::unique_ptr<BACnetStackNetworkPortBase> port(new (std::nothrow) BACnetStackNetworkPortBase(
        networkType, static_cast<std::uint8_t>(protocolLevel), networkNumber, networkNumberQuality, referencePort));
    if (port == nullptr) {
        BACNET_LOG_ERROR(method, "not enough memory to create %s",
                         networkType == BACnetStackNetworkPortBase::kNetworkTypeIpv4 ? "BACnetStackNetworkPortIpv4"
                                                                                     : "BACnetStackNetworkPortBase");
        return false;
    }
    networkPorts_.emplace(instance, std::move(port));
    return true;
}

bool BACnetDBDevice::SetDeviceCommunicationControl(std::uint8_t enableDisable, std::uint64_t endTime) {
    switch (enableDisable) {
        case kEnable:
            dccFlags_ = 0;
            dccEndTime_ = 0;
            return true;
        case kDisable:
            dccFlags_ = kDccDisabled;
            dccEndTime_ = endTime;
            return true;
        case kDisableInitiation:
            dccFlags_ = kDccInitiationDisabled;
            dccEndTime_ = endTime;
            return true;
        default:
            BACNET_LOG_ERROR("ZyrBACnetStack::BACnetDBDevice::SetDeviceCommunicationControl",
                             "invalid enableDisable=[%u]", static_cast<unsigned>(enableDisable));
            return false;
    }
}

}  // namespace ZyrBACnetStack
