#pragma once

#include <openssl/ssl.h>

#include <memory>
#include <string>

namespace ZyrTest {

struct SslCtxFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
using SslCtxPtr = std::unique_ptr<SSL_CTX, SslCtxFree>;

// A TLS 1.3 server context with a fresh self-signed EC P-256 certificate
// for the given common name, made by the test itself.
SslCtxPtr MakeSelfSignedServerContext(const std::string& commonName);

// A TLS 1.3 client context that does not verify the server.
SslCtxPtr MakeUnverifiedClientContext();

// Runs one TLS handshake between the two contexts over a TCP connection on
// the loopback interface, then closes it. True when both sides completed it.
bool HandshakeOverLoopback(SSL_CTX* server, SSL_CTX* client);

}  // namespace ZyrTest
