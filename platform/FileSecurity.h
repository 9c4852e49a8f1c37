#pragma once

#include <cstdio>
#include <string>

namespace ZyrPlatform {

// True when users other than the file's owner (and the administrators) may
// read or write the file. A file whose permissions cannot be read counts as
// exposed.
bool IsFileExposedToOthers(const std::string& path);

// Opens a file for appending that only its owner may read and write: a new
// file is created with owner-only access, an existing one is narrowed to it,
// and a symbolic link or anything but a regular file at the path is refused. Returns the open stream, or null with the
// system's reason in `error`.
std::FILE* OpenOwnerOnlyForAppend(const std::string& path, std::string& error);

}  // namespace ZyrPlatform
