/*
 * Drives the hub's SC transport over loopback connections and checks the traces they leave: log
 * lines, counters, the peer list and the event ring. The rate-limit tests stop at plain TCP,
 * because a refusal falls before TLS. The audit tests connect one device fully, let it send a
 * Connect-Request and then pass the hub's answers through the transport, which learns the outcome
 * from the messages it carries. The last tests look at the order, the connected time and the
 * addresses of several peers. Time is moved through the bed's clock, so the ten-second and
 * 65-second spans need no real waiting.
 */
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScTransportTestBed.h"

#include <sys/socket.h>

#include <cerrno>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
namespace Sc = BvlcSc;

// GetCounters fills a struct the caller owns. Returning it by value gives a snapshot, so a test
// can hold one reading and compare a later one with it.
ZyrSc::ScTransportCounters Counters(const ScTransportTestBed& bed) {
    ZyrSc::ScTransportCounters counters;
    bed.transport.GetCounters(counters);
    return counters;
}

// The search resumes one character after the start of the last match, so overlapping matches count
// too: "aa" is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The listener is opened in SetUp, before a test sets its limits, so SetRateLimits has to take
// effect on a listener that is already open.
struct RateLimits : ::testing::Test {
    ScTransportTestBed bed;
    void SetUp() override { ASSERT_TRUE(bed.Listen()); }
    // Opens a TCP connection and reports whether the hub kept it (it closes refused ones before TLS).
    bool TcpKept() {
        auto peer = bed.Peer();
        if (!peer->OpenTcp()) {
            return false;
        }
        // OpenTcp can succeed for a connection the hub is about to refuse, since the kernel
        // completes it first. The transport needs this time to accept it and close it; without it
        // a refused connection would look kept.
        bed.ServiceFor(15ms);
        char octet = 0;
        // On an open, silent connection the non-blocking read fails with EAGAIN. An orderly close
        // gives 0 and a reset gives another errno, so both count as refused.
        const long got = ::recv(peer->Stream()->Fd(), &octet, 1, MSG_DONTWAIT);
        return got < 0 && errno == EAGAIN;
    }
};

// With a per-address limit of 2 and no total limit, the first two connections pass and the next
// four are refused. The first refusal writes a line and the other three are held back. After ten
// seconds two more pass, and the next refusal writes the second line, which reports those 3. That
// makes 4 + 1 = 5 rejections but 2 lines.
TEST_F(RateLimits, RefusedBeforeTlsWithOneLineEveryTenSeconds) {
    bed.transport.SetRateLimits(2, 0);
    EXPECT_TRUE(TcpKept());
    EXPECT_TRUE(TcpKept());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(TcpKept()) << i;
    }
    bed.Advance(10s);  // the bucket is full again; so is the line gate
    EXPECT_TRUE(TcpKept());
    EXPECT_TRUE(TcpKept());
    EXPECT_FALSE(TcpKept());
    const std::string err = bed.log.Lines(ZyrSc::kLogWarning);

    const std::string line = "SC rate limit: refusing a new connection from 127.0.0.1 on " + bed.uri +
                             " - per-address limit of 2 attempt(s)/sec reached (refused before the TLS handshake; see "
                             "--sc-rate-limit)";
    // The text searched for is the common start of both lines; the second one merely goes on with
    // the count of held-back refusals.
    EXPECT_EQ(Count(err, line), 2u) << err;
    EXPECT_NE(err.find(line + " (and 3 more refused since the last message)"), std::string::npos) << err;
    EXPECT_EQ(Counters(bed).rateLimitRejections, 5u);
    const auto events = bed.events.After(0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, "rate-limited");
    EXPECT_EQ(events.back().address.rfind("127.0.0.1:", 0), 0U) << "the refused connection's address and port";
    EXPECT_EQ(events.back().detail, "per-address limit reached (--sc-rate-limit)");
}

// Here the per-address limit is 0, which switches it off, and the total is 1. The second
// connection is therefore refused by the total limit, and the line must point to that option
// instead of the per-address one.
TEST_F(RateLimits, TotalLimitNamesItsOwnOption) {
    bed.transport.SetRateLimits(0, 1);
    EXPECT_TRUE(TcpKept());
    EXPECT_FALSE(TcpKept());
    const std::string err = bed.log.Lines(ZyrSc::kLogWarning);
    EXPECT_NE(err.find("- total limit of 1 attempt(s)/sec reached (refused before the TLS handshake; see "
                       "--sc-rate-limit-total)"),
              std::string::npos)
        << err;
}

// Starts each test with a device that has finished TLS and the WebSocket upgrade but has sent no
// BACnet/SC message yet. No hub logic answers it: the test writes the hub's replies itself. The
// peer is declared after the bed and so is destroyed before it.
struct Audit : ::testing::Test {
    ScTransportTestBed bed;
    std::unique_ptr<ScTestPeer> peer;
    std::string connection;
    const Sc::Vmac vmac{0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f};
    const Sc::Uuid uuid{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};

    void SetUp() override {
        ASSERT_TRUE(bed.Listen());
        peer = bed.ConnectedPeer();
        ASSERT_TRUE(peer);
        connection = bed.transport.GetPeers().at(0).connection;
    }
    // Returns once the transport has received the message. The counter is read before sending, so
    // the wait cannot end on an earlier message, and an answer sent next by HubSends finds the
    // request already seen.
    void PeerSends(const std::vector<std::uint8_t>& message) {
        const auto before = Counters(bed).rxMessages;
        ASSERT_TRUE(peer->SendBinary(message));
        ASSERT_TRUE(bed.ServiceUntil([&] { return Counters(bed).rxMessages > before; }));
    }
    // The connection string from the peer list selects the receiver. The length is passed as 16
    // bits, so a message must stay below 65536 octets.
    bool HubSends(const std::vector<std::uint8_t>& message) {
        return bed.transport.SendFrame(connection, message.data(), static_cast<std::uint16_t>(message.size()));
    }
};

// A device refused for the Hello option it did not send (a device of the
// 2020 revision) is told the switch that lets it in.
TEST_F(Audit, ARefusalForTheMissingHelloNamesTheSwitch) {
    PeerSends(Sc::ConnectRequest(vmac, uuid, 1));
    ASSERT_TRUE(
        HubSends(Sc::ResultNak(Sc::kConnectRequest, 1, 7, 7, "Connect messages require the Hello destination option")));
    EXPECT_NE(bed.log.Lines(ZyrSc::kLogWarning)
                  .find("Connect-Request refused by the hub: \"Connect messages require the Hello destination "
                        "option\", error class 7 code 7 - a device of the 2020 revision sends no Hello option; "
                        "--sc-accept-device-without-hello accepts it\n"),
              std::string::npos)
        << bed.log.Text();
}

TEST_F(Audit, ConnectRequestRefusedTwiceThenAccepted) {
    Sc::Addressing withOption;
    // The request carries a data option in front of its payload. The VMAC and UUID checked below
    // come out right only if the option is skipped; otherwise they would be read from the wrong
    // octets.
    withOption.dataOptions.push_back({31, false, std::vector<std::uint8_t>{7, 7, 7}});
    PeerSends(Sc::ConnectRequest(vmac, uuid, 1, withOption));
    auto peers = bed.transport.GetPeers();
    EXPECT_EQ(peers.at(0).vmac, "0a:1b:2c:3d:4e:5f");
    EXPECT_EQ(peers.at(0).uuid, "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_FALSE(peers.at(0).accepted);

    // The error code 0x0BEE must appear in decimal, as 3054, and the tab in the reason as the four
    // characters \x09, so that control characters of a message do not reach the log raw.
    ASSERT_TRUE(HubSends(Sc::ResultNak(Sc::kConnectRequest, 1, 7, 0x0BEE, "dup\tVMAC")));
    // This result ends after two octets, without error class, code or text. It still counts as a
    // refusal and is logged with "no reason given".
    ASSERT_TRUE(HubSends(Sc::Message(Sc::kBvlcResult, 2, std::vector<std::uint8_t>{6, 1})));
    ASSERT_TRUE(HubSends(Sc::ConnectAccept(vmac, uuid, 3)));
    ASSERT_TRUE(HubSends(Sc::ResultNak(Sc::kConnectRequest, 4, 7, 1, "")));  // after acceptance: not audited
    const std::string err = bed.log.Lines(ZyrSc::kLogWarning);
    const std::string out = bed.log.Lines(ZyrSc::kLogInfo);

    // The peer is named by its address, as the connected line named it.
    EXPECT_NE(err.find("SC audit: peer 127.0.0.1:"), std::string::npos) << err;
    // The key under which the transport knows a connection contains "|client=" and a number. It
    // must not show up in lines meant for an operator.
    EXPECT_EQ(err.find("|client="), std::string::npos) << err;
    EXPECT_NE(err.find("- BACnet/SC device VMAC 0a:1b:2c:3d:4e:5f, UUID 00112233-4455-6677-8899-aabbccddeeff, "
                       "certificate \"O = Zyr Test, CN = device\" - Connect-Request refused by the hub: "
                       "\"dup\\x09VMAC\", error class 7 code 3054"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Connect-Request refused by the hub: no reason given"), std::string::npos) << err;
    EXPECT_EQ(Count(err, "Connect-Request refused by the hub"), 2u);
    EXPECT_NE(out.find("is BACnet/SC device VMAC 0a:1b:2c:3d:4e:5f, UUID 00112233-4455-6677-8899-aabbccddeeff, "
                       "certificate \"O = Zyr Test, CN = device\" - connected"),
              std::string::npos)
        << out;

    const auto counters = Counters(bed);
    EXPECT_EQ(counters.refusedConnectRequests, 2u);
    EXPECT_EQ(counters.connectedDevices, 1u);
    EXPECT_TRUE(bed.transport.GetPeers().at(0).accepted);
    const auto events = bed.events.After(0);
    ASSERT_GE(events.size(), 3u);
    // The refusal sent after the Connect-Accept adds no event, so the acceptance stays the last
    // one.
    EXPECT_EQ(events.back().kind, "accepted");
    EXPECT_EQ(events.back().detail, "VMAC 0a:1b:2c:3d:4e:5f, UUID 00112233-4455-6677-8899-aabbccddeeff");
}

// An answer is audited only against a request whose VMAC and UUID could be read, together 6 + 16 =
// 22 octets. Here the refusal comes before any request, and the accept follows one with 3 octets,
// so both counters stay 0 and the peer has no VMAC.
TEST_F(Audit, ResultBeforeAnyConnectRequestIsNotAudited) {
    ASSERT_TRUE(HubSends(Sc::ResultNak(Sc::kConnectRequest, 1, 7, 1, "x")));
    PeerSends(Sc::Message(Sc::kConnectRequest, 2, std::vector<std::uint8_t>{1, 2, 3}));  // too short for VMAC and UUID
    ASSERT_TRUE(HubSends(Sc::ConnectAccept(vmac, uuid, 2)));
    EXPECT_EQ(Counters(bed).refusedConnectRequests, 0u);
    EXPECT_EQ(Counters(bed).connectedDevices, 0u);
    EXPECT_EQ(bed.transport.GetPeers().at(0).vmac, "");
}

TEST(AuditPeers, ListedInTheOrderTheyConnected) {
    ScTransportTestBed bed;
    ASSERT_TRUE(bed.Listen());
    // Holds the peers until the list has been read; a peer destroyed inside the loop would no
    // longer be connected.
    std::vector<std::unique_ptr<ScTestPeer>> peers;
    for (int i = 0; i < 3; ++i) {
        peers.push_back(bed.ConnectedPeer());
        ASSERT_TRUE(peers.back());
    }
    const auto listed = bed.transport.GetPeers();
    ASSERT_EQ(listed.size(), 3u);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // Client numbers start at 1, so the entry at index 0 must end in "|client=1". This ties
        // the list to the order of connecting.
        EXPECT_EQ(listed[i].connection, bed.uri + "|client=" + std::to_string(i + 1));
        EXPECT_GT(listed[i].connectedSince, 0);
    }
}

// How long a device has been connected is measured on the steady clock: a
// step of the calendar moves when it connected, not for how long.
TEST(AuditPeers, TheirConnectedTimeFollowsTheSteadyClock) {
    ScTransportTestBed bed;
    ASSERT_TRUE(bed.Listen());
    const auto peer = bed.ConnectedPeer();
    ASSERT_TRUE(peer);
    const std::int64_t since = bed.transport.GetPeers().at(0).connectedSince;
    bed.Advance(std::chrono::seconds(65));
    // The steps add up: the calendar is first 3600 s ahead of where Advance left it, then 3600 s
    // behind. Both rounds expect 65 s and the original start time. A start computed as "now minus
    // duration" would be off by those 3600 s.
    for (const std::int64_t step : {std::int64_t{3600}, std::int64_t{-7200}}) {
        bed.clock.unix100ns += step * ZyrPlatform::kUnixTime100nsPerSecond;
        const ZyrSc::ScPeerInfo listed = bed.transport.GetPeers().at(0);
        EXPECT_EQ(listed.connectedSeconds, 65u) << step;
        EXPECT_EQ(listed.connectedSince, since) << step;
    }
}

// Two devices that connect at the same moment: each connection's events
// name it by the same address and port from its TCP connection on, so that
// what became of each can be told apart.
TEST(AuditEvents, EachConnectionsEventsNameItsOwnAddressAndPort) {
    ScTransportTestBed bed;
    ASSERT_TRUE(bed.Listen());
    auto first = bed.Peer();
    auto second = bed.Peer();
    ASSERT_TRUE(first->OpenTcp());
    ASSERT_TRUE(second->OpenTcp());
    // The second connection finishes its handshake before the first. Events matched to connections
    // by order alone would be mixed up here; only the address and port tell them apart.
    ASSERT_TRUE(second->HandshakeTls() && second->Upgrade());
    ASSERT_TRUE(first->HandshakeTls() && first->Upgrade());
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 2; }));
    std::map<std::string, std::vector<std::string>> kindsByAddress;
    for (const auto& event : bed.events.After(0)) {
        kindsByAddress[event.address].push_back(event.kind);
    }
    std::size_t connections = 0;
    for (const auto& [address, kinds] : kindsByAddress) {
        // Groups that do not begin with a TCP connection are left out. front() is valid because a
        // key enters the map together with its first kind. Had "connected" been recorded under
        // another address, the group would hold "tcp" alone and fail the comparison below.
        if (kinds.front() != "tcp") {
            continue;
        }
        ++connections;
        EXPECT_EQ(address.rfind("127.0.0.1:", 0), 0U) << address;
        EXPECT_EQ(kinds, (std::vector<std::string>{"tcp", "connected"})) << address;
    }
    EXPECT_EQ(connections, 2U);
}

}  // namespace
}  // namespace ZyrTest
