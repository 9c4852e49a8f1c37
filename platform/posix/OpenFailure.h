#pragma once

#include <string>

namespace ZyrPlatform {

// Why `path` could not be opened for reading, or with `writing` for writing
// (made when missing), after the error `error` (an errno value): the
// system's words in lower case and, for a denied access, the first file or
// folder on the way that this process may not pass, its owner, group and
// mode, the user and group this process runs as, and the chown that lets
// it in.
std::string OpenFailure(const std::string& path, int error, bool writing);

// The system's words for an errno value, beginning in lower case.
std::string SystemWords(int error);

}  // namespace ZyrPlatform
