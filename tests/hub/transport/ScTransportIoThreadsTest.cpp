/*
 * Drives the SC transport with its connections spread over I/O threads, using real client peers,
 * and checks what a caller on the servicing thread sees. Frames travel from a peer's socket
 * through a thread's ring to PopReceivedFrame, and go back out through SendFrameToConnection,
 * addressed by connection number. The test thread plays the stack: transport work advances when it
 * services the bed or when a waiting peer runs the relay callback it was given. Tests therefore
 * wait on conditions with ServiceUntil before they read counters or peer lists, and peers are
 * connected one at a time wherever their order matters.
 */
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScTransportTestBed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include <sys/socket.h>

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using ZyrSc::ScReceivedFrame;
using ZyrSc::ScTransport;
using ZyrSc::ScTransportCounters;

// Peer counts in the spread checks are multiples of this, so an even spread can be stated exactly:
// 16 peers give 4 on each thread, 4 peers give 1.
constexpr std::uint32_t kThreads = 4;

// Takes a new snapshot at each call, so a ServiceUntil condition can poll it and see values move.
ScTransportCounters Counters(const ScTransportTestBed& bed) {
    ScTransportCounters counters;
    bed.transport.GetCounters(counters);
    return counters;
}

// Message `sequence` of peer `sender`: its index, the sequence in two
// octets, and a body that depends on both.
std::vector<std::uint8_t> Numbered(std::size_t sender, std::size_t sequence) {
    // Lengths run from 24 to 63 octets and repeat every 40 sequences, so neighbouring messages
    // differ in size and a cut or merged frame shows. Sequence 149 gives 24 + 29 = 53 octets.
    std::vector<std::uint8_t> message(24 + sequence % 40);
    message[0] = static_cast<std::uint8_t>(sender);
    message[1] = static_cast<std::uint8_t>(sequence >> 8);
    message[2] = static_cast<std::uint8_t>(sequence);
    for (std::size_t i = 3; i < message.size(); ++i) {
        // The sum is cut to its low octet. Sender 1, sequence 2 has 31 + 2 + 3 = 36 at index 3,
        // then 37, 38 and so on.
        message[i] = static_cast<std::uint8_t>(sender * 31 + sequence + i);
    }
    return message;
}

// The stack's side of a relay: each frame a peer sends goes to the next
// peer, in the order the peers connected.
struct Relay {
    // Declared before the peers, so it is destroyed after them: they are built from its options
    // and their callbacks use its transport.
    ScTransportTestBed bed{kThreads};
    std::vector<std::uint64_t> numbers;  // of the peers, in their order
    std::map<std::uint64_t, std::size_t> indexOf;
    std::vector<std::unique_ptr<ScTestPeer>> peers;
    std::size_t relayed = 0;

    // Runs as the callback of the relay's peers, so frames move on while the test is blocked in a
    // peer's call. It returns void because the ASSERT macros need that; a failed one leaves only
    // this pass, and the test itself goes on.
    void Pass() {
        bed.transport.ServiceListener();
        ScReceivedFrame frame;
        // During Connect there are peers but no numbers yet, so frames stay queued until the ring
        // of peers is complete. Without this check, indexOf.at would throw for a connection not
        // yet entered.
        while (numbers.size() == peers.size() && bed.transport.PopReceivedFrame(&frame)) {
            const std::size_t from = indexOf.at(frame.connectionNumber);
            ASSERT_EQ(frame.payload.at(0), from) << "the frame of one connection came as another's";
            // The last peer wraps to the first: with 16 peers, a frame from 15 goes to (15 + 1) %
            // 16 = 0.
            const std::uint64_t to = numbers[(from + 1) % numbers.size()];
            ASSERT_TRUE(bed.transport.SendFrameToConnection(to, frame.payload.data(),
                                                            static_cast<std::uint16_t>(frame.payload.size())));
            ++relayed;
        }
    }
    bool Connect(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            // The callback keeps this Relay's address, so a Relay must stay where it was built
            // while its peers live.
            peers.push_back(std::make_unique<ScTestPeer>(bed.PeerOptions(bed.deviceCert), [this] { Pass(); }));
            // Waiting for the open count before the next dial fixes the order of the connections.
            // The index a peer writes into its messages must equal its place in GetPeers, which
            // Pass checks on each frame.
            if (!peers.back()->Connect() || !bed.ServiceUntil([&] { return bed.OpenConnections() == i + 1; })) {
                return false;
            }
        }
        for (const auto& peer : bed.transport.GetPeers()) {
            const auto number = ZyrSc::ClientNumberOfConnection(peer.connection, bed.uri);
            // The size before the push is the index the number is about to get, so indexOf and
            // numbers stay inverse to each other.
            indexOf[*number] = numbers.size();
            numbers.push_back(*number);
        }
        return numbers.size() == count;
    }
};

// Unicast between many peers on several threads, each frame through two
// rings and two contexts, then a broadcast: every message arrives once,
// whole and in its sender's order, and the peers are spread evenly.
TEST(IoThreads, ManyPeersRelayUnicastAndBroadcastWholeAndInOrderOverTheThreads) {
    Relay relay;
    ASSERT_TRUE(relay.bed.Listen());
    constexpr std::size_t kPeers = 4 * kThreads;
    ASSERT_TRUE(relay.Connect(kPeers));
    EXPECT_EQ(relay.bed.transport.IoThreadConnections(), std::vector<std::size_t>(kThreads, kPeers / kThreads));

    constexpr std::size_t kEach = 150;
    // The sequence is the outer loop, so the senders take turns and their traffic overlaps on the
    // threads. All 16 * 150 = 2400 messages are sent before the test starts to read.
    for (std::size_t sequence = 0; sequence < kEach; ++sequence) {
        for (std::size_t sender = 0; sender < kPeers; ++sender) {
            ASSERT_TRUE(relay.peers[sender]->SendBinary(Numbered(sender, sequence)));
        }
    }
    for (std::size_t receiver = 0; receiver < kPeers; ++receiver) {
        // The inverse of the step in Pass: receiver 0 reads what sender (0 + 16 - 1) % 16 = 15
        // sent.
        const std::size_t sender = (receiver + kPeers - 1) % kPeers;
        for (std::size_t sequence = 0; sequence < kEach; ++sequence) {
            const auto message = relay.peers[receiver]->Receive(10s);
            ASSERT_TRUE(message) << "receiver " << receiver << " message " << sequence;
            ASSERT_EQ(message->payload, Numbered(sender, sequence)) << "receiver " << receiver;
        }
    }
    EXPECT_EQ(relay.relayed, kPeers * kEach);

    // 0xEE is no peer's index, as those end at 15, so a leftover relayed message could not pass
    // for the broadcast. It is sent straight from the stack's side and adds nothing to rxMessages
    // below.
    const std::vector<std::uint8_t> broadcast = Numbered(0xEE, 7);
    for (const std::uint64_t number : relay.numbers) {
        ASSERT_TRUE(relay.bed.transport.SendFrameToConnection(number, broadcast.data(),
                                                              static_cast<std::uint16_t>(broadcast.size())));
    }
    for (std::size_t receiver = 0; receiver < kPeers; ++receiver) {
        const auto message = relay.peers[receiver]->Receive(10s);
        ASSERT_TRUE(message) << receiver;
        EXPECT_EQ(message->payload, broadcast);
    }
    const ScTransportCounters counters = Counters(relay.bed);
    EXPECT_EQ(counters.rxMessages, kPeers * kEach);
    EXPECT_EQ(counters.openConnections, kPeers);
    EXPECT_EQ(counters.txQueueOverflows, 0u);
}

// A reload restarts every thread's context: each connection closes, the
// stack hears of each, and new peers are served on every thread again.
TEST(IoThreads, AReloadReachesEveryContext) {
    Relay relay;
    ASSERT_TRUE(relay.bed.Listen());
    ASSERT_TRUE(relay.Connect(2 * kThreads));
    relay.bed.transport.ReloadCertificates();
    for (auto& peer : relay.peers) {
        EXPECT_TRUE(peer->WaitForEnd(10s));
    }
    std::size_t disconnected = 0;
    // The closes may reach the stack in different passes, so the statuses are summed over the
    // passes until there are 2 * 4 = 8.
    ASSERT_TRUE(relay.bed.ServiceUntil([&] {
        disconnected += relay.bed.TakeStatuses().size();
        return disconnected == 2 * kThreads;
    }));

    ScTransportTestBed& bed = relay.bed;
    std::vector<std::unique_ptr<ScTestPeer>> fresh;
    for (std::size_t i = 0; i < kThreads; ++i) {
        fresh.push_back(bed.ConnectedPeer());
        ASSERT_TRUE(fresh.back()) << i;
    }
    // Four new peers, one on each of the four threads, show that no thread was left out after the
    // reload and that the old connections no longer count towards the load.
    EXPECT_EQ(bed.transport.IoThreadConnections(), std::vector<std::size_t>(kThreads, 1));
    const std::vector<std::uint8_t> message = Numbered(3, 3);
    ASSERT_TRUE(fresh.back()->SendBinary(message));
    std::vector<ScReceivedFrame> frames;
    ASSERT_TRUE(bed.ServiceUntil([&] {
        for (auto& frame : bed.TakeFrames()) {
            frames.push_back(std::move(frame));
        }
        return !frames.empty();
    }));
    EXPECT_EQ(frames.at(0).payload, message);
}

// The counters count since start: three reloads under traffic, with the
// connections on the main thread or on I/O threads, never take one back,
// and the disconnects the reloads cause are counted.
TEST(IoThreads, CountersGoOnAcrossReloads) {
    for (const std::uint32_t threads : {1U, kThreads}) {
        SCOPED_TRACE(threads);
        ScTransportTestBed bed(threads);
        ASSERT_TRUE(bed.Listen());
        // Each round is compared with the end of the round before, so a counter reset by a reload
        // shows at once: totalConnects must grow by exactly 2 a round, 6 over the three.
        ScTransportCounters before = Counters(bed);
        for (std::size_t reload = 0; reload < 3; ++reload) {
            std::vector<std::unique_ptr<ScTestPeer>> peers;
            for (std::size_t i = 0; i < 2; ++i) {
                peers.push_back(bed.ConnectedPeer());
                ASSERT_TRUE(peers.back()) << reload;
                ASSERT_TRUE(peers.back()->SendBinary(Numbered(i, reload)));
            }
            std::size_t received = 0;
            // Both messages must be taken before the reload, otherwise a connection could close
            // with its message unread and rxMessages would fall short of 2.
            ASSERT_TRUE(bed.ServiceUntil([&] {
                received += bed.TakeFrames().size();
                return received == peers.size();
            }));
            bed.transport.ReloadCertificates();
            for (auto& peer : peers) {
                EXPECT_TRUE(peer->WaitForEnd(10s));
            }
            // The peers see their end before the transport's own books need to be settled, so both
            // the open count and the counter have to reach zero before the totals are read.
            ASSERT_TRUE(
                bed.ServiceUntil([&] { return bed.OpenConnections() == 0 && Counters(bed).openConnections == 0; }));
            // Clears this round's statuses so that they do not wait into the next one.
            bed.TakeStatuses();
            const ScTransportCounters after = Counters(bed);
            EXPECT_EQ(after.totalConnects, before.totalConnects + 2) << reload;
            EXPECT_EQ(after.totalDisconnects, before.totalDisconnects + 2) << reload;
            EXPECT_EQ(after.rxMessages, before.rxMessages + 2) << reload;
            EXPECT_GE(after.rxBytes, before.rxBytes) << reload;
            EXPECT_GE(after.txMessages, before.txMessages) << reload;
            before = after;
        }
    }
}

// What the pages show of a peer on another thread follows its
// Connect-Request and its acceptance as soon as the stack has either.
TEST(IoThreads, APeerOnAThreadShowsItsConnectRequestAndAcceptanceAtOnce) {
    namespace Sc = BvlcSc;
    ScTransportTestBed bed{kThreads};
    ASSERT_TRUE(bed.Listen());
    auto peer = bed.ConnectedPeer();
    ASSERT_TRUE(peer);
    // Taken when the WebSocket is open but no Connect-Request has been sent: the address is known,
    // while VMAC and UUID are still empty. It is the only peer, hence index 0.
    const ZyrSc::ScPeerInfo opened = bed.transport.GetPeers().at(0);
    EXPECT_EQ(opened.vmac, "");
    EXPECT_EQ(opened.uuid, "");
    EXPECT_FALSE(opened.accepted);
    EXPECT_NE(opened.address.find("127.0.0.1:"), std::string::npos) << opened.address;
    ASSERT_TRUE(ZyrSc::ClientNumberOfConnection(opened.connection, bed.uri)) << opened.connection;

    const Sc::Vmac vmac{0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f};
    const Sc::Uuid uuid{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    ASSERT_TRUE(peer->SendBinary(Sc::ConnectRequest(vmac, uuid, 1)));
    ScReceivedFrame frame;
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.transport.PopReceivedFrame(&frame); }));
    // Read right after the pop with no servicing in between, which is what makes the check one of
    // "at once".
    const ZyrSc::ScPeerInfo requested = bed.transport.GetPeers().at(0);
    EXPECT_EQ(requested.vmac, "0a:1b:2c:3d:4e:5f");
    EXPECT_EQ(requested.uuid, "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_FALSE(requested.accepted);

    const auto accept = Sc::ConnectAccept(vmac, uuid, 1);
    // The acceptance is an ordinary frame sent by the stack; no separate call tells the transport
    // that the peer was accepted, so the flag below must follow from this send.
    ASSERT_TRUE(bed.transport.SendFrameToConnection(frame.connectionNumber, accept.data(),
                                                    static_cast<std::uint16_t>(accept.size())));
    ASSERT_TRUE(peer->Receive(10s));
    const ZyrSc::ScPeerInfo accepted = bed.transport.GetPeers().at(0);
    EXPECT_TRUE(accepted.accepted);
    EXPECT_EQ(accepted.connection, opened.connection);
    EXPECT_EQ(accepted.vmac, requested.vmac);
    EXPECT_EQ(Counters(bed).connectedDevices, 1u);
}

// Senders on every thread converge on one reader: everything arrives whole
// and in each sender's order, with no connection closed.
TEST(IoThreads, AConvergingBurstFromEveryThreadLosesNothing) {
    ScTransportTestBed bed{kThreads};
    ASSERT_TRUE(bed.Listen());
    std::uint64_t receiverNumber = 0;
    auto relay = [&] {
        bed.transport.ServiceListener();
        ScReceivedFrame frame;
        // Zero stands for "receiver not known yet"; until it is set, frames are left queued.
        while (receiverNumber != 0 && bed.transport.PopReceivedFrame(&frame)) {
            ASSERT_TRUE(bed.transport.SendFrameToConnection(receiverNumber, frame.payload.data(),
                                                            static_cast<std::uint16_t>(frame.payload.size())));
        }
    };
    ScTestPeer receiver(bed.PeerOptions(bed.deviceCert), relay);
    ASSERT_TRUE(receiver.Connect());
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 1; }));
    // Noted while the receiver is the sole peer, so index 0 is certain to be it.
    const auto receiverConnection = bed.transport.GetPeers().at(0).connection;

    constexpr std::size_t kSenders = 2 * kThreads;
    constexpr std::size_t kEach = 64;
    std::vector<std::unique_ptr<ScTestPeer>> senders;
    for (std::size_t s = 0; s < kSenders; ++s) {
        senders.push_back(bed.ConnectedPeer());
        ASSERT_TRUE(senders.back());
    }
    receiverNumber = *ZyrSc::ClientNumberOfConnection(receiverConnection, bed.uri);
    auto message = [](std::size_t sender, std::size_t sequence) {
        // Every octet but the first holds the sequence, which stays below 64 and so fits, and a
        // piece of another message inside a long one would show.
        std::vector<std::uint8_t> octets(ScTransport::kMaxMessageLength - 100, static_cast<std::uint8_t>(sequence));
        octets[0] = static_cast<std::uint8_t>(sender);
        return octets;
    };
    for (std::size_t i = 0; i < kEach; ++i) {
        for (std::size_t s = 0; s < kSenders; ++s) {
            ASSERT_TRUE(senders[s]->SendBinary(message(s, i)));
        }
    }
    // The order between senders is free, so each has its own expected sequence. If sender 3 has
    // delivered 0 to 4, its next message must be filled with 5, whatever came from others
    // meanwhile.
    std::vector<std::size_t> next(kSenders, 0);
    for (std::size_t got = 0; got < kSenders * kEach; ++got) {
        const auto received = receiver.Receive(10s);
        ASSERT_TRUE(received) << got;
        const std::size_t s = received->payload.at(0);
        ASSERT_LT(s, kSenders);
        ASSERT_EQ(received->payload, message(s, next[s])) << "sender " << s;
        ++next[s];
    }
    const ScTransportCounters counters = Counters(bed);
    EXPECT_EQ(counters.txQueueOverflows, 0u);
    EXPECT_EQ(counters.txUnicastsDropped, 0u);
    EXPECT_EQ(bed.OpenConnections(), kSenders + 1);
}

// A sender whose unicasts go to a peer of another thread that reads
// nothing is held back, across the threads, and goes on as soon as that
// peer is gone: its next message reaches a third peer.
TEST(IoThreads, ASenderHeldForAPeerOfAnotherThreadGoesOnWhenThatPeerCloses) {
    ScTransportTestBed bed{2};
    ASSERT_TRUE(bed.Listen());
    bed.transport.SetConnectWaitTimeout(0);
    std::uint64_t sleeperNumber = 0;
    std::uint64_t readerNumber = 0;
    const std::function<void()> relay = [&] {
        bed.transport.ServiceListener();
        ScReceivedFrame frame;
        // readerNumber is set after sleeperNumber, so once this opens both targets are known.
        while (readerNumber != 0 && bed.transport.PopReceivedFrame(&frame)) {
            const std::uint64_t to = frame.payload.at(0) == 1 ? sleeperNumber : readerNumber;
            // The result is left unchecked because frames for the sleeper can still come up after
            // it has dropped.
            bed.transport.SendFrameToConnection(to, frame.payload.data(),
                                                static_cast<std::uint16_t>(frame.payload.size()));
        }
    };
    // Peers go to the least-loaded thread, the first of equals: the sleeper
    // and the reader to one, the sender to the other.
    auto sleeper = bed.ConnectedPeer();
    ASSERT_TRUE(sleeper);
    // A small receive buffer makes the unread data back up into the transport sooner.
    const int small = 4096;
    ASSERT_EQ(::setsockopt(sleeper->Stream()->Fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    std::atomic<bool> senderThreaded{false};
    // Once the sender has its own thread, its callback must not relay: the main thread is then
    // servicing the transport and popping frames, and both would do so at once. The flag is atomic
    // because it is shared by the two threads.
    ScTestPeer sender(bed.PeerOptions(bed.deviceCert), [&] {
        if (!senderThreaded) {
            relay();
        }
    });
    ScTestPeer reader(bed.PeerOptions(bed.deviceCert), relay);
    ASSERT_TRUE(sender.Connect());
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 2; }));
    ASSERT_TRUE(reader.Connect());
    ASSERT_TRUE(bed.ServiceUntil([&] { return bed.OpenConnections() == 3; }));
    // Loads go from 0,0 to 1,0 with the sleeper, 1,1 with the sender and 2,1 with the reader. This
    // proves that sender and sleeper are on different threads, which the test depends on.
    EXPECT_EQ(bed.transport.IoThreadConnections(), (std::vector<std::size_t>{2, 1}));
    const auto peers = bed.transport.GetPeers();
    sleeperNumber = *ZyrSc::ClientNumberOfConnection(peers.at(0).connection, bed.uri);
    readerNumber = *ZyrSc::ClientNumberOfConnection(peers.at(2).connection, bed.uri);

    constexpr std::size_t kToSleeper = 4000;  // 5.6 MB, more than its socket takes
    auto message = [](std::uint8_t to, std::size_t sequence) {
        std::vector<std::uint8_t> octets(1400, static_cast<std::uint8_t>(sequence));
        octets[0] = to;
        return octets;
    };
    const auto last = message(2, 7);
    senderThreaded = true;
    // Sending has its own thread so that the main thread can go on relaying while the sender is
    // held back.
    std::thread sending([&] {
        for (std::size_t i = 0; i < kToSleeper && sender.SendBinary(message(1, i)); ++i) {
        }
        sender.SendBinary(last);
    });
    // The result is kept and asserted only after the join: an ASSERT that returned earlier would
    // destroy a joinable std::thread, which ends the whole program.
    const bool held = bed.ServiceUntil(
        [&] {
            relay();
            return Counters(bed).txHolds >= 1;
        },
        10s);
    bed.ServiceFor(100ms);
    const std::uint64_t readWhileHeld = Counters(bed).rxMessages;
    sleeper->Drop();
    std::optional<WsMessage> got;
    // Receiving also runs the relay, which carries the sender's remaining messages onward. The
    // loop ends with the awaited message, or with an empty result when nothing comes for 10 s.
    while ((got = reader.Receive(10s)) && got->payload != last) {
    }
    sending.join();
    ASSERT_TRUE(held);
    EXPECT_LT(readWhileHeld, kToSleeper) << "the sender was held";
    EXPECT_TRUE(got) << "the sender went on once the sleeper was gone";
    EXPECT_EQ(bed.OpenConnections(), 2u);
}

// A peer that sends far more than the ring to the stack and its own share
// hold, while the stack takes nothing: its reading pauses, nothing is
// dropped, and all of it comes, in order, once the stack takes it.
TEST(IoThreads, AFullRingPausesTheSenderAndLosesNothing) {
    ScTransportTestBed bed{2};
    ASSERT_TRUE(bed.Listen());
    auto peer = bed.ConnectedPeer();
    ASSERT_TRUE(peer);
    // Three times the slots of the ring, so the messages cannot all fit there while nothing is
    // popped.
    constexpr std::size_t kCount = 3 * ZyrSc::ScIoThread::kRingSlots;
    for (std::size_t sequence = 0; sequence < kCount; ++sequence) {
        ASSERT_TRUE(peer->SendBinary(Numbered(1, sequence)));
    }
    ASSERT_TRUE(bed.ServiceUntil([&] { return Counters(bed).rxPauses >= 1; }, 10s));
    bed.ServiceFor(50ms);
    EXPECT_LT(Counters(bed).rxMessages, kCount) << "reading stopped";

    std::size_t next = 0;
    ASSERT_TRUE(bed.ServiceUntil(
        [&] {
            for (const auto& frame : bed.TakeFrames()) {
                // EXPECT rather than ASSERT, since the lambda returns a bool. Comparing with the
                // running index catches a lost, doubled or swapped message.
                EXPECT_EQ(frame.payload, Numbered(1, next)) << next;
                ++next;
            }
            return next >= kCount;
        },
        20s));
    // The wait ends at kCount or more, so this check is the one that rules out extra frames in the
    // last batch.
    EXPECT_EQ(next, kCount);
    EXPECT_EQ(bed.OpenConnections(), 1u);
}

}  // namespace
}  // namespace ZyrTest
