/*
 * Puts a real ScTransport on a loopback port with its own test certificates and drives it from the
 * test's thread. The constructor configures the transport, Listen has to succeed before a peer can
 * connect, and the transport's listener is then serviced by ServiceUntil or by the pump that each
 * peer runs while it waits. Received frames and connection statuses queue up in the transport
 * until the Take methods empty the queues. Events stay in the ring and are read from a cursor.
 */
#include "tests/support/ScTransportTestBed.h"

#include <libwebsockets.h>

#include <chrono>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

#include "tests/support/TestSockets.h"

namespace ZyrTest {

std::uint16_t FreeTcpPort() {
    // Below every system's ephemeral range (Linux from 32768, Windows from
    // 49152): a port handed out here is never the one the system gives a
    // connection's local end or a listener bound to port 0 in the moment
    // between this check and the hub binding it.
    constexpr std::uint16_t kFirst = 20000;
    // Both ends belong to the distribution, which leaves 12768 candidates.
    constexpr std::uint16_t kLast = 32767;
    // A port is handed out once in a process, so a bed's two ports differ.
    static std::mutex lock;
    // The generator and the set are shared by the whole process, so the lock is held until a port
    // is recorded or the search gives up.
    static std::mt19937 pick{std::random_device{}()};
    static std::set<std::uint16_t> given;
    const std::lock_guard<std::mutex> guard(lock);
    std::uniform_int_distribution<int> within(kFirst, kLast);
    // A port already handed out also uses up an attempt, so the search ends even when few
    // candidates are left.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const auto port = static_cast<std::uint16_t>(within(pick));
        if (given.contains(port)) {
            continue;
        }
        const int fd = OpenTestTcpSocket(AF_INET);
        if (fd < 0) {
            break;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        // Binding is the whole test: the socket is closed again at once, and another process may
        // still take the port before the hub does. Listen deals with that case.
        const bool free = BindTestSocket(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        CloseTestSocket(fd);
        if (free) {
            given.insert(port);
            return port;
        }
    }
    throw std::runtime_error("no free TCP port");
}

// Members are built in the order the class declares them, not the order written here: the services
// before the transport that is given them, the PKI before its certificates, and port before the
// uri made from it. Moving a declaration can break this.
ScTransportTestBed::ScTransportTestBed(std::uint32_t ioThreads)
    : ca(pki.MakeRoot("ca")),
      hubCert(pki.MakeLeaf("hub", ca)),
      deviceCert(pki.MakeLeaf("device", ca)),
      transport(Services()),
      port(FreeTcpPort()),
      uri("wss://127.0.0.1:" + std::to_string(port) + "/") {
    lws_set_log_level(LLL_ERR, nullptr);
    // The test PKI's certificates are valid around the real time: the bed's clocks start there.
    clock.unix100ns = ZyrPlatform::ProcessClock().UnixTime100ns();
    transport.SetIoThreads(ioThreads);
    transport.Configure(Files(), "hub.bsc.bacnet.org");
}

namespace {

// True only when the bind fails because the address is in use; other errors do not count as taken.
bool PortTaken(std::uint16_t port) {
    const int fd = OpenTestTcpSocket(AF_INET);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool taken = BindTestSocket(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
                       TestAddressInUse(LastTestSocketError());
    CloseTestSocket(fd);
    return taken;
}

}  // namespace

// Tries up to five ports. A start that fails while the port is not taken has another cause, which
// a new port would not cure, so it gives up at once. Since port and uri may change here, peer
// options and URIs must be read after this call.
bool ScTransportTestBed::Listen() {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (transport.StartListening(uri)) {
            return true;
        }
        if (!PortTaken(port)) {
            return false;
        }
        transport.StopListening(uri);
        port = FreeTcpPort();
        uri = "wss://127.0.0.1:" + std::to_string(port) + "/";
    }
    return false;
}

ZyrSc::ScCertificateFiles ScTransportTestBed::Files() const {
    return {ca.certPath.string(), hubCert.certPath.string(), hubCert.keyPath.string(), pki.PathOf("crl.pem").string()};
}

ScTestPeerOptions ScTransportTestBed::PeerOptions(const TestCertificate& own) const {
    ScTestPeerOptions options;
    options.port = port;
    options.tls = {ca.certPath.string(), own.certPath.string(), own.keyPath.string(), {}};
    return options;
}

std::unique_ptr<ScTestPeer> ScTransportTestBed::Peer(const ScTestPeerOptions& options) {
    // The pump holds a pointer to this bed, so the peer must not wait on anything once the bed is
    // gone.
    return std::make_unique<ScTestPeer>(options, Pump());
}

std::unique_ptr<ScTestPeer> ScTransportTestBed::ConnectedPeer() {
    // The peer's side of the upgrade can finish before the transport has counted the connection,
    // so the count from before is kept and servicing goes on until it rises. A connection that
    // never shows up gives a null pointer.
    const std::size_t before = OpenConnections();
    auto peer = Peer();
    if (!peer->Connect() || !ServiceUntil([&] { return OpenConnections() > before; })) {
        return nullptr;
    }
    return peer;
}

// The condition is checked before the time and before any servicing: one that already holds
// returns true at once, even with a time-out of 0.
bool ScTransportTestBed::ServiceUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = TestClock::now() + timeout;
    while (!done()) {
        if (TestClock::now() >= deadline) {
            return false;
        }
        transport.ServiceListener();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

void ScTransportTestBed::ServiceFor(std::chrono::milliseconds duration) {
    const auto until = TestClock::now() + duration;
    // The extra second makes the condition, not the time-out, end the wait: for 200 ms the
    // condition holds at 200 ms and the time-out would come at 1200 ms.
    ServiceUntil([&] { return TestClock::now() >= until; }, duration + std::chrono::seconds(1));
}

namespace {

// Calls pop until it returns false, so the queue is empty afterwards and a second call returns
// just what came since.
template <class Record, class Pop>
std::vector<Record> TakeAll(Pop pop) {
    std::vector<Record> taken;
    Record record;
    while (pop(&record)) {
        taken.push_back(record);
    }
    return taken;
}

}  // namespace

std::vector<ZyrSc::ScReceivedFrame> ScTransportTestBed::TakeFrames() {
    return TakeAll<ZyrSc::ScReceivedFrame>([this](auto* out) { return transport.PopReceivedFrame(out); });
}

std::vector<ZyrSc::ScWebSocketStatus> ScTransportTestBed::TakeStatuses() {
    return TakeAll<ZyrSc::ScWebSocketStatus>([this](auto* out) { return transport.PopWebSocketStatus(out); });
}

std::size_t ScTransportTestBed::OpenConnections() const {
    ZyrSc::ScTransportCounters counters;
    transport.GetCounters(counters);
    return counters.openConnections;
}

std::uint64_t ScTransportTestBed::LastEventSequence() const {
    const auto all = events.After(0);
    // Takes the last element as the newest, which relies on the ring listing its events oldest
    // first. The result serves as the cursor for EventKindsAfter.
    return all.empty() ? 0 : all.back().sequence;
}

std::vector<std::string> ScTransportTestBed::EventKindsAfter(std::uint64_t cursor) const {
    std::vector<std::string> kinds;
    for (const auto& event : events.After(cursor)) {
        kinds.push_back(event.kind);
    }
    return kinds;
}

}  // namespace ZyrTest
