#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ZyrSc {

// The hub's device: the Device object and the objects of
// hub/host/HubObjects.def.

// The hub's BACnet/SC Network Port.
inline constexpr std::uint32_t kHubScNetworkPort = 2;
// The hub's example sensor value, open to COV subscriptions.
inline constexpr std::uint32_t kHubAnalogInput = 1;

// One row of hub/host/HubObjects.def.
struct HubObject {
    std::uint16_t objectType = 0;
    std::uint32_t instance = 0;
    bool file = false;
    bool writable = false;  // files only
    const char* typeLabel = "";
    const char* name = "";
    const char* label = "";
    const char* description = "";
};

// Every row, in the table's order.
std::span<const HubObject> HubObjects();
// The row of the object; null for an object that is not in the table.
const HubObject* FindHubObject(std::uint16_t objectType, std::uint32_t instance);
// The rows of the certificate File objects.
std::span<const HubObject> HubFileObjects();

// The Description of the hub's Device object.
std::string DeviceDescription();

}  // namespace ZyrSc
