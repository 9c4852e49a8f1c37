#include "hub/transport/ListenAddressOptions.h"

#include <libwebsockets.h>

#include <cstring>

#include "platform/SocketAddress.h"

namespace ZyrSc {

std::uint64_t ListenAddressOptions(const char* iface) {
    const ZyrPlatform::ListenerAddressing addressing = ZyrPlatform::SystemListenerAddressing();
    std::uint64_t options = 0;
    if (iface == nullptr && !addressing.dualStackByDefault) {
        // Without the value bit: IPV6_V6ONLY off.
        options |= LWS_SERVER_OPTION_IPV6_V6ONLY_MODIFY;
    }
    if (iface != nullptr && addressing.ipv4OnIpv4Socket && std::strchr(iface, ':') == nullptr) {
        options |= LWS_SERVER_OPTION_DISABLE_IPV6;
    }
    return options;
}

}  // namespace ZyrSc
