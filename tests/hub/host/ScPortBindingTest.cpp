#include "hub/host/ScPortBinding.h"

#include <gtest/gtest.h>

#include "platform/fake/FakeClock.h"
#include "tests/support/FakeHostTransport.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FakeStackApi.h"
#include "tests/support/OctetText.h"
#include "tests/support/ScTransportTestBed.h"

namespace ZyrTest {
namespace {

using ZyrSc::LogStream;
using ZyrSc::ScPortBinding;

constexpr std::uint32_t kPort = 2;

struct Binding : ::testing::Test {
    FakeStackApi stack;
    FakeHostTransport transport;
    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    ZyrSc::LogRepeatLimiter lines{clock, log};
    ScPortBinding binding{kPort, transport, stack, log, lines};

    void SetUp() override { binding.RegisterCallbacks(); }

    std::uint16_t Send(const std::string& connection, std::uint32_t port, std::uint16_t length = 3) {
        const std::uint8_t octets[3] = {0x01, 0x02, 0x03};
        return stack.callbacks.CallbackSendMessageForPort(octets, length,
                                                          reinterpret_cast<const std::uint8_t*>(connection.data()),
                                                          static_cast<std::uint8_t>(connection.size()), port, false);
    }
};

// Each frame's RX line names the other end as the operator knows it: an
// accepted device by its address, a hub by its URI.
TEST_F(Binding, ReceivedFramesReachTheStackOneATickOldestFirst) {
    transport.peers["wss://0.0.0.0:4443/|client=1"].address = "192.0.2.7:55554";
    transport.QueueFrame("wss://0.0.0.0:4443/|client=1", Octets(1600, 0x11), "wss://0.0.0.0:4443/");
    transport.QueueFrame("wss://hub.example/", {0x01, 0x00});
    EXPECT_TRUE(stack.Tick());
    ASSERT_EQ(stack.received.size(), 1u);
    EXPECT_EQ(stack.received[0].message, Octets(1600, 0x11));
    EXPECT_EQ(stack.received[0].connection, "wss://0.0.0.0:4443/|client=1");
    EXPECT_EQ(stack.received[0].uri, "wss://0.0.0.0:4443/");
    EXPECT_EQ(stack.received[0].networkPort, kPort);
    EXPECT_TRUE(stack.Tick());
    ASSERT_EQ(stack.received.size(), 2u);
    EXPECT_EQ(stack.received[1].connection, "wss://hub.example/");
    EXPECT_EQ(stack.received[1].uri, "") << "a hub connection has no listening URI";
    EXPECT_FALSE(stack.Tick());
    EXPECT_EQ(binding.FramesPassedUp(), 2u);
    EXPECT_EQ(log.Lines(ZyrSc::kLogInfo),
              "RX 1600 bytes from peer 192.0.2.7:55554 (Network Port 2)\n"
              "RX 2 bytes from hub wss://hub.example/ (Network Port 2)\n");
}

// The stack learns an accepted connection's number with its frames and
// sends to it by that number; a number of no open connection takes nothing.
TEST_F(Binding, FramesCarryTheConnectionNumberBothWays) {
    const std::string connection = "wss://0.0.0.0:4443/|client=7";
    transport.open.insert(connection);
    transport.peers[connection].address = "192.0.2.7:55554";
    transport.QueueFrame(connection, {0x01}, "wss://0.0.0.0:4443/", 7);
    EXPECT_TRUE(stack.Tick());
    ASSERT_EQ(stack.received.size(), 1u);
    EXPECT_EQ(stack.received[0].connectionNumber, 7u);
    EXPECT_EQ(stack.received[0].connection, connection);
    const std::uint8_t octets[3] = {0x01, 0x02, 0x03};
    EXPECT_EQ(stack.callbacks.CallbackSendMessageToConnection(octets, 3, 7, kPort), 3u);
    EXPECT_EQ(stack.callbacks.CallbackSendMessageToConnection(octets, 3, 7, kPort + 1), 0u);
    EXPECT_EQ(stack.callbacks.CallbackSendMessageToConnection(octets, 3, 8, kPort), 0u);
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].connection, connection);
    const std::string named = "peer 192.0.2.7:55554 (Network Port 2)";
    EXPECT_EQ(log.Lines(ZyrSc::kLogInfo), "RX 1 bytes from " + named + "\nTX 3 bytes to " + named +
                                              "\nTX 0 bytes to a connection that has closed (Network Port 2) - "
                                              "FAILED (unknown/closed peer)\n");
}

// Every frame is handed on, but its line is written only for the first few
// of a listener's connections; then one line an interval counts the rest.
TEST_F(Binding, RepeatedFrameLinesAreSummarisedPerListener) {
    const std::size_t frames = 40;
    for (std::size_t i = 0; i < frames; ++i) {
        const std::string connection = "wss://0.0.0.0:4443/|client=" + std::to_string(1 + i % 4);
        transport.open.insert(connection);
        transport.QueueFrame(connection, {0x01}, "wss://0.0.0.0:4443/");
        EXPECT_TRUE(stack.Tick());
        EXPECT_EQ(Send(connection, kPort), 3u);
    }
    EXPECT_EQ(binding.FramesPassedUp(), frames);
    EXPECT_EQ(transport.sent.size(), frames);
    const std::string output = log.Lines(ZyrSc::kLogInfo);
    std::size_t rx = 0;
    std::size_t tx = 0;
    for (std::size_t at = output.find("RX "); at != std::string::npos; at = output.find("RX ", at + 1)) {
        ++rx;
    }
    for (std::size_t at = output.find("TX "); at != std::string::npos; at = output.find("TX ", at + 1)) {
        ++tx;
    }
    EXPECT_EQ(rx, ZyrSc::LogRepeatLimiter::kDefaultBurst);
    EXPECT_EQ(tx, ZyrSc::LogRepeatLimiter::kDefaultBurst);
    clock.Advance(std::chrono::seconds(10));
    log.Clear();
    lines.Flush();
    const std::string left = std::to_string(frames - ZyrSc::LogRepeatLimiter::kDefaultBurst);
    EXPECT_EQ(log.Lines(ZyrSc::kLogInfo),
              "log: " + left +
                  " more \"RX\" line(s) from wss://0.0.0.0:4443/ left out in the last 10 s\n"
                  "log: " +
                  left + " more \"TX\" line(s) from wss://0.0.0.0:4443/ left out in the last 10 s\n");
}

TEST_F(Binding, FramesTheStackCannotTakeAreDroppedWithALine) {
    const std::string longest(255, 'c');
    struct Case {
        std::string connection;
        std::string localUri;
        std::size_t length;
        bool passed;
        std::string line;
    };
    const Case cases[] = {
        {longest, "", 4, true, ""},
        {"peer", "", 1601, false,
         "BACnet/SC: dropping 1601-byte frame from hub peer - exceeds the stack's receive buffer (1600 bytes)\n"},
        {longest + "c", "", 4, false,
         "BACnet/SC: dropping frame - connection string too long for the stack's buffer (source \"" + longest +
             "c\", 256 bytes; max 255)\n"},
        {"peer", longest + "u", 4, false,
         "BACnet/SC: dropping frame - connection string too long for the stack's buffer (source \"peer\", 4 bytes; "
         "max 255)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log.Clear();
        stack.received.clear();
        transport.QueueFrame(c.connection, Octets(c.length, 0x01), c.localUri);
        stack.Tick();
        EXPECT_EQ(stack.received.size(), c.passed ? 1u : 0u);
        EXPECT_EQ(log.Lines(ZyrSc::kLogWarning), c.line);
        EXPECT_FALSE(transport.HasReceivedFrames()) << "the frame is gone either way";
    }
}

TEST_F(Binding, SendsGoToTheNamedPeerOfItsPortOnly) {
    transport.open.insert("wss://0.0.0.0:4443/|client=1");
    transport.peers["wss://0.0.0.0:4443/|client=1"].address = "192.0.2.7:55554";
    EXPECT_EQ(Send("wss://0.0.0.0:4443/|client=1", kPort), 3);
    EXPECT_EQ(Send("wss://0.0.0.0:4443/|client=2", kPort), 0);
    EXPECT_EQ(Send("wss://0.0.0.0:4443/|client=1", 1), 0);
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].octets, (Octets{0x01, 0x02, 0x03}));
    EXPECT_EQ(log.Lines(ZyrSc::kLogInfo),
              "TX 3 bytes to peer 192.0.2.7:55554 (Network Port 2)\n"
              "TX 0 bytes to a connection that has closed (Network Port 2) - FAILED (unknown/closed peer)\n")
        << "nothing is printed for another port";
}

// A frame dropped because the peer, connected, has not taken what waits
// for it is told so; a connection that is gone keeps its own words.
TEST_F(Binding, AFrameDroppedForAFullQueueIsToldApartFromAClosedPeer) {
    const std::string connection = "wss://0.0.0.0:4443/|client=7";
    transport.peers[connection].address = "192.0.2.7:55554";
    transport.lastSendDropped = true;
    const std::uint8_t octets[3] = {0x01, 0x02, 0x03};
    EXPECT_EQ(Send(connection, kPort), 0);
    EXPECT_EQ(stack.callbacks.CallbackSendMessageToConnection(octets, 3, 8, kPort), 0u)
        << "no connection of that number: nothing was dropped";
    EXPECT_EQ(log.Lines(ZyrSc::kLogInfo),
              "TX 0 bytes to peer 192.0.2.7:55554 (Network Port 2) - DROPPED (the peer is connected but has not "
              "taken what waits for it)\n"
              "TX 0 bytes to a connection that has closed (Network Port 2) - FAILED (unknown/closed peer)\n");
}

// The stack asks for a connection's certificate identity and gets the
// digest the transport has for it, on the binding's port only.
TEST_F(Binding, APeersIdentityIsTheDigestTheTransportHas) {
    ZyrSc::ScPeerIdentity identity{"CN=device,O=Zyr Test", "CN=ca,O=Zyr Test", {}};
    for (std::size_t i = 0; i < identity.digest.size(); ++i) {
        identity.digest[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    transport.identities["wss://0.0.0.0:4443/|client=1"] = identity;
    ASSERT_NE(stack.callbacks.CallbackGetSCPeerIdentity, nullptr);
    struct Case {
        const char* connection;
        std::uint32_t port;
        std::uint8_t capacity;
        bool given;
    } cases[] = {
        {"wss://0.0.0.0:4443/|client=1", kPort, 32, true},
        {"wss://0.0.0.0:4443/|client=2", kPort, 32, false},
        {"wss://0.0.0.0:4443/|client=1", 1, 32, false},
        {"wss://0.0.0.0:4443/|client=1", kPort, 31, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.connection) + " port " + std::to_string(c.port));
        Octets out(40, 0xEE);
        std::uint8_t length = 0xEE;
        const std::string connection = c.connection;
        EXPECT_EQ(stack.callbacks.CallbackGetSCPeerIdentity(reinterpret_cast<const std::uint8_t*>(connection.data()),
                                                            static_cast<std::uint8_t>(connection.size()), c.port,
                                                            out.data(), &length, c.capacity),
                  c.given);
        EXPECT_EQ(Octets(out.begin(), out.begin() + 32),
                  c.given ? Octets(identity.digest.begin(), identity.digest.end()) : Octets(32, 0xEE));
        EXPECT_EQ(length, c.given ? 32 : 0xEE);
    }
}

// A status of a connection the stack had already let go is nothing for the
// operator: no line is written.
TEST_F(Binding, StatusChangesReachTheStackAndARefusalIsOnlyNoted) {
    transport.statuses.push_back({"wss://hub.example/", 2, 0});
    transport.statuses.push_back({"wss://0.0.0.0:4443/|client=7", 4, 1006});
    stack.acceptStatus = false;
    binding.Tick();
    EXPECT_TRUE(transport.statuses.empty());
    EXPECT_EQ(stack.TakeCalls(),
              "SetBACnetSCWebSocketStatus(\"wss://hub.example/\", 2, 0)\n"
              "SetBACnetSCWebSocketStatus(\"wss://0.0.0.0:4443/|client=7\", 4, 1006)\n");
    EXPECT_EQ(log.Text(), "");
}

TEST(BindingLifetime, WithoutARegisteredBindingTheCallbacksAnswerNothing) {
    FakeStackApi stack;
    FakeHostTransport transport;
    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    ZyrSc::LogRepeatLimiter lines{clock, log};
    transport.open.insert("peer");
    transport.QueueFrame("peer", {0x01});
    {
        ScPortBinding binding(kPort, transport, stack, log, lines);
        binding.RegisterCallbacks();
        ASSERT_NE(stack.callbacks.CallbackReceiveMessageForPort, nullptr);
    }
    EXPECT_EQ(stack.callbacks.CallbackReceiveMessageForPort, nullptr) << "the binding took its callbacks with it";
    EXPECT_EQ(stack.callbacks.CallbackGetSCPeerIdentity, nullptr);
    std::uint8_t message[16];
    std::uint8_t connection[16];
    std::uint8_t length = 0;
    std::uint32_t port = 0;
    EXPECT_EQ(ScPortBinding::OnStackReceiveMessage(message, 16, connection, &length, nullptr, nullptr, 255, &port), 0);
    EXPECT_EQ(
        ScPortBinding::OnStackSendMessage(message, 1, reinterpret_cast<const std::uint8_t*>("peer"), 4, kPort, false),
        0);
    transport.identities["peer"] = {};
    EXPECT_FALSE(ScPortBinding::OnStackGetPeerIdentity(reinterpret_cast<const std::uint8_t*>("peer"), 4, kPort, message,
                                                       &length, 16));
    EXPECT_TRUE(transport.HasReceivedFrames());
    EXPECT_TRUE(transport.sent.empty());
    EXPECT_EQ(log.Text(), "");
}

// The binding over the real transport: a peer's frame reaches the stack with
// the connection string of the peer, and what the stack sends back to that
// string reaches the peer.
TEST(BindingOverTls, FramesGoBothWaysBetweenAPeerAndTheStack) {
    ScTransportTestBed bed;
    ASSERT_TRUE(bed.Listen());
    auto peer = bed.ConnectedPeer();
    ASSERT_TRUE(peer);
    FakeStackApi stack;
    ScPortBinding binding(kPort, bed.transport, stack, bed.log, bed.transport.RepeatedLines());
    binding.RegisterCallbacks();

    const Octets request{0x01, 0x00, 0x00, 0x05, 0xAA};
    ASSERT_TRUE(peer->SendBinary(request));
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.transport.HasReceivedFrames(); }));
    stack.Tick();
    ASSERT_EQ(stack.received.size(), 1u);
    EXPECT_EQ(stack.received[0].message, request);
    EXPECT_EQ(stack.received[0].uri, bed.uri);

    const std::string& connection = stack.received[0].connection;
    const Octets answer{0x01, 0x00, 0x00, 0x06, 0xBB};
    EXPECT_EQ(stack.callbacks.CallbackSendMessageForPort(answer.data(), static_cast<std::uint16_t>(answer.size()),
                                                         reinterpret_cast<const std::uint8_t*>(connection.data()),
                                                         static_cast<std::uint8_t>(connection.size()), kPort, false),
              answer.size());
    const auto received = peer->Receive();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->payload, answer);
}

}  // namespace
}  // namespace ZyrTest
