#pragma once

#include <cstddef>
#include <cstdint>

namespace ZyrPlatform {

// A datagram socket handle; all bits set means none.
using SocketHandle = std::uint64_t;
inline constexpr SocketHandle kNoSocket = ~SocketHandle{0};

// Receives one IPv4 datagram without waiting. Returns its length (cut to
// `size`), 0 when none is waiting or on failure. The sender's address is in
// network order, its port in host order.
std::size_t ReceiveDatagram(SocketHandle socket, std::uint8_t* buffer, std::size_t size,
                            std::uint32_t& address, std::uint16_t& port);

// Sends one IPv4 datagram; the address is in network order, the port in host
// order. Returns the number of octets sent, 0 on failure.
std::size_t SendDatagram(SocketHandle socket, std::uint32_t address, std::uint16_t port,
                         const std::uint8_t* octets, std::size_t length);

// Closes the socket.
void CloseSocket(SocketHandle socket);

}  // namespace ZyrPlatform
