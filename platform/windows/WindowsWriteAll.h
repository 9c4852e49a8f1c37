#pragma once

#include <windows.h>

#include <string_view>

namespace ZyrPlatform {

// Writes all of `bytes` to the open file, in chunks the system takes. False
// when a write fails (GetLastError tells why).
bool WriteAll(HANDLE file, std::string_view bytes);

// Writes all of `bytes` to a new file, puts them on the disk first when
// `flush`, and closes it either way. False with the system's error code of
// what failed in `reason`.
bool WriteAllAndClose(HANDLE file, std::string_view bytes, bool flush, DWORD& reason);

}  // namespace ZyrPlatform
