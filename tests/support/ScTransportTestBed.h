#pragma once

#include "hub/transport/ScTransport.h"
#include "tests/support/ScTestPeer.h"
#include "tests/support/TestPki.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZyrTest {

// An ephemeral TCP port of 127.0.0.1 that was free a moment ago.
std::uint16_t FreeTcpPort();

// A configured ScTransport with a test PKI (root "ca", leaves "hub" and
// "device"), a listening URI on a free loopback port, and test peers whose
// waits service the transport. The steady clock of the transport can be
// driven by hand (UseManualClock, Advance).
class ScTransportTestBed {
public:
    ScTransportTestBed();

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

    TestPump Pump() { return [this] { transport.ServiceListener(); }; }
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

    void UseManualClock();
    void Advance(std::chrono::nanoseconds step) { clockNs_ += step.count(); }

private:
    std::int64_t clockNs_ = 1'000'000'000'000;
};

}  // namespace ZyrTest
