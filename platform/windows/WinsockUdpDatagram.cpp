/*
 * Receives, sends and closes IPv4 UDP sockets. Addresses pass through in network byte order, while
 * ports are in host order for the caller and converted here. Zero octets stands for nothing done,
 * whatever the cause.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <climits>

#include "platform/UdpDatagram.h"

namespace ZyrPlatform {

namespace {

SOCKET SocketOf(SocketHandle socket) {
    return static_cast<SOCKET>(socket);
}

}  // namespace

// Never waits: Winsock has no per-call non-blocking flag, so the socket is
// asked first whether a datagram is there.
std::size_t ReceiveDatagram(SocketHandle socket, std::uint8_t* buffer, std::size_t size, std::uint32_t& address,
                            std::uint16_t& port) {
    if (socket == kNoSocket || buffer == nullptr || size == 0) {
        return 0;
    }
    WSAPOLLFD ready{};
    ready.fd = SocketOf(socket);
    ready.events = POLLRDNORM;
    // The zero timeout makes this a poll; recvfrom on a blocking socket would otherwise wait for a
    // datagram.
    if (WSAPoll(&ready, 1, 0) <= 0 || (ready.revents & POLLRDNORM) == 0) {
        return 0;
    }
    sockaddr_in from{};
    int fromLength = sizeof(from);
    const int got =
        recvfrom(SocketOf(socket), reinterpret_cast<char*>(buffer), static_cast<int>(size > INT_MAX ? INT_MAX : size),
                 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    // Covers an empty datagram and one larger than the buffer, which Winsock reports as an error
    // after dropping the excess. The caller's address and port stay as they were.
    if (got <= 0 || from.sin_family != AF_INET) {
        return 0;
    }
    address = from.sin_addr.s_addr;
    port = ntohs(from.sin_port);
    return static_cast<std::size_t>(got);
}

std::size_t SendDatagram(SocketHandle socket, std::uint32_t address, std::uint16_t port, const std::uint8_t* octets,
                         std::size_t length) {
    // An oversized length is refused, not clipped as in receiving, since clipping would send a
    // different datagram.
    if (socket == kNoSocket || octets == nullptr || length == 0 || length > INT_MAX) {
        return 0;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    // Port 47808 (0xBAC0) goes out as the octets BA C0, and ntohs in ReceiveDatagram turns them
    // back into 47808.
    to.sin_port = htons(port);
    const int sent = sendto(SocketOf(socket), reinterpret_cast<const char*>(octets), static_cast<int>(length), 0,
                            reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    return sent > 0 ? static_cast<std::size_t>(sent) : 0;
}

void CloseSocket(SocketHandle socket) {
    if (socket != kNoSocket) {
        closesocket(SocketOf(socket));
    }
}

}  // namespace ZyrPlatform
