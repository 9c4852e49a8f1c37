#pragma once

#include <openssl/ssl.h>

#include <string>

namespace ZyrSc {

// Where the TLS session secrets of the hub's connections go, for decrypting
// a packet capture while debugging.
class KeyLog {
public:
    virtual ~KeyLog() = default;

    // Secrets are being written.
    virtual bool Enabled() const = 0;
    // Where they are written; empty while not enabled.
    virtual std::string Path() const = 0;
    // Has the TLS context hand its secrets to the key log when it is enabled;
    // nothing for a null context.
    virtual void Attach(SSL_CTX* context) = 0;
};

}  // namespace ZyrSc
