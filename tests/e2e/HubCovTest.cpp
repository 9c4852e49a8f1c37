// Change of value of the hub's example sensor, Analog Input 1, end to end:
// a device connected over TLS subscribes to it, and each change made with
// the console's arrow keys reaches it as a COV notification.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hub/host/HubStackCallbacks.h"
#include "tests/support/ApduReportingMessages.h"
#include "tests/support/HubDeviceFixture.h"
#include "tests/support/ScTestDevice.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;

constexpr std::uint32_t kDevice = HubTestBed::kDevice;
const std::string kArrowUp = "\x1b[A";
const std::string kArrowDown = "\x1b[B";

// A COV notification as received: the APDU (its type and invoke id) and what it tells.
struct Notification {
    Received apdu;
    CovNotification cov;
};

std::optional<float> PresentValueOf(const Notification& notification) {
    const std::optional<Octets> value = notification.cov.Value(kPropertyPresentValue);
    return value ? RealOf(*value) : std::nullopt;
}

struct HubCov : HubDeviceFixture {
    // Leavers join one after the other faster than the hub admits new
    // connections from one address by default; that limit is not what
    // these tests are about.
    std::vector<std::string> ExtraOptions() const override { return {"--sc-rate-limit", "0"}; }
    // Sends the request and expects its Simple-ACK.
    void Subscribe(std::uint32_t process, std::optional<bool> confirmed, std::optional<std::uint32_t> lifetime) {
        const auto answer = device.Ask(SubscribeCov(++invokeId, process, kObjectAnalogInput, 1, confirmed, lifetime));
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->pduType, kSimpleAckPdu) << "pdu type " << int(answer->pduType);
        EXPECT_EQ(answer->service, kSubscribeCov);
    }
    // The next COV notification, confirmed or not; nothing within the time.
    std::optional<Notification> NextNotification(std::chrono::milliseconds timeout = 10s) {
        const auto apdu = device.ReceiveApdu(timeout);
        if (!apdu) {
            return std::nullopt;
        }
        const bool cov = (apdu->pduType == kConfirmedRequestPdu && apdu->service == kConfirmedCovNotification) ||
                         (apdu->pduType == kUnconfirmedRequestPdu && apdu->service == kUnconfirmedCovNotification);
        auto parsed = cov ? ParseCovNotification(apdu->body) : std::nullopt;
        if (!parsed) {
            ADD_FAILURE() << "not a COV notification: pdu type " << int(apdu->pduType) << " service "
                          << int(apdu->service);
            return std::nullopt;
        }
        return Notification{*apdu, std::move(*parsed)};
    }
    // Presses the key and waits for the console to show the new value.
    void Press(const std::string& key, const std::string& shown) {
        const std::size_t before = bed.process.Output().size();
        ASSERT_TRUE(bed.process.Type(key));
        ASSERT_TRUE(bed.process.WaitForOutput("Analog Input 1 (Bronze) = " + shown + " C", 20s, before))
            << bed.process.Output();
    }
};

// Unconfirmed: the first notification follows the subscription, each change
// made at the console follows with the new value and the status flags, and
// after the cancellation no change is told.
TEST_F(HubCov, ASubscriberIsToldOfEachChangeMadeAtTheConsole) {
    Subscribe(17, false, 300);
    const auto first = NextNotification();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->apdu.pduType, kUnconfirmedRequestPdu);
    EXPECT_EQ(first->cov.process, 17u);
    EXPECT_EQ(first->cov.device, kDevice);
    EXPECT_EQ(first->cov.type, kObjectAnalogInput);
    EXPECT_EQ(first->cov.instance, 1u);
    EXPECT_GT(first->cov.timeRemaining, 0u);
    EXPECT_LE(first->cov.timeRemaining, 300u);
    EXPECT_EQ(PresentValueOf(*first), std::optional<float>(21.5f));
    EXPECT_EQ(first->cov.Value(kPropertyStatusFlags), StatusFlags(false, false, false, false));

    Press(kArrowUp, "22.6");
    const auto changed = NextNotification();
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->apdu.pduType, kUnconfirmedRequestPdu);
    EXPECT_EQ(changed->cov.process, 17u);
    EXPECT_NEAR(PresentValueOf(*changed).value_or(0), 22.6f, 0.001f);
    EXPECT_EQ(changed->cov.Value(kPropertyStatusFlags), StatusFlags(false, false, false, false));

    Subscribe(17, std::nullopt, std::nullopt);  // the cancellation
    Press(kArrowDown, "21.5");
    // The hub answers one connection's messages in order: a notification
    // sent for the change would come before the probe's answer.
    EXPECT_EQ(device.ApdusBefore(ReadProperty(++invokeId, kObjectAnalogInput, 1, kPropertyPresentValue)),
              std::optional<std::vector<std::string>>(std::vector<std::string>{}));
}

// Confirmed: an acknowledged notification is sent once; one left unanswered
// is sent again Number_Of_APDU_Retries times, then dropped with a line in
// the hub's log.
TEST_F(HubCov, AnUnansweredConfirmedNotificationIsRetriedThenDropped) {
    Subscribe(18, true, 0);
    const auto first = NextNotification();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->apdu.pduType, kConfirmedRequestPdu);
    EXPECT_EQ(first->cov.process, 18u);
    EXPECT_EQ(first->cov.timeRemaining, 0u) << "no lifetime";
    ASSERT_TRUE(device.SendNpdu(Npdu(SimpleAck(first->apdu.invokeId, kConfirmedCovNotification), false)));

    Press(kArrowUp, "22.6");
    const auto changed = NextNotification();
    ASSERT_TRUE(changed);
    ASSERT_EQ(changed->apdu.pduType, kConfirmedRequestPdu);
    EXPECT_NE(changed->apdu.invokeId, first->apdu.invokeId);
    EXPECT_NEAR(PresentValueOf(*changed).value_or(0), 22.6f, 0.001f);

    // The retries come an APDU_Timeout apart; after the last one, nothing.
    unsigned retries = 0;
    while (const auto again =
               NextNotification(3 * std::chrono::milliseconds(ZyrSc::HubStackCallbacks::kApduTimeoutMs))) {
        EXPECT_EQ(again->apdu.pduType, kConfirmedRequestPdu);
        EXPECT_EQ(again->apdu.invokeId, changed->apdu.invokeId) << "the same request again";
        EXPECT_EQ(again->apdu.body, changed->apdu.body);
        ++retries;
    }
    EXPECT_EQ(retries, ZyrSc::HubStackCallbacks::kApduRetries);
    EXPECT_TRUE(bed.process.WaitForOutput("Dropped the confirmed request with invoke id " +
                                          std::to_string(changed->apdu.invokeId) + " to "))
        << bed.process.Output();
}

// A device that subscribes to Analog Input 1 with confirmed notifications
// and cancels, `pairs` times (sent a window of pairs at a time, each window
// acknowledged whole before the next), answers none of the notifications
// and leaves (its connection closed): the invoke id of its first
// notification.
std::optional<std::uint8_t> SubscribeAndLeave(HubTestBed& bed, std::uint8_t index, int pairs) {
    constexpr int kWindow = 10;
    ScTestDevice leaver{{0x02, 0, 0, 0, 0x4C, index}, BvlcSc::Uuid{0x4C, index}};
    if (!leaver.Join(bed, bed.deviceCert)) {
        ADD_FAILURE() << "leaver " << int{index} << " was not admitted";
        return std::nullopt;
    }
    std::uint8_t invokeId = 0;
    std::optional<std::uint8_t> first;
    for (int pair = 0; pair < pairs; pair += kWindow) {
        const int window = std::min(kWindow, pairs - pair);
        for (int n = 0; n < window; ++n) {
            if (!leaver.SendNpdu(Npdu(SubscribeCov(++invokeId, 41, kObjectAnalogInput, 1, true, 300), true)) ||
                !leaver.SendNpdu(
                    Npdu(SubscribeCov(++invokeId, 41, kObjectAnalogInput, 1, std::nullopt, std::nullopt), true))) {
                ADD_FAILURE() << "leaver " << int{index} << ": pair " << pair + n << " not sent";
                return std::nullopt;
            }
        }
        for (int acknowledged = 0; acknowledged < 2 * window;) {
            const auto apdu = leaver.ReceiveApdu();
            if (!apdu) {
                ADD_FAILURE() << "leaver " << int{index} << ": " << 2 * window - acknowledged
                              << " requests of the window from pair " << pair << " not acknowledged";
                return std::nullopt;
            }
            if (apdu->pduType == kSimpleAckPdu && apdu->service == kSubscribeCov) {
                ++acknowledged;
            } else if (apdu->pduType == kConfirmedRequestPdu && apdu->service == kConfirmedCovNotification && !first) {
                first = apdu->invokeId;
            }
        }
    }
    if (!first) {
        ADD_FAILURE() << "leaver " << int{index} << ": no confirmed notification";
    }
    return first;
}

// Subscribers that leave without answering their confirmed notifications.
// The first leaves one notification outstanding: it is dropped in one line
// as its connection closes, not tried again, after which another
// subscriber's confirmed notifications still go out. So they do while 22
// more, one after the other, each leave 200 first notifications unanswered
// (more than the table of sent requests holds in all).
TEST_F(HubCov, SubscribersThatLeaveUnansweredAreDroppedAndOthersStillHearChanges) {
    constexpr int kLeavers = 22;
    constexpr int kPairs = 200;
    Subscribe(40, true, 300);
    const auto first = NextNotification();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->apdu.pduType, kConfirmedRequestPdu);
    ASSERT_TRUE(device.SendNpdu(Npdu(SimpleAck(first->apdu.invokeId, kConfirmedCovNotification), false)));
    const auto hearsChange = [this](const std::string& key, const std::string& shown, float value) {
        Press(key, shown);
        const auto changed = NextNotification();
        ASSERT_TRUE(changed) << bed.process.Output();
        ASSERT_EQ(changed->apdu.pduType, kConfirmedRequestPdu);
        EXPECT_EQ(changed->cov.process, 40u);
        EXPECT_NEAR(PresentValueOf(*changed).value_or(0), value, 0.001f);
        ASSERT_TRUE(device.SendNpdu(Npdu(SimpleAck(changed->apdu.invokeId, kConfirmedCovNotification), false)));
    };

    const std::size_t before = bed.process.Output().size();
    const std::optional<std::uint8_t> left = SubscribeAndLeave(bed, 0, 1);
    ASSERT_TRUE(left);
    const std::string dropped = "Dropped 1 confirmed request to ";
    ASSERT_TRUE(bed.process.WaitForOutput(dropped, 10s, before)) << bed.process.Output().substr(before);
    const std::string& output = bed.process.Output();
    const std::size_t line = output.find(dropped, before);
    const std::string text = output.substr(line, output.find('\n', line) - line);
    EXPECT_NE(text.find("|client="), std::string::npos) << text;
    EXPECT_NE(text.find(": its connection closed before it was answered"), std::string::npos) << text;
    EXPECT_EQ(output.find(dropped, line + 1), std::string::npos) << "one line";
    hearsChange(kArrowUp, "22.6", 22.6f);

    for (int index = 1; index <= kLeavers; ++index) {
        ASSERT_TRUE(SubscribeAndLeave(bed, static_cast<std::uint8_t>(index), kPairs));
    }
    hearsChange(kArrowDown, "21.5", 21.5f);
    EXPECT_EQ(bed.process.Output().find("Failed to send a retry attempt", before), std::string::npos);
    EXPECT_EQ(bed.process.Output().find("Dropped the confirmed request with invoke id", before), std::string::npos)
        << "each ended with its connection, none after its retries";
}

// One device that takes every slot it can on Analog Input 1 (SubscribeCOV
// without an end, process after process) leaves room for another device:
// the rest are refused with resources / no-space-to-add-list-element, also
// under another VMAC with the same certificate, while a device with a
// certificate of its own subscribes and the first still renews.
TEST_F(HubCov, ADeviceThatTakesEverySlotItCanLeavesRoomForAnother) {
    const Octets refused{0x91, 0x03, 0x91, 0x13};
    const auto subscribe = [&](ScTestDevice& who, std::uint32_t process) {
        return who.Ask(SubscribeCov(++invokeId, process, kObjectAnalogInput, 1, false, 0));
    };
    unsigned taken = 0;
    constexpr std::uint32_t kSlots = 10;
    for (std::uint32_t process = 1; process <= kSlots; ++process) {
        const auto answer = subscribe(device, process);
        ASSERT_TRUE(answer);
        if (answer->pduType == kSimpleAckPdu) {
            ++taken;
            continue;
        }
        EXPECT_EQ(answer->pduType, kErrorPdu);
        EXPECT_EQ(answer->body, refused);
    }
    EXPECT_GT(taken, 0u);
    EXPECT_LT(taken, kSlots / 2);

    ScTestDevice sameCertificate{{0x02, 0, 0, 0, 0, 0x0E}, BvlcSc::Uuid{0xD2}};
    ASSERT_TRUE(sameCertificate.Join(bed, bed.deviceCert));
    const auto again = subscribe(sameCertificate, 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pduType, kErrorPdu);
    EXPECT_EQ(again->body, refused);

    ScTestDevice other{{0x02, 0, 0, 0, 0, 0x0F}, BvlcSc::Uuid{0xD3}};
    ASSERT_TRUE(other.Join(bed, bed.device2Cert));
    const auto room = subscribe(other, 1);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->pduType, kSimpleAckPdu);

    const auto renewed = subscribe(device, 1);
    ASSERT_TRUE(renewed);
    EXPECT_EQ(renewed->pduType, kSimpleAckPdu);
}

}  // namespace
}  // namespace ZyrTest
