/*
 * Registers stub host callbacks with the process-wide stack, then adds a device, its Secure
 * Connect port and the hub function, and ticks once. The callbacks open no sockets, so whatever
 * the hub is to receive must be handed to the stack by the caller.
 */
#include "tests/support/ProcessStackHub.h"

#include <array>

#include "stack/api/BACnetStackAPI.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/enums/BACnetNetworkEnumerations.h"

namespace ZyrTest {
namespace {

namespace Constants = ZyrBACnetStack::BACnetStackConstants;

std::uint64_t Now() {
    // The clock never advances, so timeouts measured by it do not run out by themselves.
    return 5000;
}
bool Listen(const char* /*uri*/, std::uint32_t /*length*/) {
    return true;
}
void Notice(const char* /*uri*/, std::uint32_t /*length*/) {}

}  // namespace

bool StartProcessStackHub(std::uint32_t device, std::uint32_t port, const std::string& uri,
                          std::uint16_t maxConnections) {
    BACnetStack_RegisterCallbackGetSystemTime(&Now);
    BACnetStack_RegisterCallbackSCStartListening(&Listen);
    BACnetStack_RegisterCallbackSCStopListening(&Notice);
    BACnetStack_RegisterCallbackDisconnectWebsocket(&Notice);
    constexpr std::array<std::uint8_t, 16> kUuid = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
                                                    0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
    // The order matters: the port is added to the device made just before, and the accept URI and
    // hub settings name that port. The first refusal skips the remaining steps, but those already
    // done are not undone.
    const bool started = BACnetStack_AddDevice(device) &&
                         BACnetStack_AddNetworkPortObject(
                             device, port, ZyrBACnetStack::BACnetNetworkType::kSecureConnect,
                             ZyrBACnetStack::BACnetProtocolLevel::kBacnetApplication, 0, 0, Constants::kNoInstance) &&
                         BACnetStack_SetBACnetSCUuid(kUuid.data(), 16) &&
                         BACnetStack_AddBACnetSCAcceptUri(device, port, Constants::kRoleHubFunction,
                                                          reinterpret_cast<const std::uint8_t*>(uri.data()),
                                                          static_cast<std::uint32_t>(uri.size())) &&
                         BACnetStack_SetBACnetSCHubFunctionConfig(device, port, true, maxConnections);
    // Runs even after a refused step; the result reports only the setup above.
    BACnetStack_Tick();
    return started;
}

}  // namespace ZyrTest
