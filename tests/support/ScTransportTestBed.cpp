#include "tests/support/ScTransportTestBed.h"

#include <libwebsockets.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/support/TestSockets.h"

namespace ZyrTest {

std::uint16_t FreeTcpPort() {
    const int fd = OpenTestTcpSocket(AF_INET);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    TestSocketLength size = sizeof address;
    if (fd < 0 || BindTestSocket(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        TestSocketName(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("no free TCP port");
    }
    CloseTestSocket(fd);
    return ntohs(address.sin_port);
}

ScTransportTestBed::ScTransportTestBed(std::uint32_t ioThreads)
    : ca(pki.MakeRoot("ca")),
      hubCert(pki.MakeLeaf("hub", ca)),
      deviceCert(pki.MakeLeaf("device", ca)),
      transport(Services()),
      port(FreeTcpPort()),
      uri("wss://127.0.0.1:" + std::to_string(port) + "/") {
    lws_set_log_level(LLL_ERR, nullptr);
    transport.SetIoThreads(ioThreads);
    transport.Configure(Files(), "hub.bsc.bacnet.org");
}

namespace {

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
    return {ca.certPath.string(), hubCert.certPath.string(), hubCert.keyPath.string(),
            pki.PathOf("crl.pem").string()};
}

ScTestPeerOptions ScTransportTestBed::PeerOptions(const TestCertificate& own) const {
    ScTestPeerOptions options;
    options.port = port;
    options.tls = {ca.certPath.string(), own.certPath.string(), own.keyPath.string(), {}};
    return options;
}

std::unique_ptr<ScTestPeer> ScTransportTestBed::Peer(const ScTestPeerOptions& options) {
    return std::make_unique<ScTestPeer>(options, Pump());
}

std::unique_ptr<ScTestPeer> ScTransportTestBed::ConnectedPeer() {
    const std::size_t before = OpenConnections();
    auto peer = Peer();
    if (!peer->Connect() || !ServiceUntil([&] { return OpenConnections() > before; })) {
        return nullptr;
    }
    return peer;
}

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
    ServiceUntil([&] { return TestClock::now() >= until; }, duration + std::chrono::seconds(1));
}

namespace {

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
