#include <winsock2.h>
#include <ws2tcpip.h>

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

ListenerAddressing SystemListenerAddressing() {
    ListenerAddressing addressing;
    addressing.dualStackByDefault = false;
    addressing.ipv4OnIpv4Socket = true;
    return addressing;
}

}  // namespace ZyrPlatform
