/*
 * Builds both addresses as plain text and opens no socket, so a result does not show that anything
 * listens there. The network adapters are asked only when the settings choose none.
 */
#include "hub/runtime/HubAddresses.h"

#include "common/LocalIPv4.h"
#include "hub/runtime/AdapterResolution.h"

namespace ZyrSc {

namespace {

constexpr Ipv4Octets kLoopbackAddress{127, 0, 0, 1};
constexpr const char* kLoopbackHost = "127.0.0.1";

}  // namespace

std::string FormatHubUri(const HubSettings& settings, ZyrPlatform::NetworkAdapters& adapters) {
    Ipv4Octets address = kLoopbackAddress;
    Ipv4Octets mask{};
    if (settings.adapterChosen) {
        address = UnpackIPv4(settings.adapterAddress);
    } else if (!ZyrCommon::GetLocalIPv4(adapters, address, mask)) {
        // The failed lookup was given `address` to write to, so the loopback address is set again
        // rather than relied on.
        address = kLoopbackAddress;
    }
    return "wss://" + FormatIPv4(address) + ":" + std::to_string(settings.scPort) + "/";
}

std::string FormatHubUri(const HubSettings& settings) {
    return FormatHubUri(settings, ZyrPlatform::ProcessNetworkAdapters());
}

std::string StatusPageHost(std::string_view httpBind) {
    if (httpBind.empty() || httpBind == "0.0.0.0" || httpBind == "::") {
        return kLoopbackHost;
    }
    if (httpBind.find(':') != std::string_view::npos) {
        // A colon marks an IPv6 address; the brackets keep its colons apart from the port's, as in
        // "[::1]:8080".
        return std::string("[").append(httpBind).append("]");
    }
    return std::string(httpBind);
}

std::string StatusPageUrl(const HubSettings& settings) {
    return std::string(settings.httpTls ? "https" : "http") + "://" + StatusPageHost(settings.httpBind) + ":" +
           std::to_string(settings.httpPort) + "/";
}

}  // namespace ZyrSc
