#include "hub/log/Utf8.h"

namespace ZyrSc {

std::size_t StructuralUtf8Length(std::string_view text, std::size_t position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    std::size_t length = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
    } else {
        return 0;
    }
    if (text.size() - position < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsUtf8ContinuationByte(static_cast<unsigned char>(text[position + i]))) {
            return 0;
        }
    }
    return length;
}

}  // namespace ZyrSc
