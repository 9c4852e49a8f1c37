#pragma once

#include "hub/certs/OpenSslHandles.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ZyrTest {

using TestClock = std::chrono::steady_clock;
using TestDeadline = TestClock::time_point;

// Called while a test stream waits for its socket, so that a transport under
// test can be serviced on the same thread (for example: [&] { transport.ServiceListener(); }).
using TestPump = std::function<void()>;

// TLS settings of a test endpoint. Empty certificate and key: none is presented.
struct TestTlsConfig {
    std::string caFile;
    std::string certFile;
    std::string keyFile;
    std::string keyPassword;
    int minVersion = TLS1_3_VERSION;
    int maxVersion = TLS1_3_VERSION;
    bool verifyPeer = true;        // check the other side's certificate against caFile
    bool requirePeerCert = false;  // server only: refuse a client without a certificate
};

// An SSL_CTX for a test client or server; null with `error` set on failure.
ZyrSc::OpenSslPtr<SSL_CTX> MakeTestTlsContext(const TestTlsConfig& config, bool server, std::string& error);

// A non-blocking TCP connect to host:port, from the address `from` (empty:
// the one the system picks); -1 with `error` set on failure or time-out.
int ConnectTestTcp(const std::string& host, std::uint16_t port, TestDeadline deadline, const TestPump& pump,
                   std::string& error, const std::string& from = {});

// Waits for `fd` to become readable (or writable), calling the pump between
// polls of a millisecond; false at the deadline.
bool WaitForSocket(int fd, bool write, TestDeadline deadline, const TestPump& pump);

// One TLS connection over a non-blocking socket. Every wait calls the pump
// and polls the socket for a millisecond at a time, so nothing blocks the
// thread for long.
class TestTlsStream {
public:
    TestTlsStream(int fd, const TestPump& pump);
    ~TestTlsStream();
    TestTlsStream(const TestTlsStream&) = delete;
    TestTlsStream& operator=(const TestTlsStream&) = delete;

    int Fd() const { return fd_; }
    SSL* Ssl() const { return ssl_.get(); }
    const std::string& Error() const { return error_; }

    // Waits until the socket can be read (or written); false at the deadline.
    bool WaitFor(bool write, TestDeadline deadline);

    bool Handshake(SSL_CTX* context, bool server, TestDeadline deadline);
    bool WriteAll(const void* data, std::size_t length, TestDeadline deadline);
    // Octets read (> 0); 0 when the other side ended the connection; -1 on a
    // TLS failure or at the deadline (see Error()).
    long Read(void* buffer, std::size_t capacity, TestDeadline deadline);
    // Plain TCP data, for tests that never start TLS.
    bool WritePlain(const void* data, std::size_t length);
    // Closes the socket at once: no TLS close_notify, no WebSocket close.
    void Drop();

private:
    bool Retry(int result, TestDeadline deadline);

    int fd_;
    TestPump pump_;
    ZyrSc::OpenSslPtr<SSL> ssl_;
    std::string error_;
};

}  // namespace ZyrTest
