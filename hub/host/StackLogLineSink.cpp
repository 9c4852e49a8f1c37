#include "hub/host/StackLogLineSink.h"

#include <cctype>
#include <charconv>
#include <string>
#include <string_view>

#include "common/BacnetNames.h"
#include "stack/api/BACnetStackConstants.h"

namespace ZyrSc {
namespace {

namespace Constants = ZyrBACnetStack::BACnetStackConstants;

// The most of a line of another shape that counts as its place.
constexpr std::size_t kMaxPlaceLength = 128;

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

// A stack line "::<class>::<method>() in file: <file>(<line>) - <level
// text><message>" in two: the place it comes from (up to the line number),
// and the words that are the operator's: the message, without the level's
// word, which the log line's label says. A line of another shape has no
// place and is all words.
struct StackLine {
    std::string_view place;
    std::string_view words;
};

StackLine Split(std::string_view line) {
    constexpr std::string_view kFile = "() in file: ";
    constexpr std::string_view kEnd = ") - ";
    constexpr std::string_view kLevelWords[] = {"Error: ", "FYI: ", "DEBUG: "};
    const std::size_t file = line.rfind("::", 0) == 0 ? line.find(kFile) : std::string_view::npos;
    const std::size_t end = file == std::string_view::npos ? file : line.find(kEnd, file + kFile.size());
    if (end == std::string_view::npos) {
        return {{}, line};
    }
    std::string_view message = line.substr(end + kEnd.size());
    for (const std::string_view word : kLevelWords) {
        if (message.rfind(word, 0) == 0) {
            message.remove_prefix(word.size());
            break;
        }
    }
    return {line.substr(0, end + 1), message};
}

bool IsNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Whether the words name the stack's code: a qualified name or a call
// ("X::Y", "Decode()"), a callback of the host's ("CallbackGetPropertyReal")
// or the function API ("BACnetStack_Tick").
bool NamesCode(std::string_view words) {
    if (words.find("::") != std::string_view::npos || words.find("()") != std::string_view::npos ||
        words.find("BACnetStack_") != std::string_view::npos) {
        return true;
    }
    constexpr std::string_view kCallback = "Callback";
    for (std::size_t at = words.find(kCallback); at != std::string_view::npos; at = words.find(kCallback, at + 1)) {
        const std::size_t next = at + kCallback.size();
        if ((at == 0 || !IsNamePart(words[at - 1])) && next < words.size() &&
            std::isupper(static_cast<unsigned char>(words[next])) != 0) {
            return true;
        }
    }
    return false;
}

// The words with the numbers, or the stack's names, of "objectType=[n]"
// (or "objectType[n]"), "propertyIdentifier=[n]" and "property=[n]" given
// as the names the hub prints, where the standard has one.
std::string WithNames(std::string_view words) {
    struct Field {
        std::string_view text;
        const char* (*name)(std::uint32_t);
        const char* (*named)(std::string_view);
    };
    constexpr Field kFields[] = {
        {"objectType=[", &ZyrCommon::ObjectTypeName, &ZyrCommon::ObjectTypeNameOf},
        {"objectType[", &ZyrCommon::ObjectTypeName, &ZyrCommon::ObjectTypeNameOf},
        {"propertyIdentifier=[", &ZyrCommon::PropertyName, &ZyrCommon::PropertyNameOf},
        {"property=[", &ZyrCommon::PropertyName, &ZyrCommon::PropertyNameOf},
    };
    std::string out;
    out.reserve(words.size() + 32);
    std::size_t copied = 0;
    for (std::size_t at = 0; at < words.size(); ++at) {
        if (at > 0 && IsNamePart(words[at - 1])) {
            continue;
        }
        for (const Field& field : kFields) {
            if (words.compare(at, field.text.size(), field.text) != 0) {
                continue;
            }
            const std::size_t digits = at + field.text.size();
            std::uint32_t number = 0;
            const auto [end, error] = std::from_chars(words.data() + digits, words.data() + words.size(), number);
            const std::size_t close =
                error == std::errc() ? static_cast<std::size_t>(end - words.data()) : words.find(']', digits);
            const char* name = nullptr;
            if (close < words.size() && words[close] == ']') {
                name = error == std::errc() ? field.name(number) : field.named(words.substr(digits, close - digits));
            }
            if (name != nullptr) {
                out.append(words.substr(copied, digits - copied)).append(name);
                copied = close;
                at = close;
            }
            break;
        }
    }
    return out.append(words.substr(copied));
}

// Writes one stack line; with a context, counted in its limiter (by its
// place, and by the peer whose frame it is about, if any).
void WriteLine(LogSink& sink, std::uint8_t stackLevel, const char* line, std::uint32_t length,
               const StackLogLineContext* context) {
    const std::string_view whole(line, length);
    // Where in the stack's source a line comes from is for the developer.
    sink.ForeignText(kLogDebug, LogSource::Stack, whole);
    const StackLine parts = Split(whole);
    std::int32_t level = NamesCode(parts.words) ? kLogDebug : HubLevel(stackLevel);
    if (level < kMinimumLogLevel) {
        return;
    }
    const std::string words = WithNames(parts.words);
    if (context != nullptr) {
        const std::optional<LogLinePeerCopy> peer = context->framePeer ? context->framePeer() : std::nullopt;
        if (peer && level > kLogInfo) {
            level = kLogInfo;
        }
        const std::string_view place = parts.place.empty() ? parts.words.substr(0, kMaxPlaceLength) : parts.place;
        LogRepeatLimiter& lines = context->lines;
        if (!(peer ? lines.Admit(LogLineKind::kStackLine, place, peer->View())
                   : lines.AdmitCause(LogLineKind::kStackLine, place))) {
            return;
        }
        lines.DescribeCause(LogLineKind::kStackLine, place, words);
    }
    sink.ForeignText(level, LogSource::Stack, words);
}

}  // namespace

void WriteStackLogLine(void* log, std::uint8_t level, const char* line, std::uint32_t length) {
    if (log != nullptr && line != nullptr) {
        WriteLine(*static_cast<LogSink*>(log), level, line, length, nullptr);
    }
}

void WriteStackLogLineInContext(void* context, std::uint8_t level, const char* line, std::uint32_t length) {
    if (context == nullptr || line == nullptr) {
        return;
    }
    const auto* hub = static_cast<const StackLogLineContext*>(context);
    WriteLine(hub->log, level, line, length, hub);
}

}  // namespace ZyrSc
