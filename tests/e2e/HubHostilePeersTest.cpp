#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>

#include "tests/support/HubTestBed.h"
#include "tests/support/ProcessFootprint.h"
#include "tests/support/ScTestDevice.h"
#include "tests/support/TempDir.h"

// The built hub under attack: while two well-behaved devices relay messages
// to each other and ask the hub's own device, other peers in turn send
// malformed, oversized and out-of-order messages, misbehave at every step of
// the connection, flood it and stop reading. The good devices lose nothing,
// the hub ends the run with the memory it had and every hostile connection
// closed, and what it wrote grows with the time of the attack, not its rate.
namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;
using BvlcSc::Vmac;
using Clock = std::chrono::steady_clock;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
constexpr Vmac kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr std::uint8_t kUnknownUnconfirmedService = 0x99;
// What peers send before their Connect-Request, to a good device: never relayed.
const Octets kEarlyNpdu = Npdu({0x10, kUnknownUnconfirmedService, 0xEE, 0xEE}, false);
// Per address and in total; the connect loops below try far more.
constexpr int kRateLimit = 40;
constexpr int kRateLimitTotal = 80;

BvlcSc::Uuid UuidOf(std::uint8_t seed) {
    BvlcSc::Uuid uuid{};
    uuid.fill(seed);
    return uuid;
}

Vmac VmacOf(std::uint8_t seed) {
    return {0x02, 0, 0, 0, 0x10, seed};
}

std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Two devices that send each other numbered messages of changing length in
// turn, check every octet of what arrives, and now and then read the hub's
// device name. Runs on a thread of its own.
class GoodPair {
public:
    struct Figures {
        std::uint64_t sent = 0;
        std::uint64_t delivered = 0;
        std::uint64_t lost = 0;
        std::uint64_t corrupted = 0;
        std::uint64_t deviceAnswers = 0;
        std::uint64_t deviceMissed = 0;
        std::uint64_t strays = 0;  // messages sent before a Connect-Request that reached a good device
        std::vector<double> latencyMs;
    };

    GoodPair() : a_(VmacOf(0xA0), UuidOf(0xA0)), b_(VmacOf(0xB0), UuidOf(0xB0)) {}
    ~GoodPair() { Stop(); }

    bool Join(HubTestBed& bed) { return a_.Join(bed, bed.deviceCert) && b_.Join(bed, bed.device2Cert); }
    const ScTestDevice& A() const { return a_; }
    const ScTestDevice& B() const { return b_; }

    void Start() {
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    // Stops the thread and hands over what it measured since the last Start.
    Figures Stop() {
        if (thread_.joinable()) {
            stop_ = true;
            thread_.join();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(figures_, Figures{});
    }

private:
    void Run() {
        std::uint32_t sequence = 0;
        std::uint8_t invokeId = 0;
        while (!stop_) {
            Exchange(a_, b_, ++sequence);
            Exchange(b_, a_, ++sequence);
            if (sequence % 16 == 0) {
                const bool answered = AskTheHubsDevice(++invokeId);
                std::lock_guard<std::mutex> lock(mutex_);
                (answered ? figures_.deviceAnswers : figures_.deviceMissed)++;
            }
        }
    }

    // The next message within the time; what others broadcast, whatever it
    // holds, is passed over by the callers.
    std::optional<BvlcSc::Parsed> Next(ScTestDevice& device, Clock::time_point deadline) {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return std::nullopt;
            }
            if (auto message = device.Receive(left)) {
                if (message->payload == kEarlyNpdu) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    ++figures_.strays;
                }
                return message;
            }
        }
    }

    // A ReadProperty of the device's name, answered with its value.
    bool AskTheHubsDevice(std::uint8_t invokeId) {
        if (!a_.SendNpdu(Npdu(ReadProperty(invokeId, kObjectDevice, HubTestBed::kDevice, kPropertyObjectName), true))) {
            return false;
        }
        const auto deadline = Clock::now() + 5s;
        while (const auto message = Next(a_, deadline)) {
            const auto apdu =
                message->function == BvlcSc::kEncapsulatedNpdu ? ParseNpdu(message->payload) : std::nullopt;
            if (apdu && apdu->pduType != kConfirmedRequestPdu && apdu->pduType != kUnconfirmedRequestPdu &&
                apdu->invokeId == invokeId) {
                return apdu->pduType == kComplexAckPdu && apdu->service == kReadProperty;
            }
        }
        return false;
    }

    void Exchange(ScTestDevice& from, ScTestDevice& to, std::uint32_t sequence) {
        Octets apdu{0x10,
                    kUnknownUnconfirmedService,
                    static_cast<std::uint8_t>(sequence >> 24),
                    static_cast<std::uint8_t>(sequence >> 16),
                    static_cast<std::uint8_t>(sequence >> 8),
                    static_cast<std::uint8_t>(sequence)};
        const std::size_t length = 16 + (sequence * 97) % 1400;
        for (std::size_t i = 0; i < length; ++i) {
            apdu.push_back(static_cast<std::uint8_t>(sequence + i * 31));
        }
        const Octets npdu = Npdu(apdu, false);
        const auto began = Clock::now();
        const bool sent = from.SendNpdu(npdu, to.Vmac());
        bool delivered = false;
        bool corrupted = false;
        while (sent && !delivered && !corrupted) {
            const auto message = Next(to, began + 5s);
            if (!message) {
                break;
            }
            if (message->function != BvlcSc::kEncapsulatedNpdu || message->originating != from.Vmac()) {
                continue;  // another peer's broadcast
            }
            delivered = message->payload == npdu;
            corrupted = !delivered;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        std::lock_guard<std::mutex> lock(mutex_);
        ++figures_.sent;
        figures_.delivered += delivered ? 1 : 0;
        figures_.corrupted += corrupted ? 1 : 0;
        figures_.lost += !delivered && !corrupted ? 1 : 0;
        if (delivered) {
            figures_.latencyMs.push_back(ms);
        }
    }

    ScTestDevice a_;
    ScTestDevice b_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    Figures figures_;
};

// Reads and drops what a device is sent until nothing came for `quiet`.
void Drain(ScTestDevice& device, std::chrono::milliseconds quiet = 200ms) {
    while (device.Peer().Receive(quiet)) {
    }
}

// Sends the messages in turn, reading what comes back between them as a
// device that keeps up would; how many went out before the hub closed it.
std::size_t SendAll(ScTestDevice& device, const std::vector<Octets>& messages, bool asNpdus = false) {
    std::size_t sent = 0;
    for (const Octets& message : messages) {
        if (!(asNpdus ? device.SendNpdu(message) : device.Send(message))) {
            break;
        }
        if (++sent % 32 == 0) {
            Drain(device, 1ms);
        }
    }
    Drain(device);
    return sent;
}

struct HostilePeers : ::testing::Test {
    HubTestBed bed{kHub};
    GoodPair good;
    std::vector<std::unique_ptr<ScTestPeer>> lingering;  // hostile connections the hub must close by itself
    std::uint8_t nextSeed = 0x20;
    std::mt19937 random{20261226};

    void SetUp() override {
        // Hostile peers write on after the hub closed them.
        std::signal(SIGPIPE, SIG_IGN);
        // Freed memory goes back at once, so that the resident size shows
        // what the hub holds; the hub takes the setting from the environment
        // it inherits.
        const char* asan = std::getenv("ASAN_OPTIONS");
        savedAsanOptions = asan != nullptr ? std::optional<std::string>(asan) : std::nullopt;
        setenv("ASAN_OPTIONS", (savedAsanOptions.value_or("") + ":quarantine_size_mb=0").c_str(), 1);
        // Everything the hub writes goes to its log file, read by the test when it likes.
        HubProcessOptions options;
        options.discardOutput = true;
        ASSERT_TRUE(
            bed.Start({"--sc-rate-limit", std::to_string(kRateLimit), "--sc-rate-limit-total",
                       std::to_string(kRateLimitTotal), "--sc-max-hub-connections", "64", "--log-file", "hub.log"},
                      options));
        ASSERT_TRUE(WaitForLog(HubTestBed::kReadyLine) &&
                    WaitForLog("BACnet/SC: listening for WebSocket/TLS connections"))
            << Log();
        ASSERT_TRUE(good.Join(bed));
    }

    void TearDown() override {
        if (savedAsanOptions) {
            setenv("ASAN_OPTIONS", savedAsanOptions->c_str(), 1);
        } else {
            unsetenv("ASAN_OPTIONS");
        }
    }
    std::optional<std::string> savedAsanOptions;

    std::string Log() const { return ReadWholeFile(bed.folder.File("hub.log")); }
    bool WaitForLog(const std::string& text) const {
        for (const auto until = Clock::now() + 20s; Clock::now() < until; std::this_thread::sleep_for(20ms)) {
            if (Log().find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<ScTestDevice> Admitted(std::optional<Vmac> vmac = std::nullopt,
                                           std::optional<BvlcSc::Uuid> uuid = std::nullopt) {
        const std::uint8_t seed = nextSeed++;
        auto device = std::make_unique<ScTestDevice>(vmac.value_or(VmacOf(seed)), uuid.value_or(UuidOf(seed)));
        if (!device->Join(bed, bed.deviceCert)) {
            ADD_FAILURE() << "a hostile device could not join";
        }
        return device;
    }
    std::unique_ptr<ScTestPeer> Peer() { return std::make_unique<ScTestPeer>(bed.PeerOptions(bed.deviceCert)); }
    Octets Random(std::size_t length) {
        Octets octets(length);
        for (auto& octet : octets) {
            octet = static_cast<std::uint8_t>(random());
        }
        return octets;
    }
    // Waits out the connection rate limit of the loopback address.
    static void LetTheRateLimitRefill() { std::this_thread::sleep_for(1100ms); }

    // Connections that stop at a step: TCP without TLS, TLS without the
    // upgrade, a WebSocket without a Connect-Request.
    void OpenStalledConnections() {
        auto tcp = Peer();
        ASSERT_TRUE(tcp->OpenTcp());
        auto tls = Peer();
        ASSERT_TRUE(tls->OpenTcp() && tls->HandshakeTls());
        auto ws = Peer();
        ASSERT_TRUE(ws->Connect());
        lingering.push_back(std::move(tcp));
        lingering.push_back(std::move(tls));
        lingering.push_back(std::move(ws));
    }

    // Truncated, oversized and inconsistent BVLC-SC messages and text frames.
    void SendMalformedMessages() {
        auto device = Admitted();
        const Vmac to = good.A().Vmac();
        BvlcSc::Addressing wrongOption;
        wrongOption.destination = to;
        wrongOption.dataOptions = {BvlcSc::HeaderOption{31, true, Octets{1, 2, 3}}};  // must be understood
        const std::vector<Octets> messages = {
            {},                                                                     // empty
            {BvlcSc::kEncapsulatedNpdu},                                            // function only
            {BvlcSc::kEncapsulatedNpdu, 0x04, 0x00},                                // cut in the message id
            {BvlcSc::kEncapsulatedNpdu, 0x04, 0x00, 0x01, 0x02, 0x00},              // cut in the destination
            {BvlcSc::kEncapsulatedNpdu, 0x03, 0x00, 0x01, 0xBF},                    // options announced, cut
            {BvlcSc::kEncapsulatedNpdu, 0x01, 0x00, 0x01, 0x3F, 0xFF, 0xFF, 0x01},  // option longer than the message
            {0x55, 0x00, 0x00, 0x01},                                               // no such function
            BvlcSc::ConnectAccept(VmacOf(0xEE), UuidOf(0xEE)),                      // an answer only a hub gives
            BvlcSc::ConnectRequest(VmacOf(0xEF), UuidOf(0xEF)),                     // again, on an admitted connection
            BvlcSc::ResultNak(BvlcSc::kConnectRequest, 1, 7, 151, "no"),
            BvlcSc::Message(BvlcSc::kEncapsulatedNpdu, 9, {}, {std::nullopt, to, {}, {}}),  // no NPDU
            BvlcSc::EncapsulatedNpdu(Octets{0x01, 0x04}, 10, wrongOption),
            BvlcSc::EncapsulatedNpdu(Octets{0x09, 0xFF, 0xFF}, 11, {VmacOf(0x01), to, {}, {}}),  // originating set
            BvlcSc::EncapsulatedNpdu(Octets{0x01, 0x80, 0xFF}, 12, {std::nullopt, kBroadcast, {}, {}}),
        };
        std::vector<Octets> all;
        for (int round = 0; round < 60; ++round) {
            all.insert(all.end(), messages.begin(), messages.end());
        }
        all.insert(all.end(), 300, Octets(1601, 0x01));
        SendAll(*device, all);
        auto text = Admitted();
        ASSERT_TRUE(text->Peer().SendText("{\"hello\": 1}"));
        EXPECT_TRUE(text->Peer().WaitForClose());
        EXPECT_EQ(text->Peer().CloseCode(), 1003);
        device->Peer().SendClose(1000);
    }

    // Octets that are no WebSocket frame, after the upgrade and after the
    // Connect-Accept, and frames of random octets.
    void SendRandomOctets() {
        for (int i = 0; i < 10; ++i) {
            auto upgraded = Peer();
            ASSERT_TRUE(upgraded->Connect());
            ASSERT_TRUE(upgraded->SendRaw(Random(64 + 97 * static_cast<std::size_t>(i))));
            lingering.push_back(std::move(upgraded));
            auto admitted = Admitted();
            ASSERT_TRUE(admitted->Peer().SendRaw(Random(64 + 89 * static_cast<std::size_t>(i))));
            admittedRandom.push_back(std::move(admitted));
        }
        // And binary frames of random octets behind a BVLC-SC function number.
        auto device = Admitted();
        std::vector<Octets> frames;
        for (int i = 0; i < 4000; ++i) {
            Octets frame = Random(4 + random() % 60);
            frame[0] = static_cast<std::uint8_t>(random() % (BvlcSc::kHeartbeatAck + 2));
            frames.push_back(std::move(frame));
        }
        SendAll(*device, frames);
        device->Peer().SendClose(1000);
    }
    std::vector<std::unique_ptr<ScTestDevice>> admittedRandom;

    // Messages before the Connect-Request, and Connect-Requests that claim
    // the hub's VMAC, a good device's VMAC, the reserved or the broadcast
    // VMAC: none is relayed or admitted.
    void SendOutOfTurn() {
        for (int i = 0; i < 5; ++i) {
            auto early = Peer();
            ASSERT_TRUE(early->Connect());
            ASSERT_TRUE(
                early->SendBinary(BvlcSc::EncapsulatedNpdu(kEarlyNpdu, 1, {std::nullopt, good.A().Vmac(), {}, {}})));
            ASSERT_TRUE(early->SendBinary(BvlcSc::Message(BvlcSc::kHeartbeatRequest, 2, {})));
            lingering.push_back(std::move(early));
        }
        for (const Vmac& claimed : {good.A().HubVmac(), good.A().Vmac(), good.B().Vmac(), kBroadcast, Vmac{}}) {
            ScTestDevice impostor(claimed, UuidOf(nextSeed++));
            EXPECT_FALSE(impostor.Join(bed, bed.deviceCert)) << "a taken VMAC is refused";
        }
    }

    // A device whose UUID another peer with the same certificate claims is
    // replaced, as the device's own reconnect would replace it; the good
    // devices are not touched.
    void ClaimAnotherDevicesUuid() {
        auto victim = Admitted(VmacOf(0xC0), UuidOf(0xC0));
        auto claimant = Admitted(VmacOf(0xC1), UuidOf(0xC0));
        EXPECT_TRUE(victim->Peer().WaitForClose()) << "the older connection of that UUID is closed";
        claimant->Peer().SendClose(1000);
    }

    // New connections far beyond the rate limits, and a peer that connects
    // and hangs up in a tight loop.
    void FloodConnections() {
        const int attempts = 400;
        int admitted = 0;
        const auto began = Clock::now();
        for (int i = 0; i < attempts; ++i) {
            auto peer = Peer();
            admitted += peer->OpenTcp() && peer->HandshakeTls() ? 1 : 0;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        EXPECT_LE(admitted, kRateLimit * (seconds + 2)) << "in " << seconds << " s";
        LetTheRateLimitRefill();
        // Four peers connect and hang up as fast as they can, 150 times each.
        std::vector<std::thread> loops;
        for (int i = 0; i < 4; ++i) {
            loops.emplace_back([this] {
                for (int round = 0; round < 150; ++round) {
                    auto peer = Peer();
                    if (peer->Connect()) {
                        peer->Drop();
                    }
                }
            });
        }
        for (auto& loop : loops) {
            loop.join();
        }
        LetTheRateLimitRefill();
    }

    // A device that stops reading while another sends it long messages:
    // the hub stops taking the sender's messages, and once the deaf device
    // has read nothing for a while it is closed.
    void StopReading() {
        auto deaf = Admitted();
        auto sender = Admitted();
        const Octets npdu = Npdu(Octets(1400, 0x5A), false);
        int sent = 0;
        for (; sent < 40'000 && sender->SendNpdu(npdu, deaf->Vmac()); ++sent) {
            if (sent % 32 == 0) {
                Drain(*sender, 1ms);
            }
        }
        EXPECT_LT(sent, 40'000) << "the sender is held back";
        const auto until = Clock::now() + 40s;
        while (Log().find("which has read nothing for") == std::string::npos && Clock::now() < until) {
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_NE(Log().find("which has read nothing for"), std::string::npos) << sent << " messages sent";
        sender->Peer().Drop();  // its last message may be half written
        deafDevices.push_back(std::move(deaf));
    }
    std::vector<std::unique_ptr<ScTestDevice>> deafDevices;

    // Malformed and oversized confirmed requests, segmented requests that
    // never finish, more transactions than the limits, and requests for
    // objects and properties that do not exist, all to the hub's device.
    void AttackTheDevice() {
        auto device = Admitted();
        std::uint8_t invokeId = 0;
        const std::vector<Octets> apdus = {
            {0x00},
            {0x00, 0x05},
            {0x00, 0x05, 0x01},
            {0x00, 0x05, 0x02, kReadProperty},
            {0x00, 0x05, 0x03, kReadProperty, 0x0C, 0xFF},
            {0x00, 0x05, 0x04, kReadProperty, 0x0C, 0x02, 0x00, 0x00, 0x01, 0x19},
            {0x00, 0x05, 0x05, kReadPropertyMultiple, 0x0C, 0x02, 0x00, 0x00, 0x01, 0x1E, 0x09},
            {0x00, 0x05, 0x06, 0x7F, 0x00},
            {0x00, 0x05, 0x07, kWriteProperty, 0x0C, 0x00, 0x00, 0x00, 0x01, 0x19, 0x55, 0x3E, 0x44},
            Join({{0x00, 0x05, 0x08, kWriteProperty}, Octets(1400, 0xFF)}),
        };
        std::vector<Octets> malformed;
        for (int round = 0; round < 20; ++round) {
            for (const Octets& apdu : apdus) {
                malformed.push_back(Npdu(apdu, true));
            }
            malformed.push_back(Octets{0x01});              // an NPDU cut after its version
            malformed.push_back(Octets{0x07, 0x04, 0x00});  // no such version
        }
        EXPECT_EQ(SendAll(*device, malformed, true), malformed.size());
        const std::vector<Octets> unknown = {
            ReadProperty(++invokeId, kObjectAnalogInput, 99, kPropertyPresentValue),
            ReadProperty(++invokeId, kObjectDevice, HubTestBed::kDevice, 4000),
            ReadProperty(++invokeId, kObjectDevice, HubTestBed::kDevice + 1, kPropertyObjectName),
        };
        for (const Octets& request : unknown) {
            const auto answer = device->Ask(request);
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->pduType, kErrorPdu);
        }
        // Segmented requests, first segment only (more follows, a segmented
        // answer accepted), then far more transactions than the device
        // serves at once: every invoke id, four times over.
        std::vector<Octets> open;
        for (int i = 0; i < 300; ++i) {
            open.push_back(Npdu(Join({{0x0E, 0x05, static_cast<std::uint8_t>(i), 0x00, 0x01, kWriteProperty},
                                      ContextObjectId(0, kObjectAnalogInput, 1),
                                      Octets(400, 0x00)}),
                                true));
        }
        for (int i = 0; i < 1024; ++i) {
            open.push_back(Npdu(
                ReadPropertyMultiple(static_cast<std::uint8_t>(i), kObjectDevice, HubTestBed::kDevice, {kPropertyAll}),
                true));
        }
        SendAll(*device, open, true);
        device->Peer().SendClose(1000);
    }

    void Attack() {
        OpenStalledConnections();
        SendMalformedMessages();
        SendRandomOctets();
        SendOutOfTurn();
        ClaimAnotherDevicesUuid();
        LetTheRateLimitRefill();
        StopReading();
        AttackTheDevice();
        FloodConnections();
        for (auto& device : deafDevices) {
            EXPECT_TRUE(device->Peer().WaitForClose()) << "a device that does not read is closed";
        }
        for (auto& peer : lingering) {
            EXPECT_TRUE(peer->WaitForEnd(30s)) << "the hub closes a connection that stalls or talks nonsense";
        }
        for (auto& device : admittedRandom) {
            EXPECT_TRUE(device->Peer().WaitForEnd(30s)) << "the hub closes a connection that talks nonsense";
        }
        lingering.clear();
        admittedRandom.clear();
        deafDevices.clear();
    }
};

TEST_F(HostilePeers, GoodDevicesLoseNothingAndTheHubStaysBounded) {
    good.Start();
    std::this_thread::sleep_for(1500ms);
    const GoodPair::Figures quiet = good.Stop();
    ASSERT_GT(quiet.delivered, 10u);
    ASSERT_EQ(quiet.lost, 0u);
    const pid_t hub = bed.process.Pid();
    const std::size_t startKb = ResidentKilobytes(hub);
    const std::size_t startLines = LineCount(Log());

    good.Start();
    const auto began = Clock::now();
    Attack();
    const double attackSeconds = std::chrono::duration<double>(Clock::now() - began).count();
    const GoodPair::Figures attacked = good.Stop();

    EXPECT_EQ(attacked.lost, 0u);
    EXPECT_EQ(attacked.corrupted, 0u);
    EXPECT_GT(attacked.delivered, 50u);
    EXPECT_EQ(attacked.deviceMissed, 0u);
    EXPECT_EQ(attacked.strays, 0u);
    EXPECT_GT(attacked.deviceAnswers, 0u);
    const double quietMs = Median(quiet.latencyMs);
    const double attackedMs = Median(attacked.latencyMs);
    EXPECT_LE(attackedMs, std::max(25 * quietMs, 250.0)) << "quiet median " << quietMs << " ms";

    const std::string output = Log();
    const std::size_t lines = LineCount(output) - startLines;
    // Each kind of line from one source: a few, then one an interval.
    EXPECT_LE(lines, 400 + static_cast<std::size_t>(attackSeconds) * 40) << output.substr(output.size() - 4000);
    EXPECT_LE(Count(output, "discarding oversized frame"), 5u);

    const std::size_t endKb = ResidentKilobytes(hub);
    EXPECT_LE(endKb, startKb + 32 * 1024) << "resident " << startKb << " kB before, " << endKb << " kB after";
    std::printf("quiet %.2f ms, attacked %.2f ms (median relay); %zu lines in %.1f s; resident %zu -> %zu kB\n",
                quietMs, attackedMs, lines, attackSeconds, startKb, endKb);

    EXPECT_EQ(bed.Quit(), 0);
}

}  // namespace
}  // namespace ZyrTest
