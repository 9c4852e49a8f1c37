#pragma once

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// The octets each max-APDU-length-accepted code of a confirmed request
// stands for, codes 0 to 5 in order; the larger codes are reserved.
inline constexpr std::array<std::uint16_t, 6> kMaxApduLengthOfCode = {50, 128, 206, 480, 1024, 1476};

}  // namespace ZyrBACnetStack
