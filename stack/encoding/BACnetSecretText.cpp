#include "stack/encoding/BACnetSecretText.h"

namespace ZyrBACnetStack {

BACnetSecretText::BACnetSecretText(std::string_view text) : text_(text) {}

BACnetSecretText::~BACnetSecretText() {
    Wipe(text_);
}

void BACnetSecretText::Wipe(std::string& text) {
    // Through a volatile pointer the stores are not dropped as dead.
    volatile char* octets = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        octets[i] = 0;
    }
    text.clear();
}

}  // namespace ZyrBACnetStack
