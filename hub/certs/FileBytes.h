#pragma once

#include <string>

namespace ZyrSc {

// The whole file as raw octets (no line-end translation) in `out`; false
// when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& out);

// The whole file as raw octets; empty when it cannot be read, so that a
// missing and an empty file look alike.
std::string ReadWholeFile(const std::string& path);

}  // namespace ZyrSc
