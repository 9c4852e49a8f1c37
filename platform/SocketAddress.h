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

// Ends a connected socket's traffic both ways at once: what waits to be sent
// is not sent, and the next write on it fails, so that the connection's
// owner closes it without waiting for the peer. The socket stays open.
void ShutDownSocket(SocketHandle socket);

// A second handle of the same connected socket, which stays open when the
// first is closed; kNoSocket when the system gives none.
SocketHandle DuplicateSocket(SocketHandle socket);

// Why a TCP listener cannot have `port` on the IPv4 address `host` ("" and
// "0.0.0.0" are every address), in the system's words ("Address already in
// use"); empty when it can, or when `host` is no IPv4 address. A socket is
// bound there with address reuse, as a listener's is, and closed at once.
std::string TcpListenRefusal(const std::string& host, std::uint16_t port);

// How this system's sockets take a listener's address: whether a socket of
// every address ("::") takes IPv4 peers as well unless told otherwise (not
// on Windows, where such a socket is IPv6 only), and whether an IPv4 address
// must be bound on an IPv4 socket (on Windows the socket library finds no
// IPv4 address for an IPv6 socket).
struct ListenerAddressing {
    bool dualStackByDefault = true;
    bool ipv4OnIpv4Socket = false;
};
ListenerAddressing SystemListenerAddressing();

}  // namespace ZyrPlatform
