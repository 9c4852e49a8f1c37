/*
 * Measures AEAD speed by sealing a record and opening it again in a tight loop on one thread. The
 * suite name picks the cipher, two OpenSSL contexts keep the same key for the whole run, and both
 * take the same new nonce for each pair. The fastest slice is the result, provided that every
 * record opened correctly.
 */
#include "bench/load/ScRecordCipherRate.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/load/ScSteadyClock.h"
#include <memory>

namespace ZyrBench {
namespace {

constexpr std::size_t kTagLength = 16;
constexpr std::size_t kNonceLength = 12;
constexpr std::size_t kRecordHeader = 5;
constexpr int kPairsPerClockRead = 1000;
constexpr int kSlices = 5;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

const EVP_CIPHER* CipherOf(const std::string& suite) {
    if (suite == "TLS_AES_128_GCM_SHA256") {
        return EVP_aes_128_gcm();
    }
    if (suite == "TLS_AES_256_GCM_SHA384") {
        return EVP_aes_256_gcm();
    }
    if (suite == "TLS_CHACHA20_POLY1305_SHA256") {
        return EVP_chacha20_poly1305();
    }
    return nullptr;
}

void Nonce(std::uint8_t* nonce, std::uint64_t sequence) {
    for (std::size_t i = 0; i < 8; ++i) {
        // The counter goes big-endian into the last eight octets, XORed with a constant, while the
        // first four stay zero. Sequence 1 ends in 0x5B after seven octets of 0x5A, and no two
        // sequence numbers share a nonce.
        nonce[kNonceLength - 1 - i] = static_cast<std::uint8_t>(0x5A ^ (sequence >> (8 * i)));
    }
}

}  // namespace

double SealOpenPairsPerSecond(const std::string& suite, std::size_t plaintext, double seconds) {
    const EVP_CIPHER* cipher = CipherOf(suite);
    if (cipher == nullptr) {
        return 0;
    }
    CipherContext seal(EVP_CIPHER_CTX_new());
    CipherContext open(EVP_CIPHER_CTX_new());
    std::vector<std::uint8_t> key(static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher)), 0x42);
    std::uint8_t nonce[kNonceLength] = {};
    // Cipher and key are set once here. The calls in the loop pass null for both and change just
    // the nonce, so the key setup is not part of the measured rate.
    EVP_EncryptInit_ex(seal.get(), cipher, nullptr, key.data(), nonce);
    EVP_DecryptInit_ex(open.get(), cipher, nullptr, key.data(), nonce);
    const std::size_t inner = plaintext + 1;  // the content type octet
    std::vector<std::uint8_t> clear(inner, 0x17);
    std::vector<std::uint8_t> sealed(inner + kTagLength);
    std::vector<std::uint8_t> opened(inner + kTagLength);
    // The last two octets hold the length of the sealed content with its tag, high octet first: a
    // plaintext of 100 gives 101 + 16 = 117, or 0x00 0x75.
    std::uint8_t header[kRecordHeader] = {0x17, 0x03, 0x03, static_cast<std::uint8_t>((inner + kTagLength) >> 8),
                                          static_cast<std::uint8_t>(inner + kTagLength)};
    const auto budget = static_cast<std::int64_t>(seconds * 1e9 / kSlices);
    std::uint64_t sequence = 0;
    int length = 0;
    bool intact = true;
    double best = 0;
    for (int slice = 0; slice < kSlices; ++slice) {
        const std::int64_t start = SteadyNs();
        std::int64_t now = start;
        std::uint64_t pairs = 0;
        while (now - start < budget) {
            // The clock is read once per 1000 pairs to keep its cost out of the figure. A slice
            // may overrun its budget by part of a batch, so the rate divides by the time that
            // really passed.
            for (int i = 0; i < kPairsPerClockRead; ++i, ++pairs, ++sequence) {
                Nonce(nonce, sequence);
                EVP_EncryptInit_ex(seal.get(), nullptr, nullptr, nullptr, nonce);
                // A null output buffer makes OpenSSL take the header as additional data:
                // authenticated, but not encrypted.
                EVP_EncryptUpdate(seal.get(), nullptr, &length, header, kRecordHeader);
                EVP_EncryptUpdate(seal.get(), sealed.data(), &length, clear.data(), static_cast<int>(inner));
                EVP_EncryptFinal_ex(seal.get(), sealed.data() + length, &length);
                // The tag exists only after the final call when sealing; when opening it must be
                // set before the final call, which checks it.
                EVP_CIPHER_CTX_ctrl(seal.get(), EVP_CTRL_AEAD_GET_TAG, kTagLength, sealed.data() + inner);

                EVP_DecryptInit_ex(open.get(), nullptr, nullptr, nullptr, nonce);
                EVP_DecryptUpdate(open.get(), nullptr, &length, header, kRecordHeader);
                EVP_DecryptUpdate(open.get(), opened.data(), &length, sealed.data(), static_cast<int>(inner));
                EVP_CIPHER_CTX_ctrl(open.get(), EVP_CTRL_AEAD_SET_TAG, kTagLength, sealed.data() + inner);
                // The final call stands left of `&&` so that it still runs after an earlier
                // failure. One record that does not open turns the whole result into 0.
                intact = EVP_DecryptFinal_ex(open.get(), opened.data() + length, &length) == 1 && intact;
            }
            now = SteadyNs();
        }
        best = std::max(best, static_cast<double>(pairs) * 1e9 / static_cast<double>(now - start));
    }
    return intact ? best : 0;
}

}  // namespace ZyrBench
