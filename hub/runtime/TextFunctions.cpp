/*
 * Turns values into text for display and examines text and files: HTML escaping, UTF-8 validation,
 * durations, connection times and a file's change signature. The functions share no state and
 * don't call one another; UTF-8 sequences and format controls are recognised by helpers from the
 * log headers.
 */
#include "hub/runtime/TextFunctions.h"

#include <cstdio>
#include <filesystem>

#include "hub/log/UtcTime.h"
#include "hub/log/Utf8.h"

namespace ZyrSc {

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (const std::size_t length = FormatControlLength(text, i); length != 0) {
            AppendFormatControlEscape(out, text, i);
            // The loop's own ++i steps over the last byte, so a three-byte control adds 2 here.
            i += length - 1;
            continue;
        }
        switch (c) {
            case '"':
                out += "&quot;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    // Indexed by sequence length. A code point below its entry is overlong: 0x7F decoded from two
    // bytes is under 0x80 and refused. Entries 0 and 1 are not read, as single bytes skip the
    // check.
    static constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = StructuralUtf8Length(text, i);
        if (length == 0) {
            return false;
        }
        if (length > 1) {
            const char32_t codePoint = DecodeUtf8(text, i, length);
            const bool overlong = codePoint < kSmallestOfLength[length];
            const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
            if (overlong || surrogate || codePoint > 0x10FFFF) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

std::string FormatDuration(std::uint64_t seconds) {
    // 93784 seconds give 1 day, 7384 / 3600 = 2 hours, 184 / 60 = 3 minutes and 4 seconds.
    const auto days = static_cast<unsigned long long>(seconds / 86400);
    const auto hours = static_cast<unsigned long long>((seconds % 86400) / 3600);
    const auto minutes = static_cast<unsigned long long>((seconds % 3600) / 60);
    const auto rest = static_cast<unsigned long long>(seconds % 60);
    char text[96];
    // Leading zero units are dropped but later ones kept: 86400 gives "1d 0h 0m 0s", and 0 gives
    // "0m 0s".
    if (days > 0) {
        std::snprintf(text, sizeof(text), "%llud %lluh %llum %llus", days, hours, minutes, rest);
    } else if (hours > 0) {
        std::snprintf(text, sizeof(text), "%lluh %llum %llus", hours, minutes, rest);
    } else {
        std::snprintf(text, sizeof(text), "%llum %llus", minutes, rest);
    }
    return text;
}

std::string FormatPeerSince(std::chrono::system_clock::time_point connectedSince) {
    const auto since = std::chrono::duration_cast<std::chrono::seconds>(connectedSince.time_since_epoch());
    return FormatUtcTime(since.count(), UtcTimeStyle::Readable);
}

std::string CrlFileSignature(const std::string& path) {
    // With an error code passed, a file that is missing or can't be read is reported through it
    // instead of a filesystem exception.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return {};
    }
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(path, error);
    if (error) {
        return {};
    }
    // The file clock's epoch is left open by the standard, so the time is converted to the system
    // clock before seconds since 1970 are counted.
    const auto modifiedSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(modified).time_since_epoch());
    return std::to_string(size) + "@" + std::to_string(modifiedSeconds.count());
}

}  // namespace ZyrSc
