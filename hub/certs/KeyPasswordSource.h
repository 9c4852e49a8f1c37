#pragma once

namespace ZyrSc {

// The password of the hub's private key for the TLS set-ups.
class KeyPasswordSource {
public:
    virtual ~KeyPasswordSource() = default;

    // The password, or null when the key is not password-protected.
    virtual const char* Password() const = 0;
};

// OpenSSL PEM password callback whose user data is a KeyPasswordSource: the
// password's length after copying it, zero-terminated, into `buffer`; 0 when
// there is no source or password, or the buffer is missing or too small.
int PemPasswordFromSource(char* buffer, int size, int rwflag, void* source);

}  // namespace ZyrSc
