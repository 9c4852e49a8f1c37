#include "hub/transport/ScConnectionText.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScTransportTestBed.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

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

// Queues the stack's relay of `frame` for the accepted connection `to`, as
// the hub function relays, charged to the frame's sender.
bool Relay(ScTransportTestBed& bed, const std::string& to, const ZyrSc::ScReceivedFrame& frame) {
    const auto number = ZyrSc::ClientNumberOfConnection(to, bed.uri);
    return number && bed.transport.SendFrameToConnection(*number, frame.payload.data(),
                                                         static_cast<std::uint16_t>(frame.payload.size()));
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
    const std::string line = "BACnet/SC: discarding oversized frame (> 1600 bytes) from peer 127.0.0.1:";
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

// The messages as a client writes them: masked binary frames, one after the other.
std::vector<std::uint8_t> MaskedFrames(const std::vector<std::vector<std::uint8_t>>& messages) {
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
    return wire;
}

bool WriteInOneGo(ScTestPeer& peer, const std::vector<std::vector<std::uint8_t>>& messages) {
    const auto wire = MaskedFrames(messages);
    return peer.Stream()->WriteAll(wire.data(), wire.size(), TestClock::now() + 5s);
}

// More than a connection's share in one TLS write: reading stops once the
// share is full (at the end of what one read brought) and goes on as the
// stack takes frames, down to the last message, which no later traffic
// brings.
TEST_F(Frames, ABurstInOneTlsWriteIsDeliveredWholeAsTheStackTakesIt) {
    const std::size_t share = ScTransport::kMaxRxQueuedPerConnection;
    const auto messages = NumberedMessages(4 * share + 1);
    ASSERT_TRUE(WriteInOneGo(*peer, messages));
    WaitForRx(share);
    bed.ServiceFor(50ms);
    EXPECT_LT(Counters(bed).rxMessages, messages.size()) << "reading stopped";

    std::vector<ZyrSc::ScReceivedFrame> frames;
    ASSERT_TRUE(bed.ServiceUntil([&] {
        for (auto& frame : bed.TakeFrames()) {
            frames.push_back(std::move(frame));
        }
        return frames.size() >= messages.size();
    }));
    ASSERT_EQ(frames.size(), messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        ASSERT_EQ(frames[i].payload, messages[i]) << i;
    }
    EXPECT_GE(Counters(bed).rxPauses, 1u);
    EXPECT_EQ(bed.OpenConnections(), 1u);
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

// Takes what the queue holds until `count` frames came, each appended to the
// list of its connection.
bool TakeUntil(ScTransportTestBed& bed, std::size_t count,
               std::map<std::string, std::vector<std::vector<std::uint8_t>>>& byConnection) {
    std::size_t taken = 0;
    return bed.ServiceUntil(
        [&] {
            for (auto& frame : bed.TakeFrames()) {
                byConnection[frame.connection].push_back(std::move(frame.payload));
                ++taken;
            }
            return taken >= count;
        },
        20s);
}

// Messages of `size` octets that tell their sender (`tag`) and place.
std::vector<std::vector<std::uint8_t>> Tagged(std::uint8_t tag, std::size_t count, std::size_t size = 200) {
    std::vector<std::vector<std::uint8_t>> messages;
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::uint8_t> message(size, static_cast<std::uint8_t>(i * 3));
        message[0] = 0x01;
        message[1] = tag;
        message[2] = static_cast<std::uint8_t>(i >> 8);
        message[3] = static_cast<std::uint8_t>(i);
        messages.push_back(std::move(message));
    }
    return messages;
}

TEST_F(Frames, APeerThatFillsItsShareStopsBeingReadWhileAnotherGoesOn) {
    const std::size_t share = ScTransport::kMaxRxQueuedPerConnection;
    auto quiet = bed.ConnectedPeer();
    ASSERT_TRUE(quiet);
    const std::string quietConnection = bed.transport.GetPeers().at(1).connection;
    const auto flood = Tagged(0xF1, 8 * share);
    ASSERT_TRUE(WriteInOneGo(*peer, flood));
    WaitForRx(share);
    bed.ServiceFor(50ms);
    const std::uint64_t read = Counters(bed).rxMessages;
    EXPECT_LT(read, flood.size()) << "the flood waits";
    ASSERT_TRUE(quiet->SendBinary(Tagged(0x51, 1).front()));
    WaitForRx(read + 1);
    const auto first = bed.TakeFrames();
    ASSERT_EQ(first.size(), read + 1);
    EXPECT_EQ(first.back().connection, quietConnection) << "the other peer's message does not wait";

    std::map<std::string, std::vector<std::vector<std::uint8_t>>> rest;
    ASSERT_TRUE(TakeUntil(bed, flood.size() - read, rest));
    std::vector<std::vector<std::uint8_t>> all;
    for (const auto& frame : first) {
        if (frame.connection == connection) {
            all.push_back(frame.payload);
        }
    }
    all.insert(all.end(), rest[connection].begin(), rest[connection].end());
    EXPECT_EQ(all, flood) << "every message of the flood, in order";
    EXPECT_EQ(bed.OpenConnections(), 2u);
}

// A burst as devices send it, a TLS record a message (and a message in
// three fragments), all there before the hub reads: one socket read takes
// many records, and those TLS holds read ahead arrive with no further
// traffic to wake the hub, through the pause of a full share and after it.
TEST_F(Frames, RecordsReadAheadArriveWithoutLaterTrafficThroughAPause) {
    const std::size_t share = ScTransport::kMaxRxQueuedPerConnection;
    auto messages = Tagged(0xB1, 3 * share + 1, 8);
    const auto fragmented = NumberedMessages(7).back();
    for (const auto& message : messages) {
        ASSERT_TRUE(peer->SendBinary(message));
    }
    ASSERT_TRUE(peer->SendFragmented(fragmented, {500, 600, 500}));
    messages.push_back(fragmented);
    WaitForRx(share);
    bed.ServiceFor(50ms);
    EXPECT_LT(Counters(bed).rxMessages, messages.size()) << "reading stopped at the full share";

    std::vector<std::vector<std::uint8_t>> received;
    ASSERT_TRUE(bed.ServiceUntil([&] {
        for (auto& frame : bed.TakeFrames()) {
            received.push_back(std::move(frame.payload));
        }
        return received.size() >= messages.size();
    }));
    EXPECT_EQ(received, messages) << "every message, the last ones included, in order";
    EXPECT_EQ(bed.OpenConnections(), 1u);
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
    EXPECT_EQ(Counters(bed).rxMessages, 3 * ScTransport::kMaxRxQueuedPerConnection);
    EXPECT_EQ(bed.OpenConnections(), 1u);
}

TEST(FramesTotalBound, WhileTheWholeQueueIsFullTheBusiestStopAndNothingIsLost) {
    ScTransportTestBed bed;
    ASSERT_TRUE(bed.Listen());
    const std::size_t share = ScTransport::kMaxRxQueuedPerConnection;
    const std::size_t peerCount = 2 * ScTransport::kMaxRxQueuedTotal / share + 8;
    std::vector<std::unique_ptr<ScTestPeer>> peers;
    for (std::size_t i = 0; i < peerCount; ++i) {
        peers.push_back(bed.ConnectedPeer());
        ASSERT_TRUE(peers.back()) << i;
    }
    std::map<std::string, std::vector<std::vector<std::uint8_t>>> sent;
    const auto listed = bed.transport.GetPeers();
    for (std::size_t i = 0; i < peerCount; ++i) {
        sent[listed.at(i).connection] = Tagged(static_cast<std::uint8_t>(i), 2 * share, 1500);
        ASSERT_TRUE(WriteInOneGo(*peers[i], sent[listed.at(i).connection]));
    }
    ASSERT_TRUE(bed.ServiceUntil([&] { return Counters(bed).rxMessages >= ScTransport::kMaxRxQueuedTotal; }));
    bed.ServiceFor(100ms);
    EXPECT_LT(Counters(bed).rxMessages, peerCount * share) << "reading stopped before every share was full";

    std::map<std::string, std::vector<std::vector<std::uint8_t>>> received;
    ASSERT_TRUE(TakeUntil(bed, 2 * peerCount * share, received));
    EXPECT_EQ(received, sent) << "every message of every peer, in order";
    EXPECT_EQ(bed.OpenConnections(), peerCount) << "no peer is to blame for the total";
    EXPECT_TRUE(bed.log.Lines(ZyrSc::kLogWarning).empty()) << bed.log.Lines(ZyrSc::kLogWarning);
}

// A receiver that reads gets a burst from many senders through the stack
// (here the test, which relays what it takes), far more than its queue's
// bound in a pass: it comes whole and in order, and nobody is closed.
TEST(FramesTransmitHold, AConvergingBurstToAReaderIsDeliveredWholeAndInOrder) {
    ScTransportTestBed bed;
    ASSERT_TRUE(bed.Listen());
    std::string receiverConnection;
    auto relay = [&] {
        bed.transport.ServiceListener();
        ZyrSc::ScReceivedFrame frame;
        while (!receiverConnection.empty() && bed.transport.PopReceivedFrame(&frame)) {
            ASSERT_TRUE(Relay(bed, receiverConnection, frame));
        }
    };
    ScTestPeer receiver(bed.PeerOptions(bed.deviceCert), relay);
    ASSERT_TRUE(receiver.Connect());
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 1; }));
    receiverConnection = bed.transport.GetPeers().at(0).connection;

    constexpr std::size_t kSenders = 8;
    constexpr std::size_t kEach = 64;
    std::vector<std::unique_ptr<ScTestPeer>> senders;
    std::vector<std::vector<std::uint8_t>> burst[kSenders];
    for (std::size_t s = 0; s < kSenders; ++s) {
        senders.push_back(bed.ConnectedPeer());
        ASSERT_TRUE(senders.back());
        for (std::size_t i = 0; i < kEach; ++i) {
            std::vector<std::uint8_t> message(ScTransport::kMaxMessageLength - 100, static_cast<std::uint8_t>(i));
            message[0] = static_cast<std::uint8_t>(s);
            burst[s].push_back(std::move(message));
        }
    }
    for (std::size_t s = 0; s < kSenders; ++s) {
        ASSERT_TRUE(WriteInOneGo(*senders[s], burst[s]));
    }
    std::size_t next[kSenders] = {};
    for (std::size_t got = 0; got < kSenders * kEach; ++got) {
        const auto message = receiver.Receive(10s);
        ASSERT_TRUE(message) << got;
        const std::size_t s = message->payload.at(0);
        ASSERT_LT(s, kSenders);
        ASSERT_EQ(message->payload, burst[s].at(next[s])) << "sender " << s << " message " << next[s];
        ++next[s];
    }
    const auto counters = Counters(bed);
    EXPECT_EQ(counters.txQueueOverflows, 0u);
    EXPECT_EQ(counters.txUnicastsDropped, 0u);
    EXPECT_EQ(bed.OpenConnections(), kSenders + 1);
}

// A peer whose socket takes next to nothing, so that what it is sent waits in
// its transmit queue.
std::unique_ptr<ScTestPeer> NonReader(ScTransportTestBed& bed) {
    auto peer = bed.ConnectedPeer();
    const int small = 4096;
    if (peer && ::setsockopt(peer->Stream()->Fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small) != 0) {
        return nullptr;
    }
    return peer;
}

// An Encapsulated-NPDU as the hub function relays a broadcast: the sender's
// VMAC, the Local Broadcast VMAC, then `size` octets that tell its place.
std::vector<std::uint8_t> RelayedBroadcast(std::size_t sequence, std::size_t size = 1000) {
    BvlcSc::Addressing addressing;
    addressing.originating = BvlcSc::Vmac{2, 0, 0, 0, 0, 1};
    addressing.destination = BvlcSc::Vmac{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::vector<std::uint8_t> npdu(size, static_cast<std::uint8_t>(sequence));
    npdu[0] = static_cast<std::uint8_t>(sequence >> 8);
    return BvlcSc::Message(BvlcSc::kEncapsulatedNpdu, static_cast<std::uint16_t>(sequence), npdu, addressing);
}

// Sends `frame` of the stack's own to the connection until the transport
// refuses one, or twice the most a queue holds went; gives the frames queued.
std::size_t SendUntilRefused(ScTransportTestBed& bed, const std::string& connection,
                             const std::vector<std::uint8_t>& frame) {
    std::size_t queued = 0;
    while (queued < 2 * ScTransport::kTxMaxOctets / frame.size() &&
           bed.transport.SendFrame(connection, frame.data(), static_cast<std::uint16_t>(frame.size()))) {
        if (++queued % 256 == 0) {
            bed.transport.ServiceListener();
        }
    }
    return queued;
}

// A peer that reads nothing is closed for its own backlog, never for its
// size: unicasts wait for it up to the most a queue holds, the one beyond
// is dropped and counted, and the connection goes once it has read nothing
// for the stall time, without its help.
TEST(FramesTransmitBound, APeerThatReadsNothingKeepsItsUnicastsUpToTheMostAndIsClosedForNotReading) {
    ScTransportTestBed bed;
    bed.transport.SetConnectWaitTimeout(0);  // these peers send no Connect-Request
    ASSERT_TRUE(bed.Listen());
    auto sleeper = NonReader(bed);
    ASSERT_TRUE(sleeper);
    const std::string connection = bed.transport.GetPeers().at(0).connection;
    const std::vector<std::uint8_t> frame(ScTransport::kMaxMessageLength, 0x33);
    const std::size_t queued = SendUntilRefused(bed, connection, frame);
    EXPECT_GE(queued, ScTransport::kTxMaxOctets / (frame.size() + 4)) << "the socket took some, the queue the most";
    EXPECT_LT(queued, 2 * ScTransport::kTxMaxOctets / frame.size()) << "the one beyond the most is dropped";
    bed.ServiceFor(50ms);
    ScTransportCounters counters = Counters(bed);
    EXPECT_EQ(counters.txUnicastsDropped, 1u);
    EXPECT_EQ(counters.txQueueOverflows, 0u);
    EXPECT_EQ(bed.transport.GetPeers().at(0).droppedUnicasts, 1u);
    EXPECT_EQ(bed.OpenConnections(), 1u) << "not closed for the size of its queue";

    bed.Advance(std::chrono::nanoseconds(ScTransport::kTxStallNs) - 1s);
    bed.ServiceFor(200ms);
    EXPECT_EQ(bed.OpenConnections(), 1u) << "not before the stall time";
    bed.Advance(1s);
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 0; })) << "closed without its help";
    EXPECT_EQ(Counters(bed).txQueueOverflows, 1u);
    const std::string err = bed.log.Lines(ZyrSc::kLogWarning);
    EXPECT_NE(err.find("which has read nothing for 10 s - closing the connection (1008)"), std::string::npos) << err;
}

// Joins the thread when the test ends, passed or failed.
struct Joined {
    std::thread thread;
    ~Joined() {
        if (thread.joinable()) {
            thread.join();
        }
    }
};

// A pump that relays until its peer is handed to a thread of its own,
// whose waits then leave the transport to the test's thread.
TestPump RelayUntilThreaded(const std::function<void()>& relay, const std::atomic<bool>& threaded) {
    return [&relay, &threaded] {
        if (!threaded) {
            relay();
        }
    };
}

// One peer broadcasts, through the stack (here the test, which relays each
// message to the two others as the hub function relays a broadcast): a
// reader gets every broadcast while one that reads nothing has them dropped
// for it alone, counted, and the sender is never held back for it.
TEST(FramesTransmitBound, ABroadcastOnePeerCannotTakeIsDroppedForItAloneAndHoldsNobody) {
    ScTransportTestBed bed;
    bed.transport.SetConnectWaitTimeout(0);  // these peers send no Connect-Request
    ASSERT_TRUE(bed.Listen());
    std::vector<std::string> receivers;
    const std::function<void()> relay = [&] {
        bed.transport.ServiceListener();
        ZyrSc::ScReceivedFrame frame;
        // A few at a time, as a device's messages come in.
        for (int i = 0; i < 8 && receivers.size() == 2 && bed.transport.PopReceivedFrame(&frame); ++i) {
            for (const std::string& to : receivers) {
                EXPECT_TRUE(Relay(bed, to, frame));
            }
        }
    };
    std::atomic<bool> readerThreaded{false};
    ScTestPeer sender(bed.PeerOptions(bed.deviceCert), relay);
    ScTestPeer reader(bed.PeerOptions(bed.deviceCert), RelayUntilThreaded(relay, readerThreaded));
    ASSERT_TRUE(sender.Connect() && reader.Connect());
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 2; }));
    auto sleeper = NonReader(bed);
    ASSERT_TRUE(sleeper);
    const auto peers = bed.transport.GetPeers();
    receivers = {peers.at(1).connection, peers.at(2).connection};

    constexpr std::size_t kCount = 6000;  // 6 MB, more than the sleeper's socket (about 4 MB) and queue take
    std::atomic<std::size_t> received{0};
    readerThreaded = true;
    Joined reading{std::thread([&] {
        for (std::size_t i = 0; i < kCount; ++i) {
            const auto message = reader.Receive(10s);
            if (!message || message->payload != RelayedBroadcast(i)) {
                return;
            }
            ++received;
        }
    })};
    for (std::size_t i = 0; i < kCount; ++i) {
        ASSERT_TRUE(sender.SendBinary(RelayedBroadcast(i))) << i << ": the sender is held back";
    }
    EXPECT_TRUE(bed.ServiceUntil(
        [&] {
            relay();
            return received == kCount;
        },
        20s))
        << received << " of " << kCount << " broadcasts reached the reader, whole and in order";
    reading.thread.join();
    const ScTransportCounters counters = Counters(bed);
    EXPECT_GT(counters.txBroadcastsDropped, kCount / 10);
    EXPECT_EQ(counters.txUnicastsDropped, 0u);
    EXPECT_EQ(counters.txHolds, 0u);
    const auto after = bed.transport.GetPeers();
    EXPECT_EQ(after.at(2).droppedBroadcasts, counters.txBroadcastsDropped);
    EXPECT_EQ(after.at(1).droppedBroadcasts, 0u);
    EXPECT_EQ(bed.OpenConnections(), 3u);
    EXPECT_NE(bed.log.Text().find("reads slower than it is sent to"), std::string::npos) << bed.log.Text();

    bed.Advance(std::chrono::nanoseconds(ScTransport::kTxStallNs));
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 2; })) << "the sleeper goes, alone";
    EXPECT_FALSE(reader.Closed());
    EXPECT_FALSE(sender.Closed());
}

// A unicast sender is held while its destination reads nothing, and goes on
// as soon as that destination is closed: its next message reaches another.
TEST(FramesTransmitBound, TheHoldOfAUnicastSenderEndsWithItsDestinationsClose) {
    ScTransportTestBed bed;
    bed.transport.SetConnectWaitTimeout(0);  // these peers send no Connect-Request
    ASSERT_TRUE(bed.Listen());
    std::string sleeperConnection;
    std::string readerConnection;
    const std::function<void()> relay = [&] {
        bed.transport.ServiceListener();
        ZyrSc::ScReceivedFrame frame;
        while (!readerConnection.empty() && bed.transport.PopReceivedFrame(&frame)) {
            // The tag in the second octet names the destination: 1 the sleeper, 2 the reader.
            Relay(bed, frame.payload.at(1) == 1 ? sleeperConnection : readerConnection, frame);
        }
    };
    auto sleeper = NonReader(bed);
    std::atomic<bool> senderThreaded{false};
    ScTestPeer sender(bed.PeerOptions(bed.deviceCert), RelayUntilThreaded(relay, senderThreaded));
    ScTestPeer reader(bed.PeerOptions(bed.deviceCert), relay);
    ASSERT_TRUE(sleeper && sender.Connect() && reader.Connect());
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 3; }));
    const auto peers = bed.transport.GetPeers();
    sleeperConnection = peers.at(0).connection;
    readerConnection = peers.at(2).connection;

    const auto toSleeper = Tagged(1, 4000, 1400);  // 5.6 MB: the sender is held before the last
    const auto last = Tagged(2, 1, 64).front();
    senderThreaded = true;
    Joined sending{std::thread([&] {
        for (const auto& message : toSleeper) {
            if (!sender.SendBinary(message)) {
                return;
            }
        }
        sender.SendBinary(last);
    })};
    ASSERT_TRUE(bed.ServiceUntil(
        [&] {
            relay();
            return Counters(bed).txHolds >= 1;
        },
        10s));
    bed.ServiceFor(100ms);
    EXPECT_LT(Counters(bed).rxMessages, toSleeper.size()) << "the sender is held";
    bed.Advance(std::chrono::nanoseconds(ScTransport::kTxStallNs));
    std::optional<WsMessage> message;
    while ((message = reader.Receive(10s)) && message->payload != last) {
    }
    sending.thread.join();
    ASSERT_TRUE(message) << "the sender went on once the sleeper was closed";
    EXPECT_EQ(bed.OpenConnections(), 2u);
    EXPECT_EQ(Counters(bed).txQueueOverflows, 1u);
}

// What the stack sends of its own (answers, notifications) into a queue
// that is not taken holds nobody back, not even the peer whose frame the
// stack took last: that peer goes on being read. The unicast beyond the
// most a queue holds is dropped, and the transport tells so.
TEST(FramesTransmitBound, TheStacksOwnFramesToAFullQueueHoldNobodyBack) {
    ScTransportTestBed bed;
    bed.transport.SetConnectWaitTimeout(0);  // these peers send no Connect-Request
    ASSERT_TRUE(bed.Listen());
    auto sleeper = NonReader(bed);
    auto sender = bed.ConnectedPeer();
    ASSERT_TRUE(sleeper && sender);
    const std::string sleeperConnection = bed.transport.GetPeers().at(0).connection;
    ASSERT_TRUE(sender->SendBinary(Tagged(2, 1, 64).front()));
    ZyrSc::ScReceivedFrame taken;
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.transport.PopReceivedFrame(&taken); }));

    const std::vector<std::uint8_t> frame(ScTransport::kMaxMessageLength, 0x33);
    SendUntilRefused(bed, sleeperConnection, frame);
    EXPECT_TRUE(bed.transport.LastSendDropped()) << "dropped for the full queue of an open connection";
    EXPECT_EQ(Counters(bed).txHolds, 0u);
    const std::uint64_t before = Counters(bed).rxMessages;
    ASSERT_TRUE(sender->SendBinary(Tagged(2, 1, 64).front()));
    EXPECT_TRUE(bed.ServiceUntil([&] { return Counters(bed).rxMessages > before; }, 5s))
        << "the peer whose frame the stack took last is still read";
    EXPECT_FALSE(bed.transport.SendFrame(sleeperConnection + "x", frame.data(), 1));
    EXPECT_FALSE(bed.transport.LastSendDropped()) << "an unknown connection is not a dropped frame";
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
