/*
 * Builds TLS 1.3 contexts in memory and checks that a server and a client context can shake hands
 * with each other. The server context gets a key and certificate generated on the spot, so no
 * files are needed. HandshakeOverLoopback joins the two through a listener on the loopback
 * interface, with the server end on a second thread and the client end on the caller's. Each end
 * owns its accepted or connected socket and closes it, while the listener stays with the caller
 * until both ends are done.
 */
#include "tests/support/TestTls.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <csignal>
#include <future>

#include "tests/support/TestSockets.h"

namespace ZyrTest {

namespace {

struct EvpPkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};

// With the lower and upper bound equal, no other protocol version can be negotiated. A failed
// allocation comes back as null, which the callers check.
SslCtxPtr MakeTls13Context(const SSL_METHOD* method) {
    SslCtxPtr context(SSL_CTX_new(method));
    if (context) {
        SSL_CTX_set_min_proto_version(context.get(), TLS1_3_VERSION);
        SSL_CTX_set_max_proto_version(context.get(), TLS1_3_VERSION);
    }
    return context;
}

// One end of a loopback TCP connection and its TLS session.
bool RunSide(SSL_CTX* context, int fd, bool server) {
    SSL* session = SSL_new(context);
    if (session == nullptr) {
        CloseTestSocket(fd);
        return false;
    }
    // The session does not take over a descriptor set this way, so fd is closed separately on
    // every path.
    SSL_set_fd(session, fd);
    const bool ok = (server ? SSL_accept(session) : SSL_connect(session)) == 1;
    if (ok) {
        // Called once, this sends our close notice without waiting for the peer's.
        SSL_shutdown(session);
    }
    SSL_free(session);
    CloseTestSocket(fd);
    return ok;
}

}  // namespace

SslCtxPtr MakeSelfSignedServerContext(const std::string& commonName) {
    std::unique_ptr<EVP_PKEY, EvpPkeyFree> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, X509Free> certificate(X509_new());
    if (!key || !certificate) {
        return nullptr;
    }
    // X.509 counts versions from zero, so 2 means version 3.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Validity starts a minute in the past and ends an hour from now, so the certificate is
    // already valid when first used.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    // Issuer and subject are the same name, which makes the certificate self-signed. Signing has
    // to come last because the signature covers all fields set above.
    X509_set_issuer_name(certificate.get(), name);
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0) {
        return nullptr;
    }
    SslCtxPtr context = MakeTls13Context(TLS_server_method());
    // The context takes its own references to certificate and key, so the local owners may free
    // theirs on return.
    if (!context || SSL_CTX_use_certificate(context.get(), certificate.get()) != 1 ||
        SSL_CTX_use_PrivateKey(context.get(), key.get()) != 1) {
        return nullptr;
    }
    return context;
}

SslCtxPtr MakeUnverifiedClientContext() {
    SslCtxPtr context = MakeTls13Context(TLS_client_method());
    if (context) {
        SSL_CTX_set_verify(context.get(), SSL_VERIFY_NONE, nullptr);
    }
    return context;
}

bool HandshakeOverLoopback(SSL_CTX* server, SSL_CTX* client) {
    // A side may close while the other still writes its close notice.
#if defined(SIGPIPE)
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const int listener = OpenTestTcpSocket(AF_INET);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, so bind picks a free one. TestSocketName then writes it back
    // into address, which the client connects to.
    TestSocketLength length = sizeof(address);
    if (listener < 0 || BindTestSocket(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ListenTestSocket(listener, 1) != 0 ||
        TestSocketName(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        CloseTestSocket(listener);
        return false;
    }
    // Accept and handshake block, so the server end needs its own thread; on one thread each end
    // would wait for the other.
    auto serverSide = std::async(std::launch::async, [&] {
        const int fd = AcceptTestSocket(listener);
        return fd >= 0 && RunSide(server, fd, true);
    });
    const int fd = OpenTestTcpSocket(AF_INET);
    bool clientOk = false;
    if (fd >= 0 && ConnectTestSocket(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        clientOk = RunSide(client, fd, false);
    } else {
        CloseTestSocket(fd);
        // No client will arrive now, and serverSide.get() below waits for the accept to return.
        ShutDownTestSocket(listener);
    }
    // The task uses listener by reference, so it must finish before the listener is closed.
    const bool serverOk = serverSide.get();
    CloseTestSocket(listener);
    return clientOk && serverOk;
}

}  // namespace ZyrTest
