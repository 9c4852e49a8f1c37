#include "stack/encoding/FormatRealText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace ZyrBACnetStack {

std::string FormatRealText(double value) {
    // Written out here rather than left to the C library, whose texts for
    // these differ between platforms ("-nan", "nan(ind)", "1.#INF").
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    std::array<char, 32> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 6);
    std::string text(buffer.data(), result.ptr);
    if (text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace ZyrBACnetStack
