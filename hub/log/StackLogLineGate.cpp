/*
 * Builds a text key from a log line's place and its current source, and lets the repeat limiter
 * decide by that key whether the line is written.
 */
#include "hub/log/StackLogLineGate.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace ZyrSc {

bool StackLogLineGate::Admit(std::uint8_t /*level*/, const char* scope, const char* method, std::int32_t line) {
    char site[256];
    const int length = std::snprintf(site, sizeof site, "%s::%s:%d", scope != nullptr ? scope : "",
                                     method != nullptr ? method : "", static_cast<int>(line));
    // snprintf returns the length the whole text would have had, so a 300-character site is kept
    // as its first 255; a negative result leaves the site empty.
    const std::size_t kept = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), sizeof site - 1);
    std::string key(site, kept);
    const std::string source = source_ ? source_() : std::string();
    if (!source.empty()) {
        key += " for " + source;
    }
    return limiter_.Admit(LogLineKind::kStackLine, key);
}

bool AdmitStackLogLine(void* gate, std::uint8_t level, const char* scope, const char* method, std::int32_t line) {
    return gate == nullptr || static_cast<StackLogLineGate*>(gate)->Admit(level, scope, method, line);
}

}  // namespace ZyrSc
