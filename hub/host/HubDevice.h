#pragma once

#include <array>
#include <cstdint>

#include "hub/host/StackApi.h"
#include "hub/log/LogSink.h"
#include "hub/runtime/HubSettings.h"

namespace ZyrSc {

// The BACnet/SC UUID of the hub's device.
using DeviceUuid = std::array<std::uint8_t, 16>;
// The hub connector's VMAC is the UUID's last octets.
inline constexpr std::size_t kVmacLength = 6;

// Builds the hub's device in the stack, in this order: the Device object,
// the services it answers, Analog Input 1, Network Port 2 (BACnet/SC) with
// the UUID, the hub function's accept URI and connection limit, the
// compatibility switches, the certificate File objects 1 to 4 bound to the
// port, the hub connector when a hub URI is set, and the Description of
// every object. The first call the stack refuses ends it: its line is
// printed (or logged) and the answer is false. Nothing opens a socket: the
// stack asks for the listener during its ticks. The callbacks are
// registered before.
bool CreateHubDevice(StackApi& stack, const HubSettings& settings, const DeviceUuid& uuid, LogSink& log);

}  // namespace ZyrSc
