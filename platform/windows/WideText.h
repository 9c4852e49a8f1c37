#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrPlatform {

// UTF-16 text of UTF-8 `text`, as the wide functions of the system take it;
// invalid sequences become U+FFFD.
std::wstring WideText(std::string_view text);

// UTF-8 text of UTF-16 `text`.
std::string Utf8Text(std::wstring_view text);

// The system's words for an error code of GetLastError, without the line end.
std::string SystemErrorText(std::uint32_t error);

}  // namespace ZyrPlatform
