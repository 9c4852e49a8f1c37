#include "platform/SocketAddress.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

namespace ZyrPlatform {
namespace {

// The address a listener is looked for on: every address, or one IPv4 or IPv6 address.
struct ListenAddress {
    NumericAddressFamily family = NumericAddressFamily::kNone;  // kNone: every address
    in_addr ipv4{};
    in6_addr ipv6{};
    std::uint16_t port = 0;
};

bool IntOption(int fd, int level, int name, int& value) {
    socklen_t size = sizeof value;
    return ::getsockopt(fd, level, name, &value, &size) == 0;
}

// Whether the descriptor is a listening TCP socket; its address into `address`.
bool ListeningAddress(int fd, sockaddr_storage& address) {
    int listening = 0;
    int type = 0;
    socklen_t size = sizeof address;
    return IntOption(fd, SOL_SOCKET, SO_ACCEPTCONN, listening) && listening != 0 &&
           IntOption(fd, SOL_SOCKET, SO_TYPE, type) && type == SOCK_STREAM &&
           ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
}

// Calls `each` with every open descriptor of the process until it gives true; whether one did.
template <typename Each>
bool AnyDescriptor(const Each& each) {
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (descriptors == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = found ? nullptr : ::readdir(descriptors)) {
        const std::string_view name = entry->d_name;
        int fd = -1;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), fd);
        found = error == std::errc() && end == name.data() + name.size() && fd != ::dirfd(descriptors) && each(fd);
    }
    ::closedir(descriptors);
    return found;
}

// Whether the descriptor is a TCP socket listening on exactly `wanted`.
bool ListensOn(int fd, const ListenAddress& wanted) {
    sockaddr_storage address{};
    if (!ListeningAddress(fd, address)) {
        return false;
    }
    const bool every = wanted.family == NumericAddressFamily::kNone;
    if (address.ss_family == AF_INET) {
        const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(address);
        const in_addr_t expected = every ? htonl(INADDR_ANY) : wanted.ipv4.s_addr;
        return ntohs(ipv4.sin_port) == wanted.port && wanted.family != NumericAddressFamily::kIpv6 &&
               ipv4.sin_addr.s_addr == expected;
    }
    if (address.ss_family != AF_INET6) {
        return false;
    }
    const auto& ipv6 = reinterpret_cast<const sockaddr_in6&>(address);
    const in6_addr& expected = every ? in6addr_any : wanted.ipv6;
    int ipv6Only = 0;
    return ntohs(ipv6.sin6_port) == wanted.port && wanted.family != NumericAddressFamily::kIpv4 &&
           std::memcmp(&ipv6.sin6_addr, &expected, sizeof expected) == 0 &&
           (!every || (IntOption(fd, IPPROTO_IPV6, IPV6_V6ONLY, ipv6Only) && ipv6Only == 0));
}

}  // namespace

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

std::uint16_t PortOfSocketAddress(const void* socketAddress) {
    const auto* address = static_cast<const sockaddr*>(socketAddress);
    if (address != nullptr && address->sa_family == AF_INET) {
        return ntohs(static_cast<const sockaddr_in*>(socketAddress)->sin_port);
    }
    if (address != nullptr && address->sa_family == AF_INET6) {
        return ntohs(static_cast<const sockaddr_in6*>(socketAddress)->sin6_port);
    }
    return 0;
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

NumericAddressFamily FamilyOfNumericAddress(const std::string& text) {
    in_addr ipv4{};
    in6_addr ipv6{};
    if (::inet_pton(AF_INET, text.c_str(), &ipv4) == 1) {
        return NumericAddressFamily::kIpv4;
    }
    return ::inet_pton(AF_INET6, text.c_str(), &ipv6) == 1 ? NumericAddressFamily::kIpv6 : NumericAddressFamily::kNone;
}

bool ProcessListensOn(const std::string& host, std::uint16_t port) {
    ListenAddress wanted;
    wanted.port = port;
    if (!host.empty()) {
        wanted.family = FamilyOfNumericAddress(host);
        if (wanted.family == NumericAddressFamily::kNone) {
            return false;
        }
        ::inet_pton(AF_INET, host.c_str(), &wanted.ipv4);
        ::inet_pton(AF_INET6, host.c_str(), &wanted.ipv6);
    }
    // The process's open descriptors, as the system lists them.
    return AnyDescriptor([&wanted](int fd) { return ListensOn(fd, wanted); });
}

std::vector<SocketHandle> ListeningSocketsOnPort(std::uint16_t port) {
    std::vector<SocketHandle> found;
    AnyDescriptor([&found, port](int fd) {
        sockaddr_storage address{};
        if (ListeningAddress(fd, address) && PortOfSocketAddress(&address) == port) {
            found.push_back(static_cast<SocketHandle>(fd));
        }
        return false;
    });
    return found;
}

bool HasPendingConnection(SocketHandle socket) {
    pollfd waiting{static_cast<int>(socket), POLLIN, 0};
    return ::poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN) != 0;
}

}  // namespace ZyrPlatform
