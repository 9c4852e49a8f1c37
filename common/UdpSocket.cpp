/*
 * Guards the platform's datagram calls with the socket's open flag, so callers can use an endpoint
 * that has no socket.
 */
#include "common/UdpSocket.h"

namespace ZyrCommon {

std::size_t UdpReceive(const UdpSocket& socket, std::uint8_t* buffer, std::size_t size,
                       std::uint32_t& address, std::uint16_t& port) {
    if (!socket.open || buffer == nullptr) {
        return 0;
    }
    return ZyrPlatform::ReceiveDatagram(socket.handle, buffer, size, address, port);
}

std::size_t UdpSendTo(const UdpSocket& socket, std::uint32_t address, std::uint16_t port,
                      const std::uint8_t* octets, std::size_t length) {
    if (!socket.open) {
        return 0;
    }
    return ZyrPlatform::SendDatagram(socket.handle, address, port, octets, length);
}

void UdpClose(UdpSocket& socket) {
    if (socket.open) {
        ZyrPlatform::CloseSocket(socket.handle);
    }
    // Resetting both fields makes a second call harmless: the handle is not closed twice, and
    // later sends and receives return 0.
    socket.handle = ZyrPlatform::kNoSocket;
    socket.open = false;
}

}  // namespace ZyrCommon
