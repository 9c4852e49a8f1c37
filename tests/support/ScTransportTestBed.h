#pragma once

#include "hub/log/KeyLogFile.h"
#include "hub/log/ScEventRing.h"
#include "hub/transport/ScTransport.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHeapMemory.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FixedKeyPassword.h"
#include "tests/support/ScTestPeer.h"
#include "tests/support/TestPki.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZyrTest {

// A TCP port of 127.0.0.1 that was free a moment ago, outside the range
// the system hands out on its own.
std::uint16_t FreeTcpPort();

// A configured ScTransport with a test PKI (root "ca", leaves "hub" and
// "device"), a listening URI on a free loopback port, and test peers whose
// waits service the transport. The transport's services are the bed's own:
// a log that keeps its lines, a key log that is off until opened, an event
// ring, a key password (none until set), clocks that move only by Advance
// (starting at the real time, around which the PKI's certificates are
// valid) and a heap that counts what it is asked.
class ScTransportTestBed {
public:
    // The transport spreads its accepted connections over `ioThreads` I/O threads.
    explicit ScTransportTestBed(std::uint32_t ioThreads = 1);

    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    ZyrPlatform::FakeHeapMemory heap;
    ZyrSc::KeyLogFile keyLog{log};
    ZyrSc::ScEventRing events{clock};
    FixedKeyPassword keyPassword;
    TestPki pki;
    const TestCertificate& ca;
    const TestCertificate& hubCert;
    const TestCertificate& deviceCert;
    ZyrSc::ScTransport transport;
    std::uint16_t port;
    std::string uri;  // wss://127.0.0.1:<port>/

    ZyrSc::ScCertificateFiles Files() const;
    // Starts listening on `uri`; when another process took the port in the
    // meantime, moves to a fresh port (and URI) and tries again.
    bool Listen();

    TestPump Pump() {
        return [this] { transport.ServiceListener(); };
    }
    ScTestPeerOptions PeerOptions(const TestCertificate& own) const;
    std::unique_ptr<ScTestPeer> Peer(const ScTestPeerOptions& options);
    std::unique_ptr<ScTestPeer> Peer() { return Peer(PeerOptions(deviceCert)); }
    // A peer through TLS and the upgrade, registered by the transport.
    std::unique_ptr<ScTestPeer> ConnectedPeer();

    // Services the transport until `done` holds or the time-out passes.
    bool ServiceUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    void ServiceFor(std::chrono::milliseconds duration);

    std::vector<ZyrSc::ScReceivedFrame> TakeFrames();
    std::vector<ZyrSc::ScWebSocketStatus> TakeStatuses();
    std::size_t OpenConnections() const;

    ZyrSc::ScTransportServices Services() {
        return {log, keyLog, events, keyPassword, clock, heap, ZyrPlatform::ProcessFileOwnership()};
    }
    void Advance(std::chrono::nanoseconds step) { clock.Advance(step); }
    // The sequence of the newest event; 0 when there is none.
    std::uint64_t LastEventSequence() const;
    std::vector<std::string> EventKindsAfter(std::uint64_t cursor) const;
};

}  // namespace ZyrTest
