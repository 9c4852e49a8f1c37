/*
 * Compares a presented password with the configured one through SecretEquals, and wipes the stored
 * copy on destruction.
 */
#include "hub/certs/DccPassword.h"

#include <openssl/crypto.h>

#include <string_view>

#include "hub/certs/SecretEquals.h"

namespace ZyrSc {

DccPassword::~DccPassword() {
    OPENSSL_cleanse(configured_.data(), configured_.size());
}

bool DccPassword::Accepts(const char* password, std::uint32_t length) const {
    if (!IsConfigured()) {
        return true;
    }
    // A null pointer counts as an empty password, whatever `length` says.
    const std::string_view presented = password != nullptr ? std::string_view(password, length) : std::string_view();
    return SecretEquals(presented, configured_);
}

}  // namespace ZyrSc
