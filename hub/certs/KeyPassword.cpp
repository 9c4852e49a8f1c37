#include "hub/certs/KeyPassword.h"

#include <openssl/crypto.h>

#include <cstring>

namespace ZyrSc {
namespace {

std::string& HeldPassword() {
    static std::string held;
    return held;
}

}  // namespace

void HoldKeyPassword(const std::string& password) {
    std::string& held = HeldPassword();
    OPENSSL_cleanse(held.data(), held.size());
    held = password;
}

const char* KeyPassword() {
    const std::string& held = HeldPassword();
    return held.empty() ? nullptr : held.c_str();
}

int PemPasswordCallback(char* buffer, int size, int /*rwflag*/, void* /*userData*/) {
    const std::string& held = HeldPassword();
    if (held.empty() || buffer == nullptr || size < 1 || held.size() >= static_cast<std::size_t>(size)) {
        return 0;
    }
    std::memcpy(buffer, held.c_str(), held.size() + 1);
    return static_cast<int>(held.size());
}

}  // namespace ZyrSc
