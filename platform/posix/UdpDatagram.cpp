#include "platform/UdpDatagram.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ZyrPlatform {

namespace {

int FdOf(SocketHandle socket) { return static_cast<int>(socket); }

}  // namespace

std::size_t ReceiveDatagram(SocketHandle socket, std::uint8_t* buffer, std::size_t size,
                            std::uint32_t& address, std::uint16_t& port) {
    if (socket == kNoSocket || buffer == nullptr || size == 0) {
        return 0;
    }
    sockaddr_in from{};
    socklen_t fromLength = sizeof(from);
    const ssize_t got = recvfrom(FdOf(socket), buffer, size, MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (got <= 0 || from.sin_family != AF_INET) {
        return 0;
    }
    address = from.sin_addr.s_addr;
    port = ntohs(from.sin_port);
    return static_cast<std::size_t>(got);
}

std::size_t SendDatagram(SocketHandle socket, std::uint32_t address, std::uint16_t port,
                         const std::uint8_t* octets, std::size_t length) {
    if (socket == kNoSocket || octets == nullptr || length == 0) {
        return 0;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    to.sin_port = htons(port);
    const ssize_t sent = sendto(FdOf(socket), octets, length, 0,
                                reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    return sent > 0 ? static_cast<std::size_t>(sent) : 0;
}

void CloseSocket(SocketHandle socket) {
    if (socket != kNoSocket) {
        close(FdOf(socket));
    }
}

}  // namespace ZyrPlatform
