/*
 * Writes a small shell script and makes it executable. The script finds its folder from the path
 * it was started by, so its records land beside it wherever the caller runs.
 */
#include "tests/support/RecordingProgram.h"

#include <sys/stat.h>

namespace ZyrTest {

std::string WriteRecordingProgram(const TempDir& dir, const std::string& name) {
    const std::string path = dir.Write(name,
                                       "#!/bin/sh\n"
                                       "here=$(dirname \"$0\")\n"
                                       "printf '%s\\n' \"$*\" >> \"$here/calls\"\n"
                                       "[ -f \"$here/$1.status\" ] && exit $(cat \"$here/$1.status\")\n"
                                       "exit 0\n");
    // Without the execute bits the script could not be started directly by its path.
    chmod(path.c_str(), 0755);
    return path;
}

}  // namespace ZyrTest
