// What the hub's device shares among the devices that talk to it, end to
// end over TLS, each attacker with a certificate of its own: the requests
// it has sent and waits on, its COV subscriptions and its transactions in
// progress. Devices that come and go, forge routed sources, come back under
// other VMACs or flood it leave another device what it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hub/host/HubStackCallbacks.h"
#include "tests/support/ApduReportingMessages.h"
#include "tests/support/FirstSegmentFlood.h"
#include "tests/support/HubDeviceFixture.h"
#include "tests/support/ScTestDevice.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;
using Clock = std::chrono::steady_clock;

const std::string kArrowUp = "\x1b[A";
const std::string kArrowDown = "\x1b[B";
constexpr std::uint16_t kRoutedNetwork = 7;
// How long the hub's device tries a confirmed request: its APDU_Timeout,
// once and for each retry.
constexpr auto kRequestLifetime =
    std::chrono::milliseconds(ZyrSc::HubStackCallbacks::kApduTimeoutMs) * (ZyrSc::HubStackCallbacks::kApduRetries + 1);

BvlcSc::Vmac VmacOf(std::uint8_t kind, std::uint16_t n) {
    return {0x02, 0, kind, 0, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
}

BvlcSc::Uuid UuidOf(std::uint8_t kind, std::uint16_t n) {
    return BvlcSc::Uuid{0x5A, kind, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
}

struct HubSharedTables : HubDeviceFixture {
    // Room for the attackers beside the device of the fixture; the limits
    // on new connections stay as they are by default.
    std::vector<std::string> ExtraOptions() const override { return {"--sc-max-hub-connections", "24"}; }

    // A certificate of its own for an attacker.
    const TestCertificate& Certificate(const std::string& name) { return bed.pki.MakeLeaf(name, bed.ca); }

    // Sends the request and gives the type of its answer (0 for none).
    std::uint8_t AnswerTo(ScTestDevice& who, const Octets& request) {
        const auto answer = who.Ask(request);
        return answer ? answer->pduType : 0;
    }
    std::uint8_t Subscribe(ScTestDevice& who, std::uint32_t process, std::optional<bool> confirmed,
                           std::optional<std::uint32_t> lifetime) {
        return AnswerTo(who, SubscribeCov(++invokeId, process, kObjectAnalogInput, 1, confirmed, lifetime));
    }

    // Presses the key and waits for the console to show the new value.
    void Press(const std::string& key, const std::string& shown) {
        const std::size_t before = bed.process.Output().size();
        ASSERT_TRUE(bed.process.Type(key));
        ASSERT_TRUE(bed.process.WaitForOutput("Analog Input 1 (Bronze) = " + shown + " C", 20s, before))
            << bed.process.Output();
    }
    // Whether `who` is sent a COV notification for process `process`, and
    // acknowledges it when it is confirmed.
    bool HearsChange(ScTestDevice& who, std::uint32_t process, std::chrono::milliseconds within) {
        const auto deadline = Clock::now() + within;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            const auto apdu = left.count() > 0 ? who.ReceiveApdu(left) : std::nullopt;
            if (!apdu) {
                return false;
            }
            const bool confirmed = apdu->pduType == kConfirmedRequestPdu && apdu->service == kConfirmedCovNotification;
            const bool unconfirmed =
                apdu->pduType == kUnconfirmedRequestPdu && apdu->service == kUnconfirmedCovNotification;
            const auto notification = confirmed || unconfirmed ? ParseCovNotification(apdu->body) : std::nullopt;
            if (!notification || notification->process != process) {
                continue;
            }
            if (confirmed) {
                who.SendNpdu(Npdu(SimpleAck(apdu->invokeId, kConfirmedCovNotification), false));
            }
            return true;
        }
    }
};

// Sends `pairs` pairs of a SubscribeCOV of Analog Input 1 with confirmed
// notifications and its cancellation, a window of pairs at a time, each
// window acknowledged whole before the next; `npdu` wraps each request
// (pair number given), as the device or a router sends it. Answers none of
// the notifications: their number, or nothing when the hub fell silent.
std::optional<int> SubscribeAndCancel(ScTestDevice& device, int pairs,
                                      const std::function<Octets(const Octets&, int)>& npdu) {
    constexpr int kWindow = 10;
    std::uint8_t invokeId = 0;
    int notifications = 0;
    for (int pair = 0; pair < pairs; pair += kWindow) {
        const int window = std::min(kWindow, pairs - pair);
        for (int n = 0; n < window; ++n) {
            if (!device.SendNpdu(npdu(SubscribeCov(++invokeId, 41, kObjectAnalogInput, 1, true, 300), pair + n)) ||
                !device.SendNpdu(
                    npdu(SubscribeCov(++invokeId, 41, kObjectAnalogInput, 1, std::nullopt, std::nullopt), pair + n))) {
                return std::nullopt;
            }
        }
        for (int answered = 0; answered < 2 * window;) {
            const auto apdu = device.ReceiveApdu();
            if (!apdu) {
                return std::nullopt;
            }
            if (apdu->pduType == kConfirmedRequestPdu && apdu->service == kConfirmedCovNotification) {
                ++notifications;
            } else if (apdu->pduType != kConfirmedRequestPdu && apdu->service == kSubscribeCov) {
                ++answered;
            }
        }
    }
    return notifications;
}

// Devices come and go, about 9 connections a second (under the default
// limit per address), each leaving 64 confirmed notifications unanswered,
// while one connection forges a routed source for each request: a device
// subscribed with confirmed notifications hears every change within the
// time the hub tries a notification. So it would in the full minute; the
// attack here lasts as long as the table of sent requests, 4096 in all,
// takes to fill without shares (a notification waits four APDU_Timeouts).
TEST_F(HubSharedTables, DevicesThatComeAndGoAndForgedSourcesLeaveOthersTheirNotifications) {
    constexpr int kLeaverThreads = 3;
    constexpr auto kBetweenConnections = 111ms;  // about 9 a second
    constexpr auto kAttack = 20s;
    constexpr auto kFirstChangeAfter = 6s;
    constexpr auto kBetweenChanges = 500ms;
    ASSERT_EQ(Subscribe(device, 40, true, 300), kSimpleAckPdu);
    ASSERT_TRUE(HearsChange(device, 40, 10s)) << "the first notification";

    std::atomic<bool> attacking{true};
    std::atomic<int> connections{0};
    std::atomic<int> unanswered{0};
    std::atomic<int> failures{0};
    std::atomic<std::int64_t> nextConnectionNs{Clock::now().time_since_epoch().count()};
    std::vector<std::thread> attackers;
    const TestCertificate& forgerCertificate = Certificate("forger");
    attackers.emplace_back([&] {
        ScTestDevice forger{VmacOf(0x20, 0), UuidOf(0x20, 0)};
        if (!forger.Join(bed, forgerCertificate)) {
            ++failures;
            return;
        }
        int source = 0;
        while (attacking) {
            const auto sent = SubscribeAndCancel(forger, 10, [&](const Octets& apdu, int pair) {
                const int forged = source + pair;
                return RoutedNpdu(apdu, kRoutedNetwork,
                                  {static_cast<std::uint8_t>(forged >> 16), static_cast<std::uint8_t>(forged >> 8),
                                   static_cast<std::uint8_t>(forged)},
                                  true);
            });
            source += 10;
            if (!sent) {
                ++failures;
                return;
            }
            unanswered += *sent;
        }
    });

    // The forger meets its share before the leavers' lines take the
    // minute's share of the lines peers cause, so that the hub's line
    // saying so is written.
    ASSERT_TRUE(bed.process.WaitForOutput("Not sending a confirmed request to", 20s)) << bed.process.Output();
    nextConnectionNs = Clock::now().time_since_epoch().count();
    for (int thread = 0; thread < kLeaverThreads; ++thread) {
        const TestCertificate& certificate = Certificate("leaver-" + std::to_string(thread));
        attackers.emplace_back([&, thread] {
            for (std::uint16_t n = 0; attacking; ++n) {
                // One connection of all every kBetweenConnections.
                const std::int64_t slot = nextConnectionNs.fetch_add(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(kBetweenConnections).count());
                std::this_thread::sleep_until(Clock::time_point(Clock::duration(slot)));
                ScTestDevice leaver{VmacOf(static_cast<std::uint8_t>(0x10 + thread), n),
                                    UuidOf(static_cast<std::uint8_t>(0x10 + thread), n)};
                if (!leaver.Join(bed, certificate)) {
                    ++failures;
                    continue;
                }
                ++connections;
                const auto sent =
                    SubscribeAndCancel(leaver, 64, [](const Octets& apdu, int) { return Npdu(apdu, true); });
                if (sent) {
                    unanswered += *sent;
                } else {
                    ++failures;
                }
            }
        });
    }
    const auto began = Clock::now();
    std::this_thread::sleep_for(kFirstChangeAfter);
    int changes = 0;
    int heard = 0;
    while (Clock::now() - began < kAttack) {
        const bool up = changes % 2 == 0;
        Press(up ? kArrowUp : kArrowDown, up ? "22.6" : "21.5");
        ++changes;
        heard += HearsChange(device, 40, kRequestLifetime) ? 1 : 0;
        std::this_thread::sleep_for(kBetweenChanges);
    }
    attacking = false;
    for (std::thread& attacker : attackers) {
        attacker.join();
    }
    EXPECT_EQ(heard, changes) << bed.process.Output();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(connections.load(), 0);
    EXPECT_GT(unanswered.load(), 0);
    // The leavers' notifications ended with their connections; the forger
    // was held to its share.
    const std::string& output = bed.process.Output();
    EXPECT_NE(output.find("its connection closed before they were answered"), std::string::npos);
    std::cout << connections.load() << " connections came and went, " << unanswered.load()
              << " notifications were left unanswered, " << heard << " of " << changes << " changes were heard\n";
}

// A device of one certificate subscribes without a lifetime under three
// VMACs, one connection after the other, each time leaving; under a fourth
// it cancels, and then it subscribes again, as many processes as its share
// and no more: nothing it made under the VMACs it had holds a place.
// Another certificate's subscription is kept all along.
TEST_F(HubSharedTables, ACertificateThatCameBackUnderOtherVmacsCancelsAndSubscribesAgain) {
    ScTestDevice other{VmacOf(0x30, 0), UuidOf(0x30, 0)};
    ASSERT_TRUE(other.Join(bed, bed.device2Cert));
    ASSERT_EQ(Subscribe(other, 9, false, 0), kSimpleAckPdu);
    ASSERT_TRUE(HearsChange(other, 9, 10s));

    for (std::uint16_t vmac = 1; vmac <= 3; ++vmac) {
        const std::size_t before = bed.process.Output().size();
        {
            ScTestDevice leaver{VmacOf(0x31, vmac), UuidOf(0x31, vmac)};
            ASSERT_TRUE(leaver.Join(bed, bed.deviceCert, true, "127.0.0." + std::to_string(10 + vmac)));
            ASSERT_EQ(Subscribe(leaver, 7, false, 0), kSimpleAckPdu);
            ASSERT_TRUE(HearsChange(leaver, 7, 10s));
        }
        ASSERT_TRUE(bed.process.WaitForOutput("disconnected", 10s, before)) << bed.process.Output().substr(before);
    }
    ScTestDevice back{VmacOf(0x31, 4), UuidOf(0x31, 4)};
    ASSERT_TRUE(back.Join(bed, bed.deviceCert, true, "127.0.0.14"));
    EXPECT_EQ(Subscribe(back, 7, std::nullopt, std::nullopt), kSimpleAckPdu);
    for (std::uint32_t process = 7; process <= 9; ++process) {
        ASSERT_EQ(Subscribe(back, process, false, 0), kSimpleAckPdu) << process;
        ASSERT_TRUE(HearsChange(back, process, 10s));
    }
    EXPECT_EQ(Subscribe(back, 10, false, 0), kErrorPdu) << "three are its share";

    Press(kArrowUp, "22.6");
    EXPECT_TRUE(HearsChange(other, 9, 10s)) << "the other certificate kept its subscription";
}

// Nine certificates each flood the hub's device with the first segments of
// segmented requests, each from a routed source made up for it: each holds
// its share of the transactions in progress, and a tenth device's
// ReadProperty is answered every time.
TEST_F(HubSharedTables, NineCertificatesFloodingFirstSegmentsLeaveATenthDeviceAnswered) {
    constexpr std::uint8_t kFlooders = 9;
    constexpr int kInFlight = 32;
    constexpr int kReads = 20;
    constexpr auto kApduTimeout = std::chrono::milliseconds(ZyrSc::HubStackCallbacks::kApduTimeoutMs);
    std::vector<std::unique_ptr<ScTestDevice>> flooders;
    for (std::uint8_t i = 0; i < kFlooders; ++i) {
        flooders.push_back(std::make_unique<ScTestDevice>(VmacOf(0x40, i), UuidOf(0x40, i)));
        ASSERT_TRUE(flooders.back()->Join(bed, Certificate("flooder-" + std::to_string(i)), true,
                                          "127.0.0." + std::to_string(20 + i)));
    }
    std::atomic<bool> flooding{true};
    std::vector<FloodAnswers> answers(kFlooders);
    std::vector<std::thread> floods;
    for (std::uint8_t i = 0; i < kFlooders; ++i) {
        floods.emplace_back(
            [&, i] { FloodFirstSegments(*flooders[i], i, kRoutedNetwork, kInFlight, flooding, answers[i]); });
    }
    // Until every flooder is held to its share.
    const auto began = Clock::now();
    while (Clock::now() - began < 30s &&
           !std::all_of(answers.begin(), answers.end(), [](const FloodAnswers& a) { return a.refused > 0; })) {
        std::this_thread::sleep_for(10ms);
    }
    ScTestDevice tenth{VmacOf(0x41, 0), UuidOf(0x41, 0)};
    const bool joined = tenth.Join(bed, Certificate("tenth"), true, "127.0.0.40");
    const int answered = joined ? ReadsAnswered(tenth, kReads, HubTestBed::kDevice, invokeId, kApduTimeout) : 0;
    flooding = false;
    for (std::thread& flood : floods) {
        flood.join();
    }
    ASSERT_TRUE(joined);
    for (std::uint8_t i = 0; i < kFlooders; ++i) {
        EXPECT_GT(answers[i].refused.load(), 0) << "flooder " << int{i} << " was held to its share";
    }
    EXPECT_EQ(answered, kReads);
}

}  // namespace
}  // namespace ZyrTest
