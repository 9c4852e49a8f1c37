#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrSc {

// The text with &, <, >, the double quote and the apostrophe replaced by
// their HTML entities, safe inside element content and quoted attributes,
// and each bidirectional or format control (FormatControls.def) shown as
// the text \uNNNN (an entity would still reorder the name).
std::string HtmlEscape(std::string_view text);

// True when the text is well-formed UTF-8: no overlong forms, no surrogate
// code points, nothing above U+10FFFF. An empty text is valid.
bool IsValidUtf8(std::string_view text);

// "1d 2h 3m 4s", "2h 3m 4s" or "3m 4s".
std::string FormatDuration(std::uint64_t seconds);

// When a peer connected, "2026-01-31 23:59:58 UTC".
std::string FormatPeerSince(std::chrono::system_clock::time_point connectedSince);

// A text that changes when the file's size or modification time changes:
// "<size>@<seconds since 1970>"; empty when the file cannot be examined.
std::string CrlFileSignature(const std::string& path);

}  // namespace ZyrSc
