#pragma once

#include <cstdint>

namespace ZyrSc {

// The libwebsockets context options a listener on `iface` (null: every
// address) needs on this system, so that it takes the same peers everywhere:
// a listener of every address takes IPv4 and IPv6 peers, and one of an IPv4
// address is bound to exactly that address.
std::uint64_t ListenAddressOptions(const char* iface);

}  // namespace ZyrSc
