#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZyrSc {

// The interface text a libwebsockets listener on `host` is given: empty for
// every address ("", "0.0.0.0" and "::"), the address itself for any other
// IPv4 or IPv6 address (IPv6 without brackets); none for text that is no IP
// address (a host or interface name, "999.1.1.1"), which a listener refuses
// rather than hand it to the library, which takes interface names too.
std::optional<std::string> ListenInterface(std::string_view host);

// The libwebsockets context options a listener on `iface` (null: every
// address) needs, so that it listens on exactly that address, the same on
// every system, or its context is not made: every address is one IPv6
// socket that takes IPv4 peers too, an IPv4 address an IPv4 socket, and an
// IPv6 address an IPv6 socket that takes no IPv4 peers. The system's own
// defaults play no part: whether an IPv6 socket takes IPv4 peers unless
// told (yes on Linux, where a sysctl can change it; no on Windows), and what
// an IPv6 socket given an IPv4 address binds (every address on Linux, none
// on Windows). Other text gets the failure option alone.
std::uint64_t ListenAddressOptions(const char* iface);

}  // namespace ZyrSc
