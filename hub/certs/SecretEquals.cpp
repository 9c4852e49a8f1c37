/*
 * Hashing both texts first gives CRYPTO_memcmp two inputs of equal length, whatever the lengths of
 * the secrets. If either digest fails, the answer is false.
 */
#include "hub/certs/SecretEquals.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace ZyrSc {
namespace {

bool Digest(std::string_view text, unsigned char (&digest)[EVP_MAX_MD_SIZE]) {
    unsigned int length = 0;
    return EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) == 1;
}

}  // namespace

bool SecretEquals(std::string_view presented, std::string_view configured) {
    unsigned char first[EVP_MAX_MD_SIZE];
    unsigned char second[EVP_MAX_MD_SIZE];
    // SHA-256 fills only the first 32 bytes of each buffer; the rest is never set.
    return Digest(presented, first) && Digest(configured, second) && CRYPTO_memcmp(first, second, 32) == 0;
}

}  // namespace ZyrSc
