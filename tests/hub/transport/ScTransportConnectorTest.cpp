/*
 * Checks the dialling side of the transport: it connects over mutual TLS to a scripted remote hub,
 * and each test compares what the remote sees with what the transport reports. Most tests follow
 * one path: Connect starts a dial, the remote's Accept completes or refuses the handshake, and
 * StatusesWithin collects the outcome. Frames are sent only after the connected status has been
 * taken. The bed owns the certificates, log, events and transport that these steps share, and its
 * pump goes to the remote so that the transport runs while the remote waits.
 */
#include "stack/api/BACnetStackConstants.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScTestHubServer.h"
#include "tests/support/ScTransportTestBed.h"

#include <gtest/gtest.h>

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using ZyrSc::LogStream;

struct Connector : ::testing::Test {
    ScTransportTestBed bed;
    // Declared after bed because its initializer uses bed.pki and bed.ca, and members are
    // initialised in declaration order.
    const TestCertificate& remoteCert = bed.pki.MakeLeaf("remote-hub", bed.ca);

    // The remote presents `own` and verifies the dialling side against `trusted`; passing a
    // certificate from another CA as `own` makes the transport refuse the remote.
    std::unique_ptr<ScTestHubServer> Remote(const TestCertificate& own, const TestCertificate& trusted) {
        ScTestHubServerOptions options;
        options.tls = {trusted.certPath.string(), own.certPath.string(), own.keyPath.string(), {}};
        // Without this the server would not insist on a client certificate, and a dial that
        // presents none could pass.
        options.tls.requirePeerCert = true;
        return std::make_unique<ScTestHubServer>(options, bed.Pump());
    }
    // Returns as soon as one batch of statuses has come, not after the whole time, and gives an
    // empty list on timeout. A size of 1 therefore says nothing about statuses that come later; a
    // test that cares has to service the bed further.
    std::vector<ZyrSc::ScWebSocketStatus> StatusesWithin(std::chrono::milliseconds time) {
        std::vector<ZyrSc::ScWebSocketStatus> all;
        bed.ServiceUntil(
            [&] {
                for (auto& status : bed.TakeStatuses()) {
                    all.push_back(status);
                }
                return !all.empty();
            },
            time);
        return all;
    }
};

// A password-protected key, unlocked, signs the dial as a plain one does.
TEST_F(Connector, AnUnlockedEncryptedKeyDials) {
    auto files = bed.Files();
    // The encrypted key replaces only the key path; the certificate stays that of the bed, so the
    // two still match.
    files.key = bed.pki.WriteEncryptedKey("hub-key-locked.pem", bed.hubCert, "pa55").string();
    bed.transport.Configure(files, "hub.bsc.bacnet.org");
    bed.keyPassword.text = "pa55";
    // The password is set after Configure was given the locked key, so the reload has to come
    // after both for the dial to have a usable key.
    bed.transport.ReloadCertificates();
    auto remote = Remote(remoteCert, bed.ca);
    const std::string uri = "wss://127.0.0.1:" + std::to_string(remote->Port()) + "/";
    ASSERT_TRUE(bed.transport.Connect(uri));
    ASSERT_TRUE(remote->Accept()) << remote->Error();
    const auto statuses = StatusesWithin(5s);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].status, ZyrBACnetStack::BACnetStackConstants::kWebSocketConnected);
}

TEST_F(Connector, DialsWithMutualTlsAndCarriesFramesBothWays) {
    auto remote = Remote(remoteCert, bed.ca);
    const std::string uri = "wss://127.0.0.1:" + std::to_string(remote->Port());  // no path: "/" is dialled
    ASSERT_TRUE(bed.transport.Connect(uri));
    ASSERT_TRUE(remote->Accept()) << remote->Error();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(remote->RequestHead().rfind("GET / HTTP/1.1", 0), 0u) << remote->RequestHead();
    EXPECT_EQ(remote->RequestHeader("Sec-WebSocket-Protocol"), "hub.bsc.bacnet.org");

    auto statuses = StatusesWithin(5s);
    ASSERT_EQ(statuses.size(), 1u);
    // The connection is named by the URI exactly as dialled, still without the path; SendFrame
    // below needs the same string.
    EXPECT_EQ(statuses[0].connection, uri);
    EXPECT_EQ(statuses[0].status, ZyrBACnetStack::BACnetStackConstants::kWebSocketConnected);

    const std::vector<std::uint8_t> request{0x06, 0x00, 0x00, 0x01};
    ASSERT_TRUE(bed.transport.SendFrame(uri, request.data(), 4));
    const auto got = remote->Receive();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->payload, request);

    const std::vector<std::uint8_t> answer{0x07, 0x00, 0x00, 0x01};
    ASSERT_TRUE(remote->SendBinary(answer));
    ZyrSc::ScReceivedFrame frame;
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.transport.PopReceivedFrame(&frame); }));
    EXPECT_EQ(frame.connection, uri);
    // A dialled connection has no local listening URI, so the field stays empty.
    EXPECT_EQ(frame.localUri, "");
    EXPECT_EQ(frame.payload, answer);

    ASSERT_TRUE(remote->SendClose(1000));
    statuses = StatusesWithin(5s);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].status, ZyrBACnetStack::BACnetStackConstants::kWebSocketDisconnected);
    EXPECT_EQ(statuses[0].closeCode, 1000u);
    EXPECT_FALSE(bed.transport.SendFrame(uri, request.data(), 4)) << "no handle after the close";

    ZyrSc::ScTransportCounters counters;
    bed.transport.GetCounters(counters);
    EXPECT_EQ(counters.totalConnects, 0u) << "hub connections count in the traffic counters only";
    // One message each way: neither the close nor the refused SendFrame above is counted.
    EXPECT_EQ(counters.rxMessages, 1u);
    EXPECT_EQ(counters.txMessages, 1u);
}

TEST_F(Connector, QueuedFramesReachTheRemoteHubMaskedIntactAndInOrder) {
    auto remote = Remote(remoteCert, bed.ca);
    ASSERT_TRUE(bed.transport.Connect(remote->Uri()));
    ASSERT_TRUE(remote->Accept()) << remote->Error();
    ASSERT_EQ(StatusesWithin(5s).size(), 1u);
    std::vector<std::vector<std::uint8_t>> messages;
    // 125 is the largest length that fits the 7-bit WebSocket field and 126 the first that needs
    // the 16-bit one; 1600 is the largest message the transport carries. All are queued before the
    // remote reads any.
    for (const std::size_t length :
         {std::size_t{4}, std::size_t{125}, std::size_t{126}, std::size_t{1600}, std::size_t{4}, std::size_t{300}}) {
        std::vector<std::uint8_t> message(length);
        for (std::size_t k = 0; k < length; ++k) {
            // The cast wraps at 256, so content depends on length and position: the message of 300
            // octets starts with 44, that of 1600 with 64.
            message[k] = static_cast<std::uint8_t>(length + k);
        }
        ASSERT_TRUE(bed.transport.SendFrame(remote->Uri(), message.data(), static_cast<std::uint16_t>(length)));
        messages.push_back(std::move(message));
    }
    for (const auto& message : messages) {
        const auto got = remote->Receive();
        ASSERT_TRUE(got) << remote->Error();
        EXPECT_TRUE(got->masked) << "a client's frames are masked";
        EXPECT_EQ(got->payload, message);
    }
}

// The refusal of a hub that answers without the Hello option (of the 2020
// revision) names the switch that accepts it; other refusals do not.
TEST_F(Connector, ARefusedConnectAcceptWithoutHelloNamesTheSwitch) {
    auto remote = Remote(remoteCert, bed.ca);
    ASSERT_TRUE(bed.transport.Connect(remote->Uri()));
    ASSERT_TRUE(remote->Accept()) << remote->Error();
    ASSERT_EQ(StatusesWithin(5s).size(), 1u);
    // Drops the lines of the connection set-up, since the log is compared as a whole below.
    bed.log.Clear();
    const auto refuse = [&](std::uint8_t function, std::uint16_t code, const std::string& details) {
        const std::vector<std::uint8_t> nak = BvlcSc::ResultNak(function, 1, 7, code, details);
        ASSERT_TRUE(bed.transport.SendFrame(remote->Uri(), nak.data(), static_cast<std::uint16_t>(nak.size())));
    };
    // Only this one matches in both function and text; the next differs in its text, the third in
    // the function it refuses.
    refuse(BvlcSc::kConnectAccept, 7, "Connect messages require the Hello destination option");
    refuse(BvlcSc::kConnectAccept, 7, "something else");
    refuse(BvlcSc::kEncapsulatedNpdu, 7, "Connect messages require the Hello destination option");
    // Equality rather than a search, so a second warning from either of the other two refusals
    // would fail the test.
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogWarning),
              "BACnet/SC: refusing the Connect-Accept of hub " + remote->Uri() +
                  ": it has no Hello option, as a hub of the 2020 revision sends it; --sc-accept-hub-without-hello "
                  "accepts it\n");
}

TEST_F(Connector, DroppedConnectionIsClosedWithoutCode) {
    auto remote = Remote(remoteCert, bed.ca);
    ASSERT_TRUE(bed.transport.Connect(remote->Uri()));
    ASSERT_TRUE(remote->Accept());
    ASSERT_EQ(StatusesWithin(5s).at(0).status, ZyrBACnetStack::BACnetStackConstants::kWebSocketConnected);
    remote->Drop();
    const auto statuses = StatusesWithin(5s);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].status, ZyrBACnetStack::BACnetStackConstants::kWebSocketDisconnected);
    // No close frame arrived, so there is no code to report and 0 stands for that.
    EXPECT_EQ(statuses[0].closeCode, 0u);
}

TEST_F(Connector, HubOfAnotherCaOrRevokedFailsWithStatus4) {
    const auto& strangerCa = bed.pki.MakeRoot("stranger-ca");
    const auto& stranger = bed.pki.MakeLeaf("stranger-hub", strangerCa);
    const auto& revoked = bed.pki.MakeLeaf("revoked-hub", bed.ca);
    // The list is in place before either dial and names only the revoked leaf; the stranger fails
    // for its issuer instead.
    bed.pki.WriteFile("crl.pem", bed.pki.CrlPem(bed.ca, {&revoked}));
    struct Case {
        const char* name;
        const TestCertificate* cert;
    } cases[] = {{"another CA", &stranger}, {"revoked", &revoked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the dial, so that After(cursor) leaves out the events of the previous case.
        const std::uint64_t cursor = bed.LastEventSequence();
        auto remote = Remote(*c.cert, bed.ca);
        bed.log.Clear();
        ASSERT_TRUE(bed.transport.Connect(remote->Uri()));
        // The transport rejects the remote's certificate during the handshake, so the remote never
        // gets a usable connection.
        EXPECT_FALSE(remote->Accept());
        const auto statuses = StatusesWithin(5s);
        const std::string err = bed.log.Lines(ZyrSc::kLogWarning);
        ASSERT_EQ(statuses.size(), 1u);
        EXPECT_EQ(statuses[0].status, ZyrBACnetStack::BACnetStackConstants::kWebSocketError);
        EXPECT_EQ(statuses[0].closeCode, 0u);
        EXPECT_NE(err.find("BACnet/SC: dialling the hub " + remote->Uri() + " failed (peer "), std::string::npos)
            << err;
        const auto after = bed.events.After(cursor);
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.back().kind, "connector");
        EXPECT_EQ(after.back().detail.rfind("connecting to " + remote->Uri() + " failed: ", 0), 0u);
    }
}

// The remote's certificate is a good one here: a revocation list that cannot be read refuses every
// hub rather than being ignored.
TEST_F(Connector, DamagedCrlFailsEveryDial) {
    bed.pki.WriteFile("crl.pem", "this is no CRL\n");
    auto remote = Remote(remoteCert, bed.ca);
    ASSERT_TRUE(bed.transport.Connect(remote->Uri()));
    EXPECT_FALSE(remote->Accept());
    const auto statuses = StatusesWithin(5s);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].status, ZyrBACnetStack::BACnetStackConstants::kWebSocketError);
}

TEST_F(Connector, SecondDialReplacesTheFirst) {
    auto remote = Remote(remoteCert, bed.ca);
    ASSERT_TRUE(bed.transport.Connect(remote->Uri()));
    // Dialled again before the first attempt is serviced, so the replacement happens while that
    // dial is still pending.
    ASSERT_TRUE(bed.transport.Connect(remote->Uri()));
    bool accepted = false;
    // Two attempts are enough: at most one goes to the abandoned connection, the other to the live
    // one.
    for (int attempt = 0; attempt < 2 && !accepted; ++attempt) {
        accepted = remote->Accept();  // the first dial's TCP connection may still be waiting, closed
    }
    ASSERT_TRUE(accepted);
    const auto statuses = StatusesWithin(5s);
    // StatusesWithin stops at the first batch, so this extra time gives a stray status of the
    // replaced dial the chance to show up.
    bed.ServiceFor(50ms);
    const auto late = bed.TakeStatuses();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].status, ZyrBACnetStack::BACnetStackConstants::kWebSocketConnected);
    EXPECT_TRUE(late.empty()) << "the replaced dial reports nothing";
}

TEST_F(Connector, RefusalsBeforeDialling) {
    struct Case {
        const char* uri;
        const char* line;
    } cases[] = {
        {"wss://:4443/", "BACnet/SC: cannot dial \"wss://:4443/\": it is not a valid wss://host:port/path URI\n"},
        {"ws://127.0.0.1:4443/",
         "BACnet/SC: cannot dial \"ws://127.0.0.1:4443/\": it is not a valid wss://host:port/path URI\n"},
    };
    for (const auto& c : cases) {
        bed.log.Clear();
        EXPECT_FALSE(bed.transport.Connect(c.uri));
        EXPECT_EQ(bed.log.Lines(ZyrSc::kLogError), c.line);
    }
    // A second transport on the same services that never had Configure called; the URI is valid,
    // so only the missing configuration can refuse it.
    ZyrSc::ScTransport unconfigured(bed.Services());
    bed.log.Clear();
    EXPECT_FALSE(unconfigured.Connect("wss://127.0.0.1:1/"));
    EXPECT_EQ(bed.log.Text(),
              "[ERROR] BACnet/SC: cannot dial the hub wss://127.0.0.1:1/ yet: the transport is not configured\n");
    // A refused Connect tells its caller by the return value and the log alone; no status is
    // queued that could be taken for a failed dial.
    EXPECT_TRUE(bed.TakeStatuses().empty());
}

TEST_F(Connector, ReloadClosesHubConnectionsNormally) {
    auto remote = Remote(remoteCert, bed.ca);
    ASSERT_TRUE(bed.transport.Connect(remote->Uri()));
    ASSERT_TRUE(remote->Accept());
    ASSERT_EQ(StatusesWithin(5s).at(0).status, ZyrBACnetStack::BACnetStackConstants::kWebSocketConnected);
    bed.log.Clear();
    bed.transport.ReloadCertificates();
    // Read with no servicing in between, so the line has to be logged within ReloadCertificates
    // itself.
    const std::string out = bed.log.Lines(ZyrSc::kLogInfo);
    EXPECT_NE(out.find("BACnet/SC: reloading certificates - closing hub connection " + remote->Uri() +
                       " (the stack re-dials it)"),
              std::string::npos);
    EXPECT_TRUE(remote->WaitForClose());
    // The remote sees a normal closure with a close frame, unlike a dropped connection.
    EXPECT_EQ(remote->CloseCode(), 1000);
}

}  // namespace
}  // namespace ZyrTest
