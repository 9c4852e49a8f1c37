#pragma once

#include <string>
#include <string_view>

namespace ZyrPlatform {

// Small files that this user's own programs read while the process runs (a
// page handed to the browser), kept where the system keeps such files for
// the user: on POSIX the runtime folder $XDG_RUNTIME_DIR when it is the
// user's own and closed to others, else a folder of this process's own, for
// its owner alone, in the temporary folder; on Windows the user's own
// temporary folder.
class RuntimeFiles {
public:
    virtual ~RuntimeFiles() = default;

    // Writes `contents` into a new file named `prefix`, something unique and
    // `suffix`, which no other user may open from the moment it exists (mode
    // 0600 on POSIX, an access list for the current user alone on Windows).
    // Its path in `path`; false with the system's reason in `error`, and
    // then no file is left behind.
    virtual bool CreatePrivate(std::string_view prefix, std::string_view suffix, std::string_view contents,
                               std::string& path, std::string& error) = 0;

    // Removes a file that CreatePrivate made, and the folder made for it, if any.
    virtual void Remove(const std::string& path) = 0;
};

// This process's.
RuntimeFiles& ProcessRuntimeFiles();

}  // namespace ZyrPlatform
