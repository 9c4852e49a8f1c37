#pragma once

#include <string_view>

namespace ZyrPlatform {

// True when the text holds a C0 control character or DEL, which no setting
// of a service manager may carry (a line end would start another setting).
inline bool HoldsControlCharacter(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

}  // namespace ZyrPlatform
