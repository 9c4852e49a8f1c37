/*
 * Hands a key password to OpenSSL's PEM reader through the callback's user data.
 */
#include "hub/certs/KeyPasswordSource.h"

#include <cstring>

namespace ZyrSc {

int PemPasswordFromSource(char* buffer, int size, int /*rwflag*/, void* source) {
    const char* password = source != nullptr ? static_cast<const KeyPasswordSource*>(source)->Password() : nullptr;
    const std::size_t length = password != nullptr ? std::strlen(password) : 0;
    // The length must stay below `size` because the terminating zero is copied too: a buffer of 8
    // takes at most 7 characters.
    if (length == 0 || buffer == nullptr || size < 1 || length >= static_cast<std::size_t>(size)) {
        return 0;
    }
    std::memcpy(buffer, password, length + 1);
    return static_cast<int>(length);
}

}  // namespace ZyrSc
