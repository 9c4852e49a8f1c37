#include "hub/certs/KeyPassword.h"

#include <openssl/crypto.h>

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

int PemPasswordCallback(char* buffer, int size, int rwflag, void* /*userData*/) {
    HeldKeyPassword held;
    return PemPasswordFromSource(buffer, size, rwflag, static_cast<KeyPasswordSource*>(&held));
}

}  // namespace ZyrSc
