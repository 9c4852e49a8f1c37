#include "platform/SocketAddress.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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

void ShutDownSocket(SocketHandle socket) {
    if (socket != kNoSocket) {
        ::shutdown(static_cast<int>(socket), SHUT_RDWR);
    }
}

SocketHandle DuplicateSocket(SocketHandle socket) {
    if (socket == kNoSocket) {
        return kNoSocket;
    }
    const int copy = ::fcntl(static_cast<int>(socket), F_DUPFD_CLOEXEC, 0);
    return copy >= 0 ? static_cast<SocketHandle>(copy) : kNoSocket;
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

std::string TcpListenRefusal(const std::string& host, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (!host.empty() && ::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        return {};
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::error_code(errno, std::generic_category()).message();
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    std::string refusal;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        refusal = std::error_code(errno, std::generic_category()).message();
    }
    ::close(fd);
    return refusal;
}

ListenerAddressing SystemListenerAddressing() {
    return {};
}

}  // namespace ZyrPlatform
