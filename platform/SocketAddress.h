#pragma once

#include <cstdint>
#include <string>

#include "platform/UdpDatagram.h"

namespace ZyrPlatform {

// The numeric text of a socket address without its port ("192.0.2.1",
// "2001:db8::1"); empty when there is none or it is neither IPv4 nor IPv6.
std::string NumericAddressText(const void* socketAddress);

// The remote port of a connected socket; 0 when it cannot be read.
std::uint16_t PeerPortOfSocket(SocketHandle socket);

}  // namespace ZyrPlatform
