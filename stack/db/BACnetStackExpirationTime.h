#pragma once

#include <cstdint>
#include <limits>

namespace ZyrBACnetStack {

// A subscription's expiration time (system-time seconds, 0 for none) moved
// by a clock change of `delta` seconds. No expiry stays none; any other
// saturates at the ends of the range and never becomes 0: 1 is the earliest
// time that still means a lifetime, so a subscription moved before it has
// expired but does not turn into one that never does.
inline std::uint64_t ShiftedExpirationTime(std::uint64_t expirationTime, std::int32_t delta) {
    if (expirationTime == 0) {
        return 0;
    }
    constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
    if (delta >= 0) {
        const auto forward = static_cast<std::uint64_t>(delta);
        return expirationTime > kLast - forward ? kLast : expirationTime + forward;
    }
    const auto back = static_cast<std::uint64_t>(-static_cast<std::int64_t>(delta));
    return expirationTime > back ? expirationTime - back : 1;
}

}  // namespace ZyrBACnetStack
