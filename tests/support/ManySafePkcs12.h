#pragma once

#include <string>

#include "tests/support/TestPki.h"

namespace ZyrTest {

// A .pfx file made to cost whoever opens it many key derivations: `safes`
// encrypted safes (PBES2, AES-256), each holding `certificate` under
// `password` at `rounds` rounds of PBKDF2, and a MAC under the same
// password and rounds. One safe is encrypted and copied, so that making the
// file costs two derivations.
std::string MakeManySafePkcs12(const TestCertificate& certificate, int safes, int rounds, const char* password);

}  // namespace ZyrTest
