/*
 * Keeps a table from virtual network number to the device instances on that network, and renames
 * entries on either side of it. Device lookups go through GetVirtualNetworkOfDevice, a search over
 * the lists, so a device's network is not stored a second time. Both updates make their checks
 * before touching the table, so a refused one logs and leaves it as it was.
 */
#include "stack/network/BACnetVirtualRouter.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkParameters.h"

#include <algorithm>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kMaxDeviceInstance = 4194303;

}  // namespace

bool BACnetVirtualRouter::InitializeServices(BACnetNetworkDatabase* database) {
    if (database == nullptr) {
        BACNET_LOG_ERROR("Database is NULL");
        return false;
    }
    database_ = database;
    return true;
}

bool BACnetVirtualRouter::HasVirtualNetwork(std::uint16_t networkNumber) const {
    return networks_.count(networkNumber) != 0;
}

bool BACnetVirtualRouter::IsVirtualDevice(std::uint32_t deviceInstance) const {
    return GetVirtualNetworkOfDevice(deviceInstance) != 0;
}

std::uint16_t BACnetVirtualRouter::GetVirtualNetworkOfDevice(std::uint32_t deviceInstance) const {
    for (const auto& [network, devices] : networks_) {
        if (std::find(devices.begin(), devices.end(), deviceInstance) != devices.end()) {
            return network;
        }
    }
    // 0 can stand for "no network" because UpdateVirtualNetworkNumber refuses it as a new number.
    // IsVirtualDevice and UpdateVirtualDeviceInstance rely on that.
    return 0;
}

bool BACnetVirtualRouter::UpdateVirtualDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance) {
    if (newInstance > kMaxDeviceInstance) {
        BACNET_LOG_ERROR("invalid newDeviceInstance=[%u] exceeds the 22-bit maximum device instance [%u]",
                         newInstance, kMaxDeviceInstance);
        return false;
    }
    const std::uint16_t network = GetVirtualNetworkOfDevice(oldInstance);
    if (network == 0) {
        BACNET_LOG_ERROR("device with instance=[%u] does not exist, cannot update it", oldInstance);
        return false;
    }
    // The search covers all networks, not just the device's own, which keeps an instance unique
    // across the table. It also finds the device itself, so an update from 5 to 5 is refused here.
    if (IsVirtualDevice(newInstance)) {
        BACNET_LOG_ERROR("device with instance=[%u] already exists, cannot update old device with instance=[%u]",
                         newInstance, oldInstance);
        return false;
    }
    std::vector<std::uint32_t>& devices = networks_[network];
    std::replace(devices.begin(), devices.end(), oldInstance, newInstance);
    return true;
}

bool BACnetVirtualRouter::UpdateVirtualNetworkNumber(std::uint16_t oldNetwork, std::uint16_t newNetwork) {
    const auto found = networks_.find(oldNetwork);
    if (found == networks_.end()) {
        BACNET_LOG_ERROR("Failed to update the network number. The old network number does not exist in the virtual "
                         "router.");
        return false;
    }
    // Must come before the check for an existing number, which would find the network itself and
    // refuse a change to the same number.
    if (oldNetwork == newNetwork) {
        return true;
    }
    if (HasVirtualNetwork(newNetwork)) {
        BACNET_LOG_ERROR("Failed to update the network number. The new network number already exists in the virtual "
                         "router.");
        return false;
    }
    if (newNetwork == kLocalNetwork || newNetwork == kGlobalBroadcastNetwork) {
        BACNET_LOG_ERROR("Failed to update the network number. The new network number cannot be equal to the local "
                         "network number (0) or the broadcast network number (65535).");
        return false;
    }
    // The list is moved out before the erase, which destroys the entry and invalidates `found`.
    // The key of a map entry cannot be changed in place, hence the erase and the new entry.
    std::vector<std::uint32_t> devices = std::move(found->second);
    networks_.erase(found);
    networks_.emplace(newNetwork, std::move(devices));
    return true;
}

}  // namespace ZyrBACnetStack
