#include "hub/host/StackLogLineSink.h"

#include <string_view>

#include "hub/log/LogSink.h"
#include "stack/api/BACnetStackConstants.h"

namespace ZyrSc {
namespace {

namespace Constants = ZyrBACnetStack::BACnetStackConstants;

std::int32_t HubLevel(std::uint8_t level) {
    switch (level) {
        case Constants::kLogLineError:
            return kLogError;
        case Constants::kLogLineDebug:
            return kLogDebug;
        default:
            return kLogInfo;
    }
}

// The words of a stack line "::<class>::<method>() in file: <file>(<line>) -
// <level text><message>" that are the operator's: the message, without the
// place in the source and without the level's word, which the log line's
// label says. A line of another shape as it stands.
std::string_view OperatorWords(std::string_view line) {
    constexpr std::string_view kFile = "() in file: ";
    constexpr std::string_view kEnd = ") - ";
    constexpr std::string_view kLevelWords[] = {"Error: ", "FYI: ", "DEBUG: "};
    const std::size_t file = line.rfind("::", 0) == 0 ? line.find(kFile) : std::string_view::npos;
    const std::size_t end = file == std::string_view::npos ? file : line.find(kEnd, file + kFile.size());
    if (end == std::string_view::npos) {
        return line;
    }
    std::string_view message = line.substr(end + kEnd.size());
    for (const std::string_view word : kLevelWords) {
        if (message.rfind(word, 0) == 0) {
            message.remove_prefix(word.size());
            break;
        }
    }
    return message;
}

void WriteLine(LogSink& sink, std::int32_t level, const char* line, std::uint32_t length) {
    const std::string_view whole(line, length);
    // Where in the stack's source a line comes from is for the developer.
    sink.ForeignText(kLogDebug, LogSource::Stack, whole);
    sink.ForeignText(level, LogSource::Stack, OperatorWords(whole));
}

}  // namespace

void WriteStackLogLine(void* log, std::uint8_t level, const char* line, std::uint32_t length) {
    if (log != nullptr && line != nullptr) {
        WriteLine(*static_cast<LogSink*>(log), HubLevel(level), line, length);
    }
}

void WriteStackLogLineInContext(void* context, std::uint8_t level, const char* line, std::uint32_t length) {
    if (context == nullptr || line == nullptr) {
        return;
    }
    const StackLogLineContext& hub = *static_cast<const StackLogLineContext*>(context);
    std::int32_t hubLevel = HubLevel(level);
    if (hubLevel == kLogError && hub.processingReceived && hub.processingReceived()) {
        hubLevel = kLogInfo;
    }
    WriteLine(hub.log, hubLevel, line, length);
}

}  // namespace ZyrSc
