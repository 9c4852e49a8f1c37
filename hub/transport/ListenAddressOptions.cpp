#include "hub/transport/ListenAddressOptions.h"

#include <libwebsockets.h>

#include "platform/SocketAddress.h"

namespace ZyrSc {

std::optional<std::string> ListenInterface(std::string_view host) {
    if (host.empty() || host == "0.0.0.0" || host == "::") {
        return std::string();
    }
    const std::string address(host);
    if (ZyrPlatform::FamilyOfNumericAddress(address) == ZyrPlatform::NumericAddressFamily::kNone) {
        return std::nullopt;
    }
    return address;
}

std::uint64_t ListenAddressOptions(const char* iface) {
    // A listener whose address cannot be bound fails its context rather than
    // keep a context that listens nowhere.
    std::uint64_t options = LWS_SERVER_OPTION_FAIL_UPON_UNABLE_TO_BIND;
    if (iface == nullptr) {
        return options | LWS_SERVER_OPTION_IPV6_V6ONLY_MODIFY;  // without the value bit: IPV6_V6ONLY off
    }
    switch (ZyrPlatform::FamilyOfNumericAddress(iface)) {
        case ZyrPlatform::NumericAddressFamily::kIpv4:
            return options | LWS_SERVER_OPTION_DISABLE_IPV6;
        case ZyrPlatform::NumericAddressFamily::kIpv6:
            return options | LWS_SERVER_OPTION_IPV6_V6ONLY_MODIFY | LWS_SERVER_OPTION_IPV6_V6ONLY_VALUE;
        case ZyrPlatform::NumericAddressFamily::kNone:
            break;
    }
    return options;
}

}  // namespace ZyrSc
