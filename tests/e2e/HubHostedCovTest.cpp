// Change of value of a device hosted behind the hub, end to end: a client
// connected over TLS subscribes to the hosted device's Analog Input 1 with
// SubscribeCOV, SubscribeCOVProperty and SubscribeCOVPropertyMultiple, and
// hears its changes through the hub across steps of the device's clock and
// moves of the value into and out of NaN.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/ApduReportingMessages.h"
#include "tests/support/HostedDeviceFixture.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;

constexpr std::uint8_t kSubscribeCovProperty = 28;
constexpr std::uint8_t kSubscribeCovPropertyMultiple = 30;
constexpr std::uint8_t kTimeSynchronization = 6;
constexpr std::uint8_t kUnconfirmedCovNotificationMultiple = 11;
constexpr std::uint8_t kDateTag = 0xA4;  // application tag 10, four octets
constexpr std::uint8_t kTimeTag = 0xB4;  // application tag 11, four octets
constexpr std::uint32_t kLifetime = 300;

// A REAL under context tag `tag`: its four octets after a tag of length 4.
Octets ContextReal(std::uint8_t tag, float value) {
    Octets octets = Real(value);
    octets[0] = static_cast<std::uint8_t>((tag << 4) | 0x08 | 0x04);
    return octets;
}

// SubscribeCOVProperty of Present_Value, unconfirmed notifications.
Octets SubscribeCovProperty(std::uint8_t invokeId, std::uint32_t process, std::uint16_t type, std::uint32_t instance,
                            std::uint32_t lifetime, float increment) {
    return ConfirmedRequest(invokeId, kSubscribeCovProperty,
                            Join({ContextUnsigned(0, process), ContextObjectId(1, type, instance),
                                  ContextUnsigned(2, 0), ContextUnsigned(3, lifetime), Opening(4),
                                  ContextEnumerated(0, kPropertyPresentValue), Closing(4), ContextReal(5, increment)}));
}

// SubscribeCOVPropertyMultiple of one object's Present_Value, unconfirmed
// notifications, with an increment when given.
Octets SubscribeCovPropertyMultiple(std::uint8_t invokeId, std::uint32_t process, std::uint16_t type,
                                    std::uint32_t instance, std::uint32_t lifetime, std::uint32_t maxDelay,
                                    std::optional<float> increment, bool timestamped) {
    Octets reference = Join({Opening(0), ContextEnumerated(0, kPropertyPresentValue), Closing(0)});
    if (increment) {
        reference = Join({reference, ContextReal(1, *increment)});
    }
    reference = Join({reference, ContextUnsigned(2, timestamped ? 1 : 0)});
    return ConfirmedRequest(invokeId, kSubscribeCovPropertyMultiple,
                            Join({ContextUnsigned(0, process), ContextUnsigned(1, 0), ContextUnsigned(2, lifetime),
                                  ContextUnsigned(3, maxDelay), Opening(4), ContextObjectId(0, type, instance),
                                  Opening(1), reference, Closing(1), Closing(4)}));
}

// TimeSynchronization to the moment `seconds` after 1970-01-01 00:00:00.
Octets TimeSynchronization(std::uint64_t seconds) {
    const std::chrono::sys_seconds moment{std::chrono::seconds{seconds}};
    const auto days = std::chrono::floor<std::chrono::days>(moment);
    const std::chrono::year_month_day date{days};
    const std::chrono::hh_mm_ss time{moment - days};
    constexpr int kFirstYear = 1900;
    return UnconfirmedRequest(
        kTimeSynchronization,
        {kDateTag, static_cast<std::uint8_t>(static_cast<int>(date.year()) - kFirstYear),
         static_cast<std::uint8_t>(static_cast<unsigned>(date.month())),
         static_cast<std::uint8_t>(static_cast<unsigned>(date.day())),
         static_cast<std::uint8_t>(std::chrono::weekday{days}.iso_encoding()), kTimeTag,
         static_cast<std::uint8_t>(time.hours().count()), static_cast<std::uint8_t>(time.minutes().count()),
         static_cast<std::uint8_t>(time.seconds().count()), 0});
}

struct HubHostedCov : HostedDeviceFixture {
    // Unconfirmed requests received while the test waited for another one.
    std::deque<Received> held;

    // The first unconfirmed request, held or next received, that `match`
    // takes; nothing within the time.
    template <typename Match>
    std::optional<Received> Take(Match match, std::chrono::milliseconds timeout) {
        for (auto it = held.begin(); it != held.end(); ++it) {
            if (match(*it)) {
                Received taken = std::move(*it);
                held.erase(it);
                return taken;
            }
        }
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left <= 0ms) {
                return std::nullopt;
            }
            auto apdu = client.ReceiveApdu(left);
            if (!apdu) {
                return std::nullopt;
            }
            if (apdu->pduType != kUnconfirmedRequestPdu) {
                continue;
            }
            if (match(*apdu)) {
                return apdu;
            }
            held.push_back(std::move(*apdu));
        }
    }
    // The next COV notification to `process`.
    std::optional<CovNotification> NextCov(std::uint32_t process, std::chrono::milliseconds timeout = 15s) {
        const auto apdu = Take(
            [process](const Received& r) {
                const auto parsed =
                    r.service == kUnconfirmedCovNotification ? ParseCovNotification(r.body) : std::nullopt;
                return parsed && parsed->process == process;
            },
            timeout);
        return apdu ? ParseCovNotification(apdu->body) : std::nullopt;
    }
    // The next COV-multiple notification to `process`.
    std::optional<CovMultipleNotification> NextCovMultiple(std::uint32_t process,
                                                           std::chrono::milliseconds timeout = 15s) {
        const auto apdu = Take(
            [process](const Received& r) {
                const auto parsed = r.service == kUnconfirmedCovNotificationMultiple
                                        ? ParseCovMultipleNotification(r.body)
                                        : std::nullopt;
                return parsed && parsed->process == process;
            },
            timeout);
        return apdu ? ParseCovMultipleNotification(apdu->body) : std::nullopt;
    }
    // Sends the subscription and expects its Simple-ACK.
    void Subscribe(const Octets& request, std::uint8_t service) {
        const auto answer = Ask(request);
        ASSERT_TRUE(answer) << hosted->Log();
        ASSERT_EQ(answer->pduType, kSimpleAckPdu) << "pdu type " << int(answer->pduType) << "\n" << hosted->Log();
        EXPECT_EQ(answer->service, service);
    }
    // Steps the hosted device's clock by `seconds` with a TimeSynchronization
    // and waits until it reads the new time.
    void StepClock(std::int64_t seconds) {
        const auto target = static_cast<std::uint64_t>(static_cast<std::int64_t>(hosted->Clock()) + seconds);
        ASSERT_TRUE(client.SendNpdu(Npdu(TimeSynchronization(target), false), hosted->Vmac()));
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        constexpr std::int64_t kSlack = 2;
        const auto off = [&] {
            const auto by = static_cast<std::int64_t>(hosted->Clock() - target);
            return by > kSlack || by < -kSlack;
        };
        while (off()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the clock was not set\n" << hosted->Log();
            std::this_thread::sleep_for(10ms);
        }
    }
};

std::optional<Octets> PresentValueOf(const CovMultipleNotification& notification) {
    for (const auto& value : notification.values) {
        if (value.type == kObjectAnalogInput && value.instance == ScHostedDevice::kAnalogInput &&
            value.property == kPropertyPresentValue) {
            return value.octets;
        }
    }
    return std::nullopt;
}

// A SubscribeCOV subscription and a COV-multiple context both keep their
// lifetime across a step of the device's clock an hour forward and an hour
// back: each still hears the next change, with no more time remaining than
// it was given. A timestamped change queued for the COV-multiple context
// when the clock steps back still goes out after its delay, not an hour on.
TEST_F(HubHostedCov, SubscriptionsOutliveClockStepsAndAQueuedChangeKeepsItsDelay) {
    constexpr std::uint32_t kCovProcess = 21;
    constexpr std::uint32_t kMultipleProcess = 22;
    constexpr std::uint32_t kMaxDelay = 3;
    Subscribe(SubscribeCov(++invokeId, kCovProcess, kObjectAnalogInput, ScHostedDevice::kAnalogInput, false, kLifetime),
              kSubscribeCov);
    ASSERT_TRUE(NextCov(kCovProcess)) << hosted->Log();
    Subscribe(SubscribeCovPropertyMultiple(++invokeId, kMultipleProcess, kObjectAnalogInput,
                                           ScHostedDevice::kAnalogInput, kLifetime, kMaxDelay, std::nullopt, true),
              kSubscribeCovPropertyMultiple);
    ASSERT_TRUE(NextCovMultiple(kMultipleProcess)) << hosted->Log();

    const struct {
        const char* name;
        std::int64_t step;
        float value;
        bool changeBeforeStep;
    } steps[] = {
        {"an hour forward, then a change", 3600, 22.5f, false},
        {"a change queued, then an hour back", -3600, 23.5f, true},
    };
    for (const auto& c : steps) {
        SCOPED_TRACE(c.name);
        if (!c.changeBeforeStep) {
            StepClock(c.step);
        }
        hosted->SetPresentValue(c.value);
        if (c.changeBeforeStep) {
            StepClock(c.step);
        }
        const auto cov = NextCov(kCovProcess);
        ASSERT_TRUE(cov) << hosted->Log();
        EXPECT_EQ(cov->Value(kPropertyPresentValue), std::optional<Octets>(Real(c.value)));
        EXPECT_GT(cov->timeRemaining, 0u);
        EXPECT_LE(cov->timeRemaining, kLifetime);

        const auto multiple = NextCovMultiple(kMultipleProcess);
        ASSERT_TRUE(multiple) << hosted->Log();
        EXPECT_EQ(multiple->device, kHostedDevice);
        EXPECT_EQ(PresentValueOf(*multiple), std::optional<Octets>(Real(c.value)));
        EXPECT_GT(multiple->timeRemaining, 0u);
        EXPECT_LE(multiple->timeRemaining, kLifetime);
    }
}

// Present_Value going 20 -> NaN -> 20 is a change at each move for a
// SubscribeCOV subscription, a SubscribeCOVProperty subscription with an
// increment and a COV-multiple context with an increment: each hears every
// move, the NaN sent as a REAL NaN.
TEST_F(HubHostedCov, EveryMoveIntoAndOutOfNaNIsNotified) {
    constexpr std::uint32_t kCovProcess = 31;
    constexpr std::uint32_t kPropertyProcess = 32;
    constexpr std::uint32_t kMultipleProcess = 33;
    constexpr float kIncrement = 1.0f;
    const Octets nan{0x44, 0x7F, 0xC0, 0x00, 0x00};  // REAL, the quiet NaN
    Subscribe(SubscribeCov(++invokeId, kCovProcess, kObjectAnalogInput, ScHostedDevice::kAnalogInput, false, kLifetime),
              kSubscribeCov);
    ASSERT_TRUE(NextCov(kCovProcess)) << hosted->Log();
    Subscribe(SubscribeCovProperty(++invokeId, kPropertyProcess, kObjectAnalogInput, ScHostedDevice::kAnalogInput,
                                   kLifetime, kIncrement),
              kSubscribeCovProperty);
    ASSERT_TRUE(NextCov(kPropertyProcess)) << hosted->Log();
    Subscribe(SubscribeCovPropertyMultiple(++invokeId, kMultipleProcess, kObjectAnalogInput,
                                           ScHostedDevice::kAnalogInput, kLifetime, 0, kIncrement, false),
              kSubscribeCovPropertyMultiple);
    ASSERT_TRUE(NextCovMultiple(kMultipleProcess)) << hosted->Log();

    const struct {
        float value;
        Octets octets;
    } moves[] = {
        {20.0f, Real(20.0f)},
        {std::numeric_limits<float>::quiet_NaN(), nan},
        {20.0f, Real(20.0f)},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(testing::Message() << "to " << move.value);
        hosted->SetPresentValue(move.value);
        for (const std::uint32_t process : {kCovProcess, kPropertyProcess}) {
            const auto cov = NextCov(process);
            ASSERT_TRUE(cov) << "process " << process << "\n" << hosted->Log();
            EXPECT_EQ(cov->Value(kPropertyPresentValue), std::optional<Octets>(move.octets)) << "process " << process;
        }
        const auto multiple = NextCovMultiple(kMultipleProcess);
        ASSERT_TRUE(multiple) << hosted->Log();
        EXPECT_EQ(PresentValueOf(*multiple), std::optional<Octets>(move.octets));
    }
}

}  // namespace
}  // namespace ZyrTest
