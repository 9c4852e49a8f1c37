#pragma once

#include <cstdint>

namespace ZyrSc {

// A kind of log line a remote peer can cause again and again.
enum class LogLineKind : std::uint8_t {
#define ZYR_LOG_LINE_KIND(Id, Number, Name) Id = Number,
#include "hub/log/LogLineKinds.def"
#undef ZYR_LOG_LINE_KIND
};

// The words a summary uses for lines of the kind; "?" for a value without a row.
constexpr const char* LogLineKindName(LogLineKind kind) {
    switch (kind) {
#define ZYR_LOG_LINE_KIND(Id, Number, Name) \
    case LogLineKind::Id:                   \
        return Name;
#include "hub/log/LogLineKinds.def"
#undef ZYR_LOG_LINE_KIND
    }
    return "?";
}

}  // namespace ZyrSc
