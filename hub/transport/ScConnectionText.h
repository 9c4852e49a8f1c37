#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct lws;

namespace ZyrSc {

// The remote address of a connection as AddressAndPort writes it.
std::string PeerAddressOfConnection(lws* wsi);

// One connection's remote end as every line, event and page shows it: the
// address (an IPv4-mapped IPv6 address shortened to the IPv4 address, an
// IPv6 address in square brackets), ":" and the port ("?" for an unknown
// address or port 0): "192.0.2.7:55554", "[2001:db8::7]:55554".
std::string AddressAndPort(std::string_view address, unsigned port);

// An IPv4-mapped IPv6 address ("::ffff:192.0.2.1") shortened to the IPv4
// address; any other address as it stands.
std::string_view WithoutIpv4MappedPrefix(std::string_view address);

// The remote host of AddressAndPort's text, as FormatSocketAddress shows
// it: what comes before its last ":" (all of it when there is none) without
// square brackets, an IPv4-mapped IPv6 address shortened to the IPv4 address.
std::string_view RemoteHost(std::string_view addressAndPort);

// The numeric text of a socket address (a sockaddr) without port; an IPv4-mapped IPv6
// address is shortened to the IPv4 address; "?" when there is none.
std::string FormatSocketAddress(const void* socketAddress);
// The same with its port, as AddressAndPort writes it.
std::string FormatSocketAddressAndPort(const void* socketAddress);

// How the log tells a WebSocket close code: "close code 1000", or for 0
// "no close frame: the connection dropped".
std::string CloseCodeText(std::uint32_t code);

// Whether a comma-separated Sec-WebSocket-Protocol list names `name`
// exactly (items trimmed of blanks and tabs, case counts).
bool SubprotocolListContains(std::string_view list, std::string_view name);

// Writes the stack's string of a connection over `out`, reusing its storage:
// the URI, then for an accepted connection (client number not 0) "|client="
// and the number in decimal.
void AssignConnectionString(std::string& out, const std::string& uri, std::uint64_t clientNumber);

// The client number that an accepted connection's string names under the
// listening URI: the URI, "|client=" and the number in decimal as
// AssignConnectionString writes it (no sign, no leading zero); else nothing.
std::optional<std::uint64_t> ClientNumberOfConnection(std::string_view connection, std::string_view listeningUri);

}  // namespace ZyrSc
