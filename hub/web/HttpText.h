#pragma once

#include <string>
#include <string_view>

namespace ZyrSc {

// True for a peer address of this computer: after a leading "::ffff:", "::1",
// anything beginning "127." or "localhost" (byte-exact).
bool IsLoopbackAddress(std::string_view address);

// "+" becomes a space and "%" with two hexadecimal digits the octet they
// give; everything else, a lone "%" included, stays.
std::string UrlDecode(std::string_view text);

// True when a Host header value names this computer: "localhost" in any
// case, "::1" or a dotted IPv4 address 127.x.x.x, bare or with ":" and a
// port of 1 to 5 digits (IPv6 in square brackets; a bare one has no port).
bool IsLoopbackHost(std::string_view host);

// The name of a Host header value in lower case, without its port and the
// square brackets of an IPv6 address; false when the value is malformed (a
// "[" without "]", a port that is not 1 to 5 digits).
bool HostHeaderName(std::string_view host, std::string& name);

// True when a Host header value is an address literal (a dotted IPv4
// address or an IPv6 address), which no DNS answer can stand for.
bool IsAddressLiteralHost(std::string_view host);

}  // namespace ZyrSc
