#pragma once

#include <string>

namespace ZyrSc {

// True when the path names an existing regular file; false for a missing
// path, a folder or a status that cannot be read.
bool IsRegularFile(const std::string& path);

// The whole file as raw octets (no line-end translation) in `out`; false
// when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& out);

// True when something (a file or a folder) is at the path; a path whose
// status cannot be read counts as absent.
bool PathExists(const std::string& path);

// The whole file as raw octets; empty when it cannot be read, so that a
// missing and an empty file look alike.
std::string ReadWholeFile(const std::string& path);

}  // namespace ZyrSc
