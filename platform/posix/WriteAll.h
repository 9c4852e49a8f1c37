#pragma once

#include <string_view>

namespace ZyrPlatform {

// Writes all of `bytes` to the descriptor, resuming after interruptions and
// short writes. False when a write fails (errno tells why).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace ZyrPlatform
