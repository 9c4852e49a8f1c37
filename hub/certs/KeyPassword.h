#pragma once

#include <string>

#include "hub/certs/KeyPasswordSource.h"

// The password of the hub's private key, held for the TLS set-ups once the
// key has been unlocked.
namespace ZyrSc {

// Keeps `password` as the unlocked key's password; an empty text means the
// key is not password-protected. Any thread; a text KeyPassword handed out
// earlier stays readable for the rest of the run.
void HoldKeyPassword(const std::string& password);

// The held password, or null when none is held (the key is not encrypted).
const char* KeyPassword();

// OpenSSL PEM password callback over the held password: its length after
// copying it, zero-terminated, into `buffer`; 0 when none is held, the buffer
// is missing or too small.
int PemPasswordCallback(char* buffer, int size, int rwflag, void* userData);

// The held password as a source for the TLS set-ups.
class HeldKeyPassword final : public KeyPasswordSource {
public:
    const char* Password() const override { return KeyPassword(); }
};

}  // namespace ZyrSc
