/*
 * Runs a listening hub transport against client peers over loopback TCP and TLS, and checks what
 * it reports: peer list, frames, statuses, events, counters, log lines and returned heap memory.
 * Tests on the Listener fixture begin with the bed already listening, while the other suites build
 * their own bed because they must arrange a failure, a key log or a second transport first. Checks
 * on the hub side usually follow ServiceUntil or ServiceFor, which give the transport time to act.
 * Where time matters, Advance moves the clock and a later service call acts on it.
 */
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScTransportTestBed.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using ZyrSc::LogStream;
using ZyrSc::ScTransportCounters;

// Each test gets its own bed, so client numbers start at 1 and counters at 0 in it. The fatal
// assertion in SetUp keeps a test body from running when the bed could not listen.
struct Listener : ::testing::Test {
    ScTransportTestBed bed;
    void SetUp() override { ASSERT_TRUE(bed.Listen()); }
};

TEST_F(Listener, AcceptsMutuallyAuthenticatedPeerAndCarriesFramesBothWays) {
    const std::uint64_t cursor = bed.LastEventSequence();
    auto peer = bed.ConnectedPeer();
    ASSERT_TRUE(peer) << "peer could not connect";
    EXPECT_EQ(peer->ResponseHeader("Sec-WebSocket-Protocol"), "hub.bsc.bacnet.org");
    // The transport names an accepted connection by the listening URI plus "|client=" and a
    // running number; that string identifies it in the peer list, in received frames and in
    // SendFrame alike.
    const std::string connection = bed.uri + "|client=1";
    const auto peers = bed.transport.GetPeers();
    ASSERT_EQ(peers.size(), 1u);
    EXPECT_EQ(peers[0].connection, connection);
    EXPECT_NE(peers[0].certificateSubject.find("CN = device"), std::string::npos) << peers[0].certificateSubject;
    EXPECT_NE(peers[0].address.find("127.0.0.1:"), std::string::npos) << peers[0].address;

    // Four header octets (function 1, no flags, message ID 7) and one octet of payload; the
    // transport must hand over the whole message, header included.
    const std::vector<std::uint8_t> message{0x01, 0x00, 0x00, 0x07, 0xAA};
    ASSERT_TRUE(peer->SendBinary(message));
    ASSERT_TRUE(bed.ServiceUntil([&] {
        ScTransportCounters counters;
        bed.transport.GetCounters(counters);
        return counters.rxMessages == 1;
    }));
    const auto frames = bed.TakeFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].connection, connection);
    EXPECT_EQ(frames[0].localUri, bed.uri);
    EXPECT_EQ(frames[0].payload, message);

    ASSERT_TRUE(bed.transport.SendFrame(connection, message.data(), static_cast<std::uint16_t>(message.size())));
    const auto echoed = peer->Receive();
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->payload, message);
    EXPECT_EQ(bed.EventKindsAfter(cursor), (std::vector<std::string>{"tcp", "connected"}));
}

TEST_F(Listener, RefusesClientsWithoutAValidCertificate) {
    const auto& strangerCa = bed.pki.MakeRoot("stranger-ca");
    const auto& stranger = bed.pki.MakeLeaf("stranger", strangerCa);
    TestCertificateOptions expiredOptions;
    // Both ends of the validity period lie in the past, 48 and 24 hours ago. The leaf is signed by
    // the bed's own CA, so only the dates are wrong.
    expiredOptions.notBefore = -48h;
    expiredOptions.notAfter = -24h;
    const auto& expired = bed.pki.MakeLeaf("expired", bed.ca, expiredOptions);

    struct Case {
        const char* name;
        const TestCertificate* cert;
    } cases[] = {{"no certificate", nullptr}, {"another CA", &stranger}, {"expired", &expired}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t cursor = bed.LastEventSequence();
        auto options = bed.PeerOptions(bed.deviceCert);
        if (c.cert == nullptr) {
            options.tls.certFile.clear();
            options.tls.keyFile.clear();
        } else {
            options.tls.certFile = c.cert->certPath.string();
            options.tls.keyFile = c.cert->keyPath.string();
        }
        auto peer = bed.Peer(options);
        EXPECT_FALSE(peer->Connect());
        // A TLS 1.3 client can finish its side of the handshake before the server has judged the
        // certificate, so the hub gets some service time before its state and events are read.
        bed.ServiceFor(20ms);
        EXPECT_EQ(bed.OpenConnections(), 0u);
        if (c.cert != nullptr) {
            const auto kinds = bed.EventKindsAfter(cursor);
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), "tls-refused"), kinds.end());
        }
    }
    auto oldTls = bed.PeerOptions(bed.deviceCert);
    oldTls.tls.minVersion = TLS1_2_VERSION;
    oldTls.tls.maxVersion = TLS1_2_VERSION;
    EXPECT_FALSE(bed.Peer(oldTls)->Connect()) << "TLS 1.2 is refused";
    ScTransportCounters counters;
    bed.transport.GetCounters(counters);
    EXPECT_EQ(counters.totalConnects, 0u);
}

}  // namespace
}  // namespace ZyrTest

namespace ZyrTest {
namespace {

// Builds a peer with the valid device certificate, so that the outcome rests on the subprotocol
// header alone. The text goes out as the whole header value, lists and blanks included; nullopt
// leaves the header out.
std::unique_ptr<ScTestPeer> PeerAsking(ScTransportTestBed& bed, std::optional<std::string> subprotocols) {
    auto options = bed.PeerOptions(bed.deviceCert);
    options.subprotocols = std::move(subprotocols);
    return bed.Peer(options);
}

TEST_F(Listener, ForeignSubprotocolGetsHttp400) {
    const std::uint64_t cursor = bed.LastEventSequence();
    // A foreign name, the right name in the wrong case, and a longer name that starts with the
    // right one: a comparison ignoring case or matching a prefix would let the last two in.
    for (const char* header : {"other.example", "HUB.BSC.BACNET.ORG", "hub.bsc.bacnet.org.x, chat"}) {
        SCOPED_TRACE(header);
        auto peer = PeerAsking(bed, std::string(header));
        // TLS succeeds here and the refusal comes as the HTTP answer to the upgrade, which is why
        // a status and a body can be read after a failed Connect.
        EXPECT_FALSE(peer->Connect());
        EXPECT_EQ(peer->HttpStatus(), 400);
        EXPECT_EQ(peer->ReadResponseBody(),
                  "unsupported WebSocket subprotocol; this BACnet/SC hub accepts \"hub.bsc.bacnet.org\"\n");
    }
    const auto events = bed.events.After(cursor);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, "subprotocol");
    EXPECT_EQ(events.back().detail, "asked for \"hub.bsc.bacnet.org.x, chat\"; this hub speaks \"hub.bsc.bacnet.org\"");
    EXPECT_EQ(bed.OpenConnections(), 0u);
}

// Unlike a foreign name, these two cases get through the WebSocket upgrade: Connect succeeds, and
// the peer then receives a close frame with 1002 (protocol error) and a reason.
TEST_F(Listener, MissingOrDirectConnectSubprotocolIsClosedWith1002AndUsesNoNumber) {
    struct Case {
        std::optional<std::string> header;
        const char* reason;
    } cases[] = {
        {std::nullopt, "unsupported subprotocol"},
        {std::string("dc.bsc.bacnet.org"), "direct-connect (dc.bsc.bacnet.org) not supported by this hub"},
    };
    for (const auto& c : cases) {
        auto peer = PeerAsking(bed, c.header);
        ASSERT_TRUE(peer->Connect()) << peer->Error();
        EXPECT_TRUE(peer->WaitForClose());
        EXPECT_EQ(peer->CloseCode(), 1002);
        EXPECT_EQ(peer->CloseReason(), c.reason);
    }
    // The accepted name may stand behind others in the list, with blanks or tabs around it. This
    // peer becomes client 1 although two came before it, because those closed with 1002 took no
    // number.
    auto accepted = PeerAsking(bed, std::string(" chat ,\thub.bsc.bacnet.org\t"));
    ASSERT_TRUE(accepted->Connect()) << accepted->Error();
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 1; }));
    EXPECT_EQ(bed.transport.GetPeers().at(0).connection, bed.uri + "|client=1");
}

// Code 1001 gets status 4, while a normal close and a drop without a close frame share status 3
// and differ in closeCode: 1000 against 0.
TEST_F(Listener, CloseCodesBecomeWebSocketStatuses) {
    struct Case {
        const char* name;
        std::optional<std::uint16_t> code;  // nullopt: the TCP connection drops
        std::uint32_t status;
        std::string detail;
    } cases[] = {
        {"going away", 1001, 4, "close code 1001"},
        {"normal", 1000, 3, "close code 1000"},
        {"dropped", std::nullopt, 3, "close code 0 (no close frame: the connection dropped)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t cursor = bed.LastEventSequence();
        auto peer = bed.ConnectedPeer();
        ASSERT_TRUE(peer);
        const std::string connection = bed.transport.GetPeers().at(0).connection;
        if (c.code) {
            peer->SendClose(*c.code, "bye");
            EXPECT_TRUE(peer->WaitForClose());
            EXPECT_EQ(peer->CloseCode(), *c.code);  // the hub answers with the same code
            peer->Drop();
        } else {
            peer->Drop();
        }
        ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 0; }));
        // Taking the statuses empties the list, so each pass must find exactly the one its own
        // close produced.
        const auto statuses = bed.TakeStatuses();
        ASSERT_EQ(statuses.size(), 1u);
        EXPECT_EQ(statuses[0].connection, connection);
        EXPECT_EQ(statuses[0].status, c.status);
        EXPECT_EQ(statuses[0].closeCode, c.code.value_or(0));
        const auto events = bed.events.After(cursor);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().kind, "disconnected");
        EXPECT_EQ(events.back().detail, c.detail);
    }
    ScTransportCounters counters;
    bed.transport.GetCounters(counters);
    EXPECT_EQ(counters.totalConnects, 3u);
    EXPECT_EQ(counters.totalDisconnects, 3u);
}

TEST_F(Listener, StartAndStopFollowTheUri) {
    EXPECT_TRUE(bed.Listen());  // same URI again: nothing changes
    auto peer = bed.ConnectedPeer();
    ASSERT_TRUE(peer);

    bed.transport.StopListening("wss://127.0.0.1:1/");  // neither wanted nor listening
    EXPECT_TRUE(bed.transport.IsListening());

    const std::string other = "wss://127.0.0.1:" + std::to_string(FreeTcpPort()) + "/";
    // Cleared so that the lines read next come from the move to the other URI alone. That move
    // also closes the peer of the old listener, without a service call in between.
    bed.log.Clear();
    EXPECT_TRUE(bed.transport.StartListening(other));
    const std::string out = bed.log.Lines(ZyrSc::kLogInfo);
    EXPECT_NE(out.find("BACnet/SC: no longer listening on " + bed.uri), std::string::npos) << out;
    EXPECT_EQ(bed.transport.ListeningUri(), other);
    EXPECT_EQ(bed.OpenConnections(), 0u);

    bed.transport.StopListening(other);
    EXPECT_FALSE(bed.transport.IsListening());
    bed.ServiceFor(10ms);
    EXPECT_FALSE(bed.transport.IsListening());  // not wanted any more: no retry
}

TEST_F(Listener, NumberingGoesOnAfterARestart) {
    auto first = bed.ConnectedPeer();
    ASSERT_TRUE(first);
    // Closing the listener drops its peers, so the first entry read below is the second peer. It
    // gets number 2: numbering belongs to the transport and not to one listening period, so the
    // earlier connection string is not used again.
    bed.transport.CloseListener();
    ASSERT_TRUE(bed.Listen());
    auto second = bed.ConnectedPeer();
    ASSERT_TRUE(second);
    EXPECT_EQ(bed.transport.GetPeers().at(0).connection, bed.uri + "|client=2");
}

// The spare buffers a burst left go back to the system once a memory
// check's time has passed without them, and so does what departed peers
// held, a check after they left (the stack has had that long to let go of
// them); a quiet hub is not asked again.
TEST_F(Listener, TheHeapGivesBackWhatABurstAndDepartedPeersLeftOnceTheyAreOver) {
    // Zero turns the connect wait off. These peers send no BACnet/SC connect, and the clock jumps
    // below would otherwise run into that timeout.
    bed.transport.SetConnectWaitTimeout(0);
    const auto check = std::chrono::nanoseconds(ZyrSc::ScListener::kMemoryCheckNs);
    auto nextCheck = [&] {
        bed.Advance(check);
        bed.transport.ServiceListener();
    };
    std::vector<std::unique_ptr<ScTestPeer>> peers;
    for (std::size_t i = 0; i < ZyrSc::ScListener::kDepartedPeersReturnMemory; ++i) {
        peers.push_back(bed.ConnectedPeer());
        ASSERT_TRUE(peers.back()) << i;
    }
    // A transmit queue's bound for each: their buffers wait in the pool for more.
    const std::vector<std::uint8_t> message(ZyrSc::ScTransport::kMaxMessageLength, 0x5A);
    // How many messages fit the transmit bound when each is counted with 4 octets on top: a
    // 1600-octet message takes 1604. The division rounds down, so the messages queued below stay
    // within the bound and are accepted.
    const std::size_t each = ZyrSc::ScTransport::kTxBoundOctets / (message.size() + 4);
    for (const auto& listed : bed.transport.GetPeers()) {
        for (std::size_t i = 0; i < each; ++i) {
            ASSERT_TRUE(
                bed.transport.SendFrame(listed.connection, message.data(), static_cast<std::uint16_t>(message.size())));
        }
    }
    ASSERT_TRUE(bed.ServiceUntil([&] {
        ScTransportCounters counters;
        bed.transport.GetCounters(counters);
        return counters.txMessages == peers.size() * each;
    }));
    // Two checks are needed after the burst: the first closes an interval in which the buffers
    // were in use (0 returns), the second an interval without use (1 return).
    nextCheck();
    EXPECT_EQ(bed.heap.returns, 0u) << "the burst took them in the check before";
    nextCheck();
    EXPECT_EQ(bed.heap.returns, 1u) << "a check without them";

    peers.clear();
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 0; }, 20s));
    // The departures follow the same delay: the count stays 1 in the check that ends their own
    // interval, becomes 2 in the next, and stays 2 when nothing else has left.
    nextCheck();
    EXPECT_EQ(bed.heap.returns, 1u) << "not in the check they left before";
    nextCheck();
    EXPECT_EQ(bed.heap.returns, 2u);
    nextCheck();
    EXPECT_EQ(bed.heap.returns, 2u) << "nothing more left since";
}

// A peer whose socket takes the place an earlier peer's socket left is still
// heard: its frames arrive and its own leaving is seen.
TEST_F(Listener, APeerIsStillHeardAfterAnEarlierPeerHasLeft) {
    // Clients 1, 2 and 3: the first leaves, the third speaks and then leaves, so the second must
    // be what remains.
    std::vector<std::unique_ptr<ScTestPeer>> peers;
    for (int i = 0; i < 3; ++i) {
        peers.push_back(bed.ConnectedPeer());
        ASSERT_TRUE(peers.back()) << i;
    }
    peers.front().reset();
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 2; }));

    const std::vector<std::uint8_t> message{0x01, 0x00, 0x00, 0x07, 0xAA};
    ASSERT_TRUE(peers.back()->SendBinary(message));
    ZyrSc::ScReceivedFrame frame;
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.transport.PopReceivedFrame(&frame); }));
    EXPECT_EQ(frame.connection, bed.uri + "|client=3");
    EXPECT_EQ(frame.payload, message);

    peers.back().reset();
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 1; }));
    EXPECT_EQ(bed.transport.GetPeers().at(0).connection, bed.uri + "|client=2");
}

// The failure names the address and the system's reason, and is told again
// while it lasts, at a bounded rate; the listener's state keeps it.
TEST(ListenerStart, PortInUseIsToldWithItsReasonWhileItLastsAndRetriedEveryFiveSeconds) {
    ScTransportTestBed bed;
    ScTransportTestBed holder;  // another transport holds the port
    ASSERT_TRUE(holder.Listen());
    bed.port = holder.port;
    bed.uri = holder.uri;

    // Time runs from this failure: the service call at 4 s is still inside the 5 s wait, the one
    // at 6 s tries again and fails.
    EXPECT_FALSE(bed.transport.StartListening(bed.uri));
    bed.transport.ServiceListener();
    bed.Advance(4s);
    bed.transport.ServiceListener();
    bed.Advance(2s);
    bed.transport.ServiceListener();  // a second attempt, silent
    const std::string failure = "cannot listen on " + bed.uri + ": 127.0.0.1:" + std::to_string(bed.port) +
                                ": Address already in use (another program - another hub? - has the port: stop it, "
                                "or set another sc-port) - retrying every 5 s";
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogWarning), "BACnet/SC: " + failure + "\n");
    ZyrSc::ScListenerStatus status = bed.transport.ListenerStatus();
    EXPECT_TRUE(status.wanted);
    EXPECT_FALSE(status.listening);
    EXPECT_EQ(status.uri, bed.uri);
    EXPECT_EQ(status.failure, failure);
    EXPECT_FALSE(status.certificateFailure);

    bed.log.Clear();
    bed.Advance(60s);
    bed.transport.ServiceListener();
    // 4 + 2 + 60 = 66 s since the first failure.
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogWarning), "BACnet/SC: " + failure + " (still failing after 66 s)\n");

    holder.transport.CloseListener();
    // The attempt at 66 s started a new wait. At 67 s the free port is not tried yet; at 72 s it
    // is.
    bed.Advance(1s);
    bed.transport.ServiceListener();
    EXPECT_FALSE(bed.transport.IsListening());  // still inside the wait
    bed.Advance(5s);
    bed.transport.ServiceListener();
    EXPECT_TRUE(bed.transport.IsListening());
    status = bed.transport.ListenerStatus();
    EXPECT_TRUE(status.listening);
    EXPECT_EQ(status.failure, "");
}

TEST(ListenerStart, RetryWaitComesBeforeTheFilesAreReadAgain) {
    ScTransportTestBed bed;
    const std::filesystem::path key = bed.hubCert.keyPath;
    const std::filesystem::path hidden = key.string() + ".away";
    // Hides the key for the first attempt only; it is back before any time passes, so the passes
    // below do not listen because of the wait and not because of the file. The call at 1 + 1 + 1 +
    // 3 = 6 s is past it.
    std::filesystem::rename(key, hidden);
    EXPECT_FALSE(bed.Listen());
    std::filesystem::rename(hidden, key);
    for (int pass = 0; pass < 3; ++pass) {
        bed.Advance(1s);
        bed.transport.ServiceListener();
        EXPECT_FALSE(bed.transport.IsListening()) << "pass " << pass;
    }
    bed.Advance(3s);
    bed.transport.ServiceListener();
    const std::string err = bed.log.Lines(ZyrSc::kLogWarning);
    EXPECT_TRUE(bed.transport.IsListening());
    EXPECT_NE(err.find("certificate file(s) missing: key=\"" + key.string() + "\""), std::string::npos) << err;
}

}  // namespace
}  // namespace ZyrTest

namespace ZyrTest {
namespace {

TEST(ListenerKeyLog, SessionSecretsOfAcceptedConnectionsAreLogged) {
    ScTransportTestBed bed;
    const std::string path = bed.pki.PathOf("keys.log").string();
    std::string error;
    ASSERT_TRUE(bed.keyLog.Open(path, error)) << error;
    ASSERT_TRUE(bed.Listen());
    const std::string err = bed.log.Lines(ZyrSc::kLogWarning);
    EXPECT_NE(err.find("BACnet/SC: TLS key log ON - this listener's session secrets go to \"" + path +
                       "\" (--sc-keylog-file)"),
              std::string::npos)
        << err;
    ASSERT_TRUE(bed.ConnectedPeer());
    const std::string text = ReadWholeFile(path);
    // Both labels belong to TLS 1.3 in the usual key log format, so finding them shows that
    // handshake and traffic secrets were written.
    EXPECT_NE(text.find("CLIENT_HANDSHAKE_TRAFFIC_SECRET "), std::string::npos) << text;
    EXPECT_NE(text.find("SERVER_TRAFFIC_SECRET_0 "), std::string::npos);
}

}  // namespace
}  // namespace ZyrTest

namespace ZyrTest {
namespace {

// What the limiters of the transport left out and was not due yet is told
// when it stops.
TEST(TransportStop, TheSummariesNotYetDueAreWrittenAtTheStop) {
    ScTransportTestBed bed;
    auto transport = std::make_unique<ZyrSc::ScTransport>(bed.Services());
    // Eight lines of one kind and source: five are admitted and three left out, which is the 3 in
    // the summary.
    for (int i = 0; i < 8; ++i) {
        transport->RepeatedLines().Admit(ZyrSc::LogLineKind::kSent, "wss://0.0.0.0:4443/");
    }
    bed.Advance(2s);
    // Flush writes only summaries whose interval is over, and 2 s is too short for that;
    // destroying the transport writes the rest with the time actually covered.
    transport->RepeatedLines().Flush();
    EXPECT_EQ(bed.log.Text().find("left out"), std::string::npos) << "not due yet";
    transport.reset();
    EXPECT_NE(bed.log.Text().find("log: 3 more \"TX\" line(s) from wss://0.0.0.0:4443/ left out in the last 2 s"),
              std::string::npos)
        << bed.log.Text();
}

}  // namespace
}  // namespace ZyrTest
