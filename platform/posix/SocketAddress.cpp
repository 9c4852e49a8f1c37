#include "platform/SocketAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace ZyrPlatform {

std::string NumericAddressText(const void* socketAddress) {
    const auto* address = static_cast<const sockaddr*>(socketAddress);
    char text[INET6_ADDRSTRLEN] = {};
    if (address == nullptr) {
        return {};
    }
    if (address->sa_family == AF_INET) {
        ::inet_ntop(AF_INET, &static_cast<const sockaddr_in*>(socketAddress)->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        ::inet_ntop(AF_INET6, &static_cast<const sockaddr_in6*>(socketAddress)->sin6_addr, text, sizeof text);
    }
    return text;
}

std::uint16_t PeerPortOfSocket(SocketHandle socket) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (socket == kNoSocket ||
        ::getpeername(static_cast<int>(socket), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return 0;
    }
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    }
    return 0;
}

}  // namespace ZyrPlatform
