#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/UdpDatagram.h"

namespace ZyrCommon {

// An IPv4 datagram socket of a BACnet/IP endpoint.
struct UdpSocket {
    ZyrPlatform::SocketHandle handle = ZyrPlatform::kNoSocket;
    bool open = false;
};

// One datagram without waiting: its length, 0 when the socket is not open,
// the buffer is absent or nothing was received. The address is in network
// order, the port in host order.
std::size_t UdpReceive(const UdpSocket& socket, std::uint8_t* buffer, std::size_t size,
                       std::uint32_t& address, std::uint16_t& port);

// The number of octets sent, 0 on any failure.
std::size_t UdpSendTo(const UdpSocket& socket, std::uint32_t address, std::uint16_t port,
                      const std::uint8_t* octets, std::size_t length);

// Closes an open socket and marks it as none.
void UdpClose(UdpSocket& socket);

}  // namespace ZyrCommon
