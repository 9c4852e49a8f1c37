#include "platform/SystemIdentity.h"

namespace ZyrPlatform {

const char* BuildPlatformPath() {
    return "win32/x64";
}

const char* BuildSystemName() {
    return "Windows";
}

std::string RunningSystemText() {
    return {};
}

std::string ShellWord(std::string_view word) {
    if (!word.empty() && word.find_first_of(" \t\"&|<>^()%!") == std::string_view::npos) {
        return std::string(word);
    }
    // The command prompt knows no escape inside double quotes; a path holds no double quote.
    std::string quoted = "\"";
    for (const char c : word) {
        if (c != '"') {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace ZyrPlatform
