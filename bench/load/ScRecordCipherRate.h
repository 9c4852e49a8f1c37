#pragma once

#include <cstddef>
#include <string>

namespace ZyrBench {

// How fast one core seals and opens TLS 1.3 records of `plaintext` octets
// with the AEAD of the cipher suite `suite` (an OpenSSL name such as
// "TLS_AES_128_GCM_SHA256"): a record's content type octet, its 5-octet
// header as additional data, a fresh nonce each time. Pairs a second in the
// best of five slices of `seconds` / 5, so that a slice in which the shared
// machine took the core away counts least; 0 for a suite it does not know.
double SealOpenPairsPerSecond(const std::string& suite, std::size_t plaintext, double seconds);

}  // namespace ZyrBench
