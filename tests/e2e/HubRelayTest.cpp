/*
 * Runs the built hub with devices joined over its secure connection and checks what the hub passes
 * between them. One fixture starts the hub, joins its devices and checks the hub's exit code after
 * each test. The tests send from one device and read at the others, so a message that must not be
 * relayed shows as a receive that runs out of time. The last test adds web clients on threads of
 * their own, which share a stop flag and are joined before their results are read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "hub/certs/FileBytes.h"
#include "tests/support/CrowdedInspectionZip.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/ScTestDevice.h"
#include "tests/support/TestHttpExchange.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using BvlcSc::Vmac;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
constexpr Vmac kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

BvlcSc::Uuid UuidOf(std::uint8_t seed) {
    BvlcSc::Uuid uuid{};
    uuid.fill(seed);
    return uuid;
}

// The built hub with three devices connected to it.
struct Relay : ::testing::Test {
    // Declared before the devices, so it is destroyed after them: members go in reverse order.
    HubTestBed bed{kHub};
    ScTestDevice a{{0x02, 0, 0, 0, 0, 0x0A}, UuidOf(0xA1)};
    ScTestDevice b{{0x02, 0, 0, 0, 0, 0x0B}, UuidOf(0xB1)};
    ScTestDevice c{{0x02, 0, 0, 0, 0, 0x0C}, UuidOf(0xC1)};

    void SetUp() override {
        ASSERT_TRUE(bed.StartListening());
        // a and c join with the same certificate; their VMACs and UUIDs are what differ.
        ASSERT_TRUE(a.Join(bed, bed.deviceCert));
        ASSERT_TRUE(b.Join(bed, bed.device2Cert));
        ASSERT_TRUE(c.Join(bed, bed.deviceCert));
    }
    // The devices are still alive here, so the hub has to end with exit code 0 while it may still
    // have peers connected.
    void TearDown() override { EXPECT_EQ(bed.Quit(), 0); }
};

TEST_F(Relay, AUnicastReachesOnlyItsDestinationAndABroadcastEveryOtherPeer) {
    const Apdu::Octets npdu = Apdu::Npdu({0x10, 0x99, 0x01}, false);  // an unconfirmed service the hub does not know
    ASSERT_TRUE(a.SendNpdu(npdu, b.Vmac()));
    const auto unicast = b.Receive();
    ASSERT_TRUE(unicast);
    EXPECT_EQ(unicast->function, BvlcSc::kEncapsulatedNpdu);
    EXPECT_EQ(unicast->originating, a.Vmac()) << "the hub names the sender";
    // On a unicast the sender's VMAC takes the place of the destination; a broadcast, below,
    // arrives with both.
    EXPECT_EQ(unicast->destination, std::nullopt);
    EXPECT_EQ(unicast->payload, npdu);
    EXPECT_FALSE(c.Receive(300ms)) << "not to another peer";
    EXPECT_FALSE(a.Receive(100ms)) << "not back to the sender";

    ASSERT_TRUE(a.SendNpdu(npdu, kBroadcast));
    for (ScTestDevice* other : {&b, &c}) {
        const auto broadcast = other->Receive();
        ASSERT_TRUE(broadcast);
        EXPECT_EQ(broadcast->originating, a.Vmac());
        EXPECT_EQ(broadcast->destination, kBroadcast);
        EXPECT_EQ(broadcast->payload, npdu);
    }
    EXPECT_FALSE(a.Receive(300ms)) << "a broadcast never goes back to its sender";
}

TEST_F(Relay, HeartbeatAndDisconnectAreAnswered) {
    ASSERT_TRUE(a.Send(BvlcSc::Message(BvlcSc::kHeartbeatRequest, 0x1234, {})));
    const auto heartbeat = a.Receive();
    ASSERT_TRUE(heartbeat);
    EXPECT_EQ(heartbeat->function, BvlcSc::kHeartbeatAck);
    EXPECT_EQ(heartbeat->messageId, 0x1234);

    ASSERT_TRUE(a.Send(BvlcSc::Message(BvlcSc::kDisconnectRequest, 0x4321, {})));
    const auto disconnect = a.Receive();
    ASSERT_TRUE(disconnect);
    EXPECT_EQ(disconnect->function, BvlcSc::kDisconnectAck);
    EXPECT_EQ(disconnect->messageId, 0x4321);

    // a has not closed its own side yet, so a message relayed by mistake could still be read here.
    ASSERT_TRUE(b.SendNpdu(Apdu::Npdu({0x10, 0x99}, false), a.Vmac()));
    EXPECT_FALSE(a.Receive(300ms)) << "a has left: nothing is relayed to it any more";
    EXPECT_TRUE(a.Peer().WaitForEnd(20s)) << "the hub closes the connection that a keeps open";
}

// No NAK answers a broadcast, and a peer drops a message longer than it
// announced: a broadcast that the sender's VMAC makes longer than that
// reaches nobody who announced 1600 octets.
TEST_F(Relay, ABroadcastLongerThanAPeerTakesIsNotSentToIt) {
    Apdu::Octets npdu = Apdu::Npdu({0x10, 0x99}, false);
    const std::size_t header = 10;  // function, flags, message id, destination VMAC
    // As sent by a this is exactly 1600 octets: 10 of header and 1590 of NPDU. The hub adds the
    // originating VMAC, 6 octets, which makes it 1606.
    npdu.resize(1600 - header, 0x5A);
    ASSERT_TRUE(a.SendNpdu(npdu, kBroadcast));
    EXPECT_FALSE(b.Receive(500ms));
    // Now 1584 octets of NPDU: 1594 as sent and 1600 as relayed, the longest that still fits.
    npdu.resize(1600 - header - 6);
    ASSERT_TRUE(a.SendNpdu(npdu, kBroadcast));
    const auto fits = b.Receive();
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->payload, npdu);
    EXPECT_TRUE(c.Receive()) << "and to every other peer";
}

// What the web clients of a test saw: answers, and those that were not as expected.
struct WebClientRecord {
    // Counts wrong answers too.
    int answered = 0;
    std::vector<std::string> wrong;
};

// The pages are polled and the file inspector reads a crowded ZIP while two
// devices relay messages to each other: every message arrives, in order,
// and every web request is answered.
TEST_F(Relay, EveryMessageArrivesWhileThePagesArePolledAndAFileIsInspected) {
    constexpr std::size_t kPollers = 4;
    constexpr int kRounds = 10;
    constexpr int kBurst = 10;  // messages each way in a round, sent before any is read
    const std::string zip = MakeCrowdedInspectionZip(bed.pki, bed.ca);
    TestHttpTarget target;
    target.port = bed.httpPort;
    target.timeout = 30s;
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> polled{0};
    // Sized once, before any thread starts: the threads hold references to the elements, which
    // growth would invalidate. Each element is written by one thread alone and read here only
    // after the join, so it needs no lock.
    std::vector<WebClientRecord> records(kPollers + 1);
    std::vector<std::thread> clients;
    for (std::size_t i = 0; i < kPollers; ++i) {
        WebClientRecord& record = records[i];
        const std::string path = i % 2 == 0 ? "/health" : "/api/status";
        // path is copied because it ends with this loop pass; record refers to an element that
        // outlives the thread.
        clients.emplace_back([&, path] {
            while (!stop.load()) {
                const TestHttpAnswer answer = ExchangeHttp(target, HttpRequestText("GET", path));
                if (answer.status != 200) {
                    record.wrong.push_back(path + ": " + answer.statusLine + answer.error);
                }
                // Only a poller's first answer counts, so polled reaches kPollers once each of
                // them has been answered.
                if (++record.answered == 1) {
                    ++polled;
                }
            }
        });
    }
    WebClientRecord& inspector = records.back();
    // Whatever follows the first 48 characters in the file stays out of the header.
    const std::string setupKey =
        "X-Hub-Setup-Key: " + ZyrSc::ReadWholeFile(bed.certDir + "/setup-key.txt").substr(0, 48);
    clients.emplace_back([&] {
        // Goes on after stop until one inspection has been answered, even if the relaying ends
        // first.
        while (!stop.load() || inspector.answered == 0) {
            const TestHttpAnswer answer =
                ExchangeHttp(target, HttpRequestText("POST", "/api/inspect?name=crowded.zip", {setupKey}, zip));
            ++inspector.answered;
            const bool read = answer.status == 200 && answer.body.find("objects were inspected") != std::string::npos;
            if (!read) {
                inspector.wrong.push_back(answer.statusLine + answer.error + " " + answer.body.substr(0, 200));
            }
        }
    });
    // Relaying starts once the pollers are under way, or after 10 seconds regardless.
    for (const auto until = std::chrono::steady_clock::now() + 10s;
         polled.load() < kPollers && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(10ms);
    }

    int relayed = 0;
    // A lambda because a failed ASSERT returns from the function it stands in. Here that ends only
    // the relaying, and the threads are still stopped and joined; leaving the test with joinable
    // threads would terminate the process.
    const auto relay = [&] {
        for (int round = 0; round < kRounds; ++round) {
            // Sender, round and index make each payload unique, so comparing payloads also checks
            // the order: b's message 7 of round 3 ends in 1, 3, 7.
            const auto npdu = [round](int from, int i) {
                return Apdu::Npdu({0x10, 0x99, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(round),
                                   static_cast<std::uint8_t>(i)},
                                  false);
            };
            for (int i = 0; i < kBurst; ++i) {
                ASSERT_TRUE(a.SendNpdu(npdu(0, i), b.Vmac()));
                ASSERT_TRUE(b.SendNpdu(npdu(1, i), a.Vmac()));
            }
            for (int i = 0; i < kBurst; ++i) {
                const auto atB = b.Receive();
                const auto atA = a.Receive();
                ASSERT_TRUE(atB && atA) << "round " << round << ", message " << i << ": lost";
                EXPECT_EQ(atB->payload, npdu(0, i));
                EXPECT_EQ(atA->payload, npdu(1, i));
                relayed += 2;
            }
        }
    };
    relay();
    stop.store(true);
    for (std::thread& client : clients) {
        client.join();
    }
    // 2 * 10 * 10 = 200 messages; fewer when the relaying stopped early.
    EXPECT_EQ(relayed, 2 * kRounds * kBurst);
    for (const WebClientRecord& record : records) {
        EXPECT_GT(record.answered, 0);
        EXPECT_EQ(record.wrong, std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace ZyrTest
