/*
 * Returns the name gethostname reports, or an empty string when it fails.
 */
#include "platform/HostName.h"

#include <unistd.h>

namespace ZyrPlatform {

std::string ComputerHostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    return name;
}

}  // namespace ZyrPlatform
