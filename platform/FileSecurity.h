#pragma once

#include <cstdio>
#include <string>

namespace ZyrPlatform {

// True when users other than the file's owner (and the administrators) may
// read or write the file. A file whose permissions cannot be read counts as
// exposed.
bool IsFileExposedToOthers(const std::string& path);

// True when users other than the file's owner, the administrators and one
// group may read it, or others than they may write it: the group is the one
// this process runs as, or the group named `group` (where the system has
// groups of that kind). A file whose permissions cannot be read counts as
// exposed.
bool IsFileExposedBeyondGroup(const std::string& path, const std::string& group);

// For a warning about such a file: who may read it ("its owner and ..."),
// then this system's commands that restrict it to them.
std::string ExposedFileAdvice(const std::string& path, const std::string& group);

// Opens a file for appending that only its owner may read and write: a new
// file is created with owner-only access, an existing one is narrowed to it,
// and a symbolic link or anything but a regular file at the path is refused. Returns the open stream, or null with the
// system's reason in `error`.
std::FILE* OpenOwnerOnlyForAppend(const std::string& path, std::string& error);

}  // namespace ZyrPlatform
