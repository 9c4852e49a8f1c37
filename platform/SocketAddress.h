#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/UdpDatagram.h"

namespace ZyrPlatform {

// The numeric text of a socket address without its port ("192.0.2.1",
// "2001:db8::1"); empty when there is none or it is neither IPv4 nor IPv6.
std::string NumericAddressText(const void* socketAddress);

// The port of a socket address (a sockaddr of IPv4 or IPv6); 0 for none.
std::uint16_t PortOfSocketAddress(const void* socketAddress);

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

// The family of an IP address written as numeric text: IPv4 ("192.0.2.1"),
// IPv6 ("2001:db8::1", without brackets), or none for any other text (a
// host or interface name, "999.1.1.1", "").
enum class NumericAddressFamily { kNone, kIpv4, kIpv6 };
NumericAddressFamily FamilyOfNumericAddress(const std::string& text);

// Whether a TCP socket of this process listens on `port` of exactly the
// address `host` names: an IPv4 or IPv6 address, or every address for ""
// (an IPv6 socket of "::" that takes IPv4 peers too, or one of "0.0.0.0"
// where the system has no IPv6). A listener of every address does not count
// for one address, nor one of an address for every address.
bool ProcessListensOn(const std::string& host, std::uint16_t port);

// The TCP sockets of this process that listen on `port`, of any address;
// none where the system does not list them to the process (Windows).
std::vector<SocketHandle> ListeningSocketsOnPort(std::uint16_t port);

// Whether a connection waits on the listening socket to be accepted.
bool HasPendingConnection(SocketHandle socket);

}  // namespace ZyrPlatform
