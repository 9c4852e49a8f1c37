/*
 * Encrypts one safe holding the certificate, copies it as often as asked and packs the copies
 * under a single MAC into DER bytes. If adding the certificate, encrypting, setting the MAC or
 * encoding fails, the result is an empty string.
 */
#include "tests/support/ManySafePkcs12.h"

#include <openssl/err.h>
#include <openssl/pkcs12.h>

namespace ZyrTest {

std::string MakeManySafePkcs12(const TestCertificate& certificate, int safes, int rounds, const char* password) {
    STACK_OF(PKCS12_SAFEBAG)* bags = nullptr;
    STACK_OF(PKCS7)* one = nullptr;
    STACK_OF(PKCS7)* all = sk_PKCS7_new_null();
    std::string der;
    if (PKCS12_add_cert(&bags, certificate.cert.get()) != nullptr &&
        PKCS12_add_safe(&one, bags, NID_aes_256_cbc, rounds, password) == 1) {
        for (int i = 0; i < safes; ++i) {
            // Each entry must be a copy of its own: `one` and `all` are both freed with their
            // elements below, so a shared pointer would be freed more than once.
            sk_PKCS7_push(all, PKCS7_dup(sk_PKCS7_value(one, 0)));
        }
        PKCS12* pkcs12 = PKCS12_add_safes(all, 0);
        if (pkcs12 != nullptr && PKCS12_set_mac(pkcs12, password, -1, nullptr, 0, rounds, nullptr) == 1) {
            unsigned char* bytes = nullptr;
            const int length = i2d_PKCS12(pkcs12, &bytes);
            if (length > 0) {
                der.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
            }
            OPENSSL_free(bytes);
        }
        PKCS12_free(pkcs12);
    }
    sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
    sk_PKCS7_pop_free(one, PKCS7_free);
    sk_PKCS7_pop_free(all, PKCS7_free);
    // Empties the thread's OpenSSL error queue, so that a failed step here is not taken for an
    // error of a later call.
    ERR_clear_error();
    return der;
}

}  // namespace ZyrTest
