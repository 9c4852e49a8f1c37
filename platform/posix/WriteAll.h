#pragma once

#include <string_view>

namespace ZyrPlatform {

// Writes all of `bytes` to the descriptor, resuming after interruptions and
// short writes. False when a write fails (errno tells why).
bool WriteAll(int fd, std::string_view bytes);

// Writes all of `bytes` to a new file's descriptor, puts them on the disk
// first when `flush`, and closes it either way. False with the errno value
// of what failed in `reason`.
bool WriteAllAndClose(int fd, std::string_view bytes, bool flush, int& reason);

}  // namespace ZyrPlatform
