/*
 * Gives tests a TLS connection with deadlines that can share one thread with the code under test.
 * ConnectTestTcp or an accepted socket supplies a descriptor, MakeTestTlsContext supplies the
 * settings, and TestTlsStream runs handshake, writes and reads over both. OpenSSL calls on the
 * non-blocking socket return early when they would wait; Retry then waits through WaitForSocket,
 * which runs the pump, and the same call is repeated. The handshake has to come before WriteAll
 * and Read, because it creates the session they use.
 */
#include "tests/support/TestTlsStream.h"

#include <openssl/err.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "tests/support/TestSockets.h"

namespace ZyrTest {
namespace {

// Takes the errors off this thread's OpenSSL queue, oldest first, until it is empty. A later
// failure therefore does not report them again.
std::string OpenSslErrors() {
    std::string text;
    for (unsigned long code = ERR_get_error(); code != 0; code = ERR_get_error()) {
        char line[256];
        ERR_error_string_n(code, line, sizeof line);
        text += (text.empty() ? "" : "; ") + std::string(line);
    }
    return text;
}

// Hands OpenSSL the key password without a terminating zero; the return value is its length. A
// password that does not fit with one octet to spare gives 0: with size 8, seven octets are copied
// and eight are refused.
int PasswordFromConfig(char* buffer, int size, int /*rwflag*/, void* user) {
    const auto* password = static_cast<const std::string*>(user);
    if (password == nullptr || static_cast<int>(password->size()) >= size) {
        return 0;
    }
    std::memcpy(buffer, password->data(), password->size());
    return static_cast<int>(password->size());
}

// Binds `fd` to the numeric address `from`, any port.
bool BindTestAddress(int fd, const std::string& from, int family, std::string& error) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* local = nullptr;
    if (::getaddrinfo(from.c_str(), "0", &hints, &local) != 0 || local == nullptr) {
        error = "cannot resolve " + from;
        return false;
    }
    const bool bound = BindTestSocket(fd, local->ai_addr, static_cast<TestSocketLength>(local->ai_addrlen)) == 0;
    ::freeaddrinfo(local);
    if (!bound) {
        error = "bind " + from + ": " + TestSocketErrorText(LastTestSocketError());
    }
    return bound;
}

}  // namespace

// Each round runs the pump, polls once and only then checks the deadline, so a socket that is
// ready counts even if time has just run out. At least one poll happens even with a deadline in
// the past.
bool WaitForSocket(int fd, bool write, TestDeadline deadline, const TestPump& pump) {
    const short events = write ? POLLOUT : POLLIN;
    for (;;) {
        if (pump) {
            pump();
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TestClock::now()).count();
        // With a pump the poll lasts 1 ms, to come back to the pump quickly. Without one it lasts
        // up to 50 ms: with 120 ms left the polls take about 50, 50 and 20. A negative remainder
        // becomes 0, since a negative poll time-out would mean waiting forever.
        const int slice = pump ? 1 : static_cast<int>(std::clamp<long long>(left, 0, 50));
        if (PollTestSocket(fd, events, slice)) {
            return true;
        }
        if (TestClock::now() >= deadline) {
            return false;
        }
    }
}

ZyrSc::OpenSslPtr<SSL_CTX> MakeTestTlsContext(const TestTlsConfig& config, bool server, std::string& error) {
    ZyrSc::OpenSslPtr<SSL_CTX> context(SSL_CTX_new(server ? TLS_server_method() : TLS_client_method()));
    if (!context) {
        error = "SSL_CTX_new: " + OpenSslErrors();
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(context.get(), config.minVersion);
    SSL_CTX_set_max_proto_version(context.get(), config.maxVersion);
    if (!config.certFile.empty()) {
        SSL_CTX_set_default_passwd_cb(context.get(), PasswordFromConfig);
        // The cast only satisfies the void* parameter; PasswordFromConfig reads the string as
        // const. The callback must be in place before the key file is loaded.
        SSL_CTX_set_default_passwd_cb_userdata(context.get(), const_cast<std::string*>(&config.keyPassword));
        if (SSL_CTX_use_certificate_chain_file(context.get(), config.certFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(context.get(), config.keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
            error = "loading " + config.certFile + " / " + config.keyFile + ": " + OpenSslErrors();
            return nullptr;
        }
        // The callback's user data points into `config`; it is not needed after loading.
        SSL_CTX_set_default_passwd_cb(context.get(), nullptr);
        SSL_CTX_set_default_passwd_cb_userdata(context.get(), nullptr);
    }
    if (!config.caFile.empty() && SSL_CTX_load_verify_locations(context.get(), config.caFile.c_str(), nullptr) != 1) {
        error = "loading " + config.caFile + ": " + OpenSslErrors();
        return nullptr;
    }
    int mode = config.verifyPeer ? SSL_VERIFY_PEER : SSL_VERIFY_NONE;
    // OpenSSL ignores the fail-if-missing flag unless peer verification is on, so requirePeerCert
    // switches verification on even when verifyPeer is false.
    if (server && config.requirePeerCert) {
        mode |= SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT;
    }
    SSL_CTX_set_verify(context.get(), mode, nullptr);
    return context;
}

// Tries only the first address found, and host must be numeric, so no name lookup can delay the
// test. On success the caller owns the returned descriptor; each failure path closes it here.
int ConnectTestTcp(const std::string& host, std::uint16_t port, TestDeadline deadline, const TestPump& pump,
                   std::string& error, const std::string& from) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
        error = "cannot resolve " + host;
        return -1;
    }
    const int fd = OpenTestTcpSocket(found->ai_family);
    if (fd < 0) {
        ::freeaddrinfo(found);
        error = "socket: " + TestSocketErrorText(LastTestSocketError());
        return -1;
    }
    if (!from.empty() && !BindTestAddress(fd, from, found->ai_family, error)) {
        ::freeaddrinfo(found);
        CloseTestSocket(fd);
        return -1;
    }
    // Has to precede the connect, which would otherwise block without running the pump.
    SetTestSocketNonBlocking(fd);
    const int started = ConnectTestSocket(fd, found->ai_addr, static_cast<TestSocketLength>(found->ai_addrlen));
    // The error code is saved before freeaddrinfo, which might change it.
    const int reason = started != 0 ? LastTestSocketError() : 0;
    ::freeaddrinfo(found);
    if (started != 0 && !TestConnectInProgress(reason)) {
        error = "connect: " + TestSocketErrorText(reason);
        CloseTestSocket(fd);
        return -1;
    }
    if (started != 0) {
        if (!WaitForSocket(fd, true, deadline, pump)) {
            error = "connect: timed out";
            CloseTestSocket(fd);
            return -1;
        }
        // A socket also becomes writable when its connect fails, so only the pending error tells
        // success from refusal.
        const int failure = PendingTestSocketError(fd);
        if (failure != 0) {
            error = "connect: " + TestSocketErrorText(failure);
            CloseTestSocket(fd);
            return -1;
        }
    }
    return fd;
}

// Takes ownership of fd, which Drop closes at the latest on destruction. The pump is copied, but
// whatever it refers to must outlive the stream.
TestTlsStream::TestTlsStream(int fd, const TestPump& pump) : fd_(fd), pump_(pump) {
    if (fd_ >= 0) {
        SetTestSocketNonBlocking(fd_);
    }
}

TestTlsStream::~TestTlsStream() { Drop(); }

bool TestTlsStream::WaitFor(bool write, TestDeadline deadline) {
    if (fd_ < 0) {
        return false;
    }
    return WaitForSocket(fd_, write, deadline, pump_);
}

// Decides what follows an OpenSSL call that did not succeed: true means the socket is ready and
// the caller should repeat the call, false means error_ says why not. The texts matter: Read
// compares with "connection ended" and TestWebSocket::Fill with "timed out", so change them
// together.
bool TestTlsStream::Retry(int result, TestDeadline deadline) {
    const int reason = SSL_get_error(ssl_.get(), result);
    if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) {
        // Waits for the direction TLS asks for, which may differ from the caller's: a read can
        // need the socket to be writable.
        if (WaitFor(reason == SSL_ERROR_WANT_WRITE, deadline)) {
            return true;
        }
        error_ = "timed out";
        return false;
    }
    // An end of the TCP connection without a TLS close notice leaves the error queue empty and is
    // treated like an orderly close.
    if (reason == SSL_ERROR_ZERO_RETURN || (reason == SSL_ERROR_SYSCALL && ERR_peek_error() == 0)) {
        error_ = "connection ended";
    } else {
        error_ = "TLS: " + OpenSslErrors();
    }
    return false;
}

bool TestTlsStream::Handshake(SSL_CTX* context, bool server, TestDeadline deadline) {
    // OpenSSL writes to the socket with write(): a peer that closed the
    // connection fails the write, and the test says so, instead of ending
    // the test program.
#if defined(SIGPIPE)
    std::signal(SIGPIPE, SIG_IGN);
#endif
    ssl_.reset(SSL_new(context));
    SSL_set_fd(ssl_.get(), fd_);
    for (;;) {
        const int result = server ? SSL_accept(ssl_.get()) : SSL_connect(ssl_.get());
        if (result == 1) {
            return true;
        }
        if (!Retry(result, deadline)) {
            return false;
        }
    }
}

// After a wait the call is repeated with the same pointer and length, as OpenSSL requires for a
// pending write. Without a session the loop is skipped, so the result is true only for zero
// length.
bool TestTlsStream::WriteAll(const void* data, std::size_t length, TestDeadline deadline) {
    const auto* octets = static_cast<const unsigned char*>(data);
    while (length > 0 && ssl_) {
        std::size_t written = 0;
        const int result = SSL_write_ex(ssl_.get(), octets, length, &written);
        if (result == 1) {
            octets += written;
            length -= written;
        } else if (!Retry(result, deadline)) {
            return false;
        }
    }
    return length == 0;
}

long TestTlsStream::Read(void* buffer, std::size_t capacity, TestDeadline deadline) {
    if (!ssl_) {
        error_ = "no TLS session";
        return -1;
    }
    for (;;) {
        std::size_t got = 0;
        const int result = SSL_read_ex(ssl_.get(), buffer, capacity, &got);
        if (result == 1) {
            return static_cast<long>(got);
        }
        if (!Retry(result, deadline)) {
            // Any other text in error_, including a time-out, gives -1.
            return error_ == "connection ended" ? 0 : -1;
        }
    }
}

// Makes a single attempt with no wait, so a partly accepted send counts as failure.
bool TestTlsStream::WritePlain(const void* data, std::size_t length) {
    return fd_ >= 0 && SendTestSocket(fd_, data, length) == static_cast<long>(length);
}

// The session goes first because it still refers to the descriptor. Setting fd_ to -1 makes
// repeated calls harmless, including the one from the destructor.
void TestTlsStream::Drop() {
    ssl_.reset();
    if (fd_ >= 0) {
        CloseTestSocket(fd_);
        fd_ = -1;
    }
}

}  // namespace ZyrTest
