// Winsock's headers before IP Helper's, which use their types.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>

#include <cstring>
#include <vector>

#include "platform/SocketAddress.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WinsockStartup.h"

namespace ZyrPlatform {

std::string NumericAddressText(const void* socketAddress) {
    const auto* address = static_cast<const sockaddr*>(socketAddress);
    char text[INET6_ADDRSTRLEN] = {};
    if (address == nullptr) {
        return {};
    }
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &static_cast<const sockaddr_in*>(socketAddress)->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &static_cast<const sockaddr_in6*>(socketAddress)->sin6_addr, text, sizeof text);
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
        ::shutdown(static_cast<SOCKET>(socket), SD_BOTH);
    }
}

SocketHandle DuplicateSocket(SocketHandle socket) {
    WSAPROTOCOL_INFOW info{};
    if (socket == kNoSocket || WSADuplicateSocketW(static_cast<SOCKET>(socket), GetCurrentProcessId(), &info) != 0) {
        return kNoSocket;
    }
    const SOCKET copy = WSASocketW(FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, &info, 0,
                                   WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    return copy != INVALID_SOCKET ? static_cast<SocketHandle>(copy) : kNoSocket;
}

std::uint16_t PeerPortOfSocket(SocketHandle socket) {
    sockaddr_storage address{};
    int size = sizeof address;
    if (socket == kNoSocket ||
        getpeername(static_cast<SOCKET>(socket), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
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
    StartWinsock();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (!host.empty() && inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        return {};
    }
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET) {
        return SystemErrorText(static_cast<std::uint32_t>(WSAGetLastError()));
    }
    // A listener on Windows takes its port exclusively (libwebsockets does
    // not ask for SO_REUSEADDR there, which would let another program take
    // the port as well): the probe does the same.
    const BOOL on = TRUE;
    setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
    std::string refusal;
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        refusal = SystemErrorText(static_cast<std::uint32_t>(WSAGetLastError()));
    }
    closesocket(socket);
    return refusal;
}

NumericAddressFamily FamilyOfNumericAddress(const std::string& text) {
    StartWinsock();
    in_addr ipv4{};
    in6_addr ipv6{};
    if (inet_pton(AF_INET, text.c_str(), &ipv4) == 1) {
        return NumericAddressFamily::kIpv4;
    }
    return inet_pton(AF_INET6, text.c_str(), &ipv6) == 1 ? NumericAddressFamily::kIpv6 : NumericAddressFamily::kNone;
}

namespace {

// The listening TCP sockets of a family of the whole system, as IP Helper
// lists them with their owners; empty when it lists none.
std::vector<unsigned char> ListenerTable(ULONG family) {
    std::vector<unsigned char> table;
    DWORD size = 0;
    DWORD result = ERROR_INSUFFICIENT_BUFFER;
    // The table can grow between the call that sizes it and the one that fills it.
    while (result == ERROR_INSUFFICIENT_BUFFER) {
        table.resize(size);
        result = GetExtendedTcpTable(table.empty() ? nullptr : table.data(), &size, FALSE, family,
                                     TCP_TABLE_OWNER_PID_LISTENER, 0);
    }
    if (result != NO_ERROR) {
        table.clear();
    }
    return table;
}

// Whether a listener of the table is this process's. One whose owner the
// system does not name (wine names none) counts as well: a listener this
// process has just made holds its address and port, which no other
// process's listener can hold beside it.
bool OwnedHere(DWORD owner, DWORD self) {
    return owner == self || owner == 0;
}

}  // namespace

// Windows keeps no switch for a socket of "::" that takes IPv4 peers in its
// table: any such socket counts for every address.
bool ProcessListensOn(const std::string& host, std::uint16_t port) {
    const NumericAddressFamily family = host.empty() ? NumericAddressFamily::kNone : FamilyOfNumericAddress(host);
    if (!host.empty() && family == NumericAddressFamily::kNone) {
        return false;
    }
    in_addr ipv4{};
    in6_addr ipv6{};
    if (!host.empty()) {
        inet_pton(AF_INET, host.c_str(), &ipv4);
        inet_pton(AF_INET6, host.c_str(), &ipv6);
    }
    const DWORD self = GetCurrentProcessId();
    const u_short networkPort = htons(port);
    if (family != NumericAddressFamily::kIpv6) {
        const std::vector<unsigned char> table = ListenerTable(AF_INET);
        const auto* rows = table.empty() ? nullptr : reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(table.data());
        for (DWORD index = 0; rows != nullptr && index < rows->dwNumEntries; ++index) {
            const MIB_TCPROW_OWNER_PID& row = rows->table[index];
            if (OwnedHere(row.dwOwningPid, self) && static_cast<u_short>(row.dwLocalPort) == networkPort &&
                row.dwLocalAddr == (host.empty() ? htonl(INADDR_ANY) : ipv4.s_addr)) {
                return true;
            }
        }
    }
    if (family != NumericAddressFamily::kIpv4) {
        const std::vector<unsigned char> table = ListenerTable(AF_INET6);
        const auto* rows = table.empty() ? nullptr : reinterpret_cast<const MIB_TCP6TABLE_OWNER_PID*>(table.data());
        const in6_addr expected = host.empty() ? in6_addr{} : ipv6;
        for (DWORD index = 0; rows != nullptr && index < rows->dwNumEntries; ++index) {
            const MIB_TCP6ROW_OWNER_PID& row = rows->table[index];
            if (OwnedHere(row.dwOwningPid, self) && static_cast<u_short>(row.dwLocalPort) == networkPort &&
                std::memcmp(row.ucLocalAddr, &expected, sizeof expected) == 0) {
                return true;
            }
        }
    }
    return false;
}

std::vector<SocketHandle> ListeningSocketsOnPort(std::uint16_t /*port*/) {
    return {};
}

bool HasPendingConnection(SocketHandle socket) {
    WSAPOLLFD waiting{static_cast<SOCKET>(socket), POLLRDNORM, 0};
    return WSAPoll(&waiting, 1, 0) == 1 && (waiting.revents & POLLRDNORM) != 0;
}

}  // namespace ZyrPlatform
