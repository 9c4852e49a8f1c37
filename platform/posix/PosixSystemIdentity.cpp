#include "platform/SystemIdentity.h"

#include <sys/utsname.h>

namespace ZyrPlatform {

const char* BuildPlatformPath() {
#if defined(__aarch64__)
    return "linux/arm64";
#else
    return "linux/x64";
#endif
}

const char* BuildSystemName() {
    return "Linux";
}

std::string RunningSystemText() {
    utsname names{};
    if (uname(&names) != 0) {
        return {};
    }
    return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

std::string ShellWord(std::string_view word) {
    bool plain = !word.empty();
    for (const char c : word) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          std::string_view("/._-+=:,@%").find(c) != std::string_view::npos;
        plain = plain && safe;
    }
    if (plain) {
        return std::string(word);
    }
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace ZyrPlatform
