#pragma once

#include <string>
#include <string_view>

struct lws;

namespace ZyrSc {

// The remote IP address of a connection, ":" and its port ("?" for what is unknown).
std::string PeerAddressOfConnection(lws* wsi);

// The numeric text of a socket address (a sockaddr) without port; an IPv4-mapped IPv6
// address is shortened to the IPv4 address; "?" when there is none.
std::string FormatSocketAddress(const void* socketAddress);

// Whether a comma-separated Sec-WebSocket-Protocol list names `name`
// exactly (items trimmed of blanks and tabs, case counts).
bool SubprotocolListContains(std::string_view list, std::string_view name);

}  // namespace ZyrSc
