#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScTransportTestBed.h"

#include <gtest/gtest.h>

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using ZyrSc::LogStream;
using ZyrSc::ScTransport;
using ZyrSc::ScTransportCounters;

ScTransportCounters Counters(const ScTransportTestBed& bed) {
    ScTransportCounters counters;
    bed.transport.GetCounters(counters);
    return counters;
}

struct Frames : ::testing::Test {
    ScTransportTestBed bed;
    std::unique_ptr<ScTestPeer> peer;
    std::string connection;

    void SetUp() override {
        ASSERT_TRUE(bed.Listen());
        peer = bed.ConnectedPeer();
        ASSERT_TRUE(peer);
        connection = bed.transport.GetPeers().at(0).connection;
    }
    bool Send(const std::vector<std::uint8_t>& frame) {
        return bed.transport.SendFrame(connection, frame.data(), static_cast<std::uint16_t>(frame.size()));
    }
    void WaitForRx(std::uint64_t messages) {
        ASSERT_TRUE(bed.ServiceUntil([&] { return Counters(bed).rxMessages >= messages; }));
    }
};

TEST_F(Frames, MessageOf1600OctetsIsDeliveredAnd1601IsDropped) {
    std::vector<std::uint8_t> limit(ScTransport::kMaxMessageLength);
    for (std::size_t i = 0; i < limit.size(); ++i) {
        limit[i] = static_cast<std::uint8_t>(i);
    }
    const std::vector<std::uint8_t> over(ScTransport::kMaxMessageLength + 1, 0x11);
    const std::vector<std::uint8_t> after{0x01, 0x00, 0x00, 0x02};

    ASSERT_TRUE(peer->SendFragmented(limit, {600, 600, 400}));
    ASSERT_TRUE(peer->SendFragmented(over, {1000, 601}));
    ASSERT_TRUE(peer->SendBinary(after));
    WaitForRx(2);
    bed.ServiceFor(20ms);
    const std::string err = bed.log.Lines(ZyrSc::kLogWarning);

    const auto frames = bed.TakeFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].payload, limit);
    EXPECT_EQ(frames[1].payload, after);
    const std::string line = "BACnet/SC: discarding oversized frame (> 1600 bytes) from \"" + connection + "\"";
    EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(err.find(line), err.rfind(line));
    EXPECT_EQ(Counters(bed).rxBytes, 1600u + 4u);
    EXPECT_EQ(bed.OpenConnections(), 1u);
}

TEST_F(Frames, TextFrameClosesWith1003) {
    ASSERT_TRUE(peer->SendText("hello"));
    EXPECT_TRUE(peer->WaitForClose());
    EXPECT_EQ(peer->CloseCode(), 1003);
    EXPECT_EQ(peer->CloseReason(), "binary only");
    EXPECT_TRUE(bed.TakeFrames().empty());
}

TEST_F(Frames, FullTransmitQueueDropsItAndClosesWith1008) {
    const std::vector<std::uint8_t> frame{0x01, 0x00, 0x00, 0x09};
    for (std::size_t i = 0; i < ScTransport::kMaxTxQueue; ++i) {
        ASSERT_TRUE(Send(frame)) << i;
    }
    EXPECT_FALSE(Send(frame));
    EXPECT_EQ(Counters(bed).txQueueOverflows, 1u);
    bed.transport.Disconnect(connection);  // does not change the pending code
    EXPECT_FALSE(Send(frame));
    EXPECT_FALSE(peer->Receive());  // the queued frames are gone, only the close comes
    EXPECT_EQ(peer->CloseCode(), 1008);
    EXPECT_EQ(peer->CloseReason(), "transmit queue full");
    EXPECT_EQ(Counters(bed).txMessages, 0u);
}

TEST_F(Frames, DisconnectWritesWhatIsQueuedThenCloses1000) {
    for (std::uint8_t id = 1; id <= 3; ++id) {
        ASSERT_TRUE(Send({0x01, 0x00, 0x00, id}));
    }
    bed.transport.Disconnect(connection);
    EXPECT_FALSE(Send({0x01, 0x00, 0x00, 0x04}));
    for (std::uint8_t id = 1; id <= 3; ++id) {
        const auto message = peer->Receive();
        ASSERT_TRUE(message) << int{id};
        EXPECT_EQ(message->payload.back(), id);
    }
    EXPECT_TRUE(peer->WaitForClose());
    EXPECT_EQ(peer->CloseCode(), 1000);
    const auto counters = Counters(bed);
    EXPECT_EQ(counters.txMessages, 3u);
    EXPECT_EQ(counters.txBytes, 12u);
}

// Messages whose octets tell their place and length: lengths on both sides
// of the 7-bit and 16-bit WebSocket lengths and the largest message.
std::vector<std::vector<std::uint8_t>> NumberedMessages(std::size_t count) {
    static const std::size_t kLengths[] = {4, 5, 125, 126, 127, 300, 1600};
    std::vector<std::vector<std::uint8_t>> messages;
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::uint8_t> message(kLengths[i % std::size(kLengths)]);
        for (std::size_t k = 0; k < message.size(); ++k) {
            message[k] = static_cast<std::uint8_t>(i * 7 + k);
        }
        messages.push_back(std::move(message));
    }
    return messages;
}

// TLS records of application data the peer's session reads.
void CountRecordsRead(int writeP, int /*version*/, int contentType, const void* data, std::size_t length, SSL*,
                      void* records) {
    const auto* header = static_cast<const std::uint8_t*>(data);
    if (writeP == 0 && contentType == SSL3_RT_HEADER && length >= 1 && header[0] == SSL3_RT_APPLICATION_DATA) {
        ++*static_cast<int*>(records);
    }
}

TEST_F(Frames, QueuedFramesLeaveInOneTlsRecordIntactAndInOrder) {
    const auto messages = NumberedMessages(21);  // three of each length: 6.9 KiB, less than a record
    std::size_t octets = 0;
    for (const auto& message : messages) {
        ASSERT_TRUE(Send(message));
        octets += message.size();
    }
    int records = 0;
    SSL_set_msg_callback(peer->Stream()->Ssl(), CountRecordsRead);
    SSL_set_msg_callback_arg(peer->Stream()->Ssl(), &records);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const auto got = peer->Receive();
        ASSERT_TRUE(got) << i;
        EXPECT_EQ(got->opcode, WsOpcode::Binary);
        ASSERT_EQ(got->payload, messages[i]) << i;
    }
    EXPECT_EQ(records, 1) << "one record for all frames, not one a frame";
    const auto counters = Counters(bed);
    EXPECT_EQ(counters.txMessages, messages.size());
    EXPECT_EQ(counters.txBytes, octets);
}

TEST_F(Frames, FramesOfOneTlsWriteAreAllDeliveredInOrder) {
    const auto messages = NumberedMessages(ScTransport::kMaxRxQueuedPerConnection);
    std::vector<std::uint8_t> wire;
    for (const auto& message : messages) {
        const std::uint8_t mask[4] = {0x11, 0x22, 0x33, static_cast<std::uint8_t>(wire.size())};
        wire.push_back(0x82);
        if (message.size() < 126) {
            wire.push_back(static_cast<std::uint8_t>(0x80 | message.size()));
        } else {
            wire.insert(wire.end(), {0xFE, static_cast<std::uint8_t>(message.size() >> 8),
                                     static_cast<std::uint8_t>(message.size())});
        }
        wire.insert(wire.end(), mask, mask + 4);
        for (std::size_t k = 0; k < message.size(); ++k) {
            wire.push_back(static_cast<std::uint8_t>(message[k] ^ mask[k % 4]));
        }
    }
    ASSERT_TRUE(peer->Stream()->WriteAll(wire.data(), wire.size(), TestClock::now() + 5s));
    WaitForRx(messages.size());
    const auto frames = bed.TakeFrames();
    ASSERT_EQ(frames.size(), messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        ASSERT_EQ(frames[i].payload, messages[i]) << i;
    }
}

TEST_F(Frames, UnknownConnectionAndEmptyQueuesChangeNothing) {
    const std::vector<std::uint8_t> frame{0x01, 0x00, 0x00, 0x01};
    EXPECT_FALSE(bed.transport.SendFrame(bed.uri + "|client=99", frame.data(), 4));
    bed.transport.Disconnect("wss://nowhere:1/");
    ZyrSc::ScReceivedFrame received{"keep", "this", {1, 2}};
    EXPECT_FALSE(bed.transport.PopReceivedFrame(&received));
    EXPECT_FALSE(bed.transport.PopReceivedFrame(nullptr));
    EXPECT_EQ(received.connection, "keep");
    EXPECT_EQ(received.payload, (std::vector<std::uint8_t>{1, 2}));
    ZyrSc::ScWebSocketStatus status{"keep", 7, 8};
    EXPECT_FALSE(bed.transport.PopWebSocketStatus(&status));
    EXPECT_EQ(status.status, 7u);
}

TEST_F(Frames, ReceiveQueueIsBoundedAndAPeerThatKeepsItFullIsClosed) {
    const std::size_t share = ScTransport::kMaxRxQueuedPerConnection;
    std::vector<std::uint8_t> message{0x01, 0x00, 0x00, 0x00};
    for (std::size_t i = 0; i < share + ScTransport::kRxDropsBeforeClose + 8; ++i) {
        message[3] = static_cast<std::uint8_t>(i);
        if (!peer->SendBinary(message)) {
            break;
        }
    }
    EXPECT_TRUE(peer->WaitForClose());
    const std::string err = bed.log.Lines(ZyrSc::kLogWarning);
    EXPECT_EQ(peer->CloseCode(), 1008);
    EXPECT_EQ(peer->CloseReason(), "receive queue full");
    const std::string line = "SC receive queue full: dropping messages from \"" + connection + "\"";
    EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(err.find(line), err.rfind(line)) << "one line per burst";

    const auto counters = Counters(bed);
    EXPECT_EQ(counters.rxMessages, share);
    EXPECT_GE(counters.rxQueueDrops, ScTransport::kRxDropsBeforeClose);
    const auto frames = bed.TakeFrames();  // what was queued is still delivered, oldest first
    ASSERT_EQ(frames.size(), share);
    EXPECT_EQ(frames.front().payload[3], 0);
    EXPECT_EQ(frames.back().payload[3], share - 1);
}

TEST_F(Frames, ReceiveQueueShareFreesUpAsTheStackTakesFrames) {
    const std::vector<std::uint8_t> message{0x01, 0x00, 0x00, 0x05};
    for (std::size_t round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < ScTransport::kMaxRxQueuedPerConnection; ++i) {
            ASSERT_TRUE(peer->SendBinary(message));
        }
        WaitForRx((round + 1) * ScTransport::kMaxRxQueuedPerConnection);
        EXPECT_EQ(bed.TakeFrames().size(), ScTransport::kMaxRxQueuedPerConnection);
    }
    EXPECT_EQ(Counters(bed).rxQueueDrops, 0u);
    EXPECT_EQ(bed.OpenConnections(), 1u);
}

TEST(FramesTotalBound, ReceiveQueueHoldsAtMostItsTotalAndDropsWithoutClosing) {
    ScTransportTestBed bed;
    ASSERT_TRUE(bed.Listen());
    const std::size_t share = ScTransport::kMaxRxQueuedPerConnection;
    const std::size_t peersNeeded = ScTransport::kMaxRxQueuedTotal / share + 1;
    std::vector<std::unique_ptr<ScTestPeer>> peers;
    for (std::size_t i = 0; i < peersNeeded; ++i) {
        peers.push_back(bed.ConnectedPeer());
        ASSERT_TRUE(peers.back()) << i;
    }
    const std::vector<std::uint8_t> message{0x01, 0x00, 0x00, 0x00};
    for (auto& peer : peers) {
        for (std::size_t i = 0; i < share; ++i) {
            ASSERT_TRUE(peer->SendBinary(message));
        }
    }
    ASSERT_TRUE(bed.ServiceUntil([&] {
        const auto counters = Counters(bed);
        return counters.rxMessages + counters.rxQueueDrops == peersNeeded * share;
    }));
    bed.ServiceFor(20ms);
    const std::string err = bed.log.Lines(ZyrSc::kLogWarning);
    const auto counters = Counters(bed);
    EXPECT_EQ(counters.rxMessages, ScTransport::kMaxRxQueuedTotal);
    EXPECT_EQ(counters.rxQueueDrops, peersNeeded * share - ScTransport::kMaxRxQueuedTotal);
    EXPECT_EQ(bed.OpenConnections(), peersNeeded) << "no peer is to blame for the total";
    std::size_t lines = 0;
    for (std::size_t at = err.find("SC receive queue full"); at != std::string::npos;
         at = err.find("SC receive queue full", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << err;
    EXPECT_EQ(bed.TakeFrames().size(), ScTransport::kMaxRxQueuedTotal);
}

TEST(FramesConnectWait, PeerWithoutConnectRequestIsClosedAfterTheWait) {
    ScTransportTestBed bed;
    bed.transport.SetConnectWaitTimeout(10);
    ASSERT_TRUE(bed.Listen());
    auto silent = bed.ConnectedPeer();
    auto talker = bed.ConnectedPeer();
    ASSERT_TRUE(silent && talker);
    ASSERT_TRUE(talker->SendBinary(BvlcSc::Message(BvlcSc::kHeartbeatRequest, 1, {})));
    ASSERT_TRUE(talker->SendBinary(BvlcSc::ConnectRequest({1, 2, 3, 4, 5, 6}, {})));
    ASSERT_TRUE(bed.ServiceUntil([&] { return Counters(bed).rxMessages == 2; }));

    bed.Advance(9s);
    bed.ServiceFor(120ms);
    EXPECT_EQ(bed.OpenConnections(), 2u);
    bed.Advance(1s);
    EXPECT_TRUE(silent->WaitForClose());
    EXPECT_EQ(silent->CloseCode(), 1008);
    EXPECT_EQ(silent->CloseReason(), "no Connect-Request");
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 1; }));
    EXPECT_EQ(bed.transport.GetPeers().at(0).vmac, "01:02:03:04:05:06");
}

}  // namespace
}  // namespace ZyrTest
