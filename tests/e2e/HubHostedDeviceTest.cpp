// A device hosted behind the hub, end to end: the hub relays between a
// client and another host's device in both directions, requests and their
// answers as well as the notifications the hosted device starts.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "tests/support/ApduReportingMessages.h"
#include "tests/support/HostedDeviceFixture.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;

constexpr std::uint32_t kOverRange = 2;  // BACnetReliability

using HubHostedDevice = HostedDeviceFixture;

// The next unconfirmed COV notification the client receives.
std::optional<CovNotification> NextCovNotification(ScTestDevice& client) {
    const auto apdu = client.ReceiveApdu(10s);
    if (!apdu || apdu->pduType != kUnconfirmedRequestPdu || apdu->service != kUnconfirmedCovNotification) {
        return std::nullopt;
    }
    return ParseCovNotification(apdu->body);
}

// A subscriber through the hub hears the first value, a change of the value
// and a change of the reliability the host reports, each from the hosted
// device with its Status_Flags.
TEST_F(HubHostedDevice, ASubscriberThroughTheHubHearsTheHostedSensor) {
    EXPECT_EQ(TextOf(Read(kObjectDevice, kHostedDevice, kPropertyObjectName).value_or(Octets{})),
              std::optional<std::string>("Hosted Test Device"));
    const auto subscribed =
        Ask(SubscribeCov(++invokeId, 5, kObjectAnalogInput, ScHostedDevice::kAnalogInput, false, 300));
    ASSERT_TRUE(subscribed);
    ASSERT_EQ(subscribed->pduType, kSimpleAckPdu) << "pdu type " << int(subscribed->pduType);

    const auto first = NextCovNotification(client);
    ASSERT_TRUE(first) << hosted->Log();
    EXPECT_EQ(first->process, 5u);
    EXPECT_EQ(first->device, kHostedDevice);
    EXPECT_EQ(first->Value(kPropertyPresentValue), std::optional<Octets>(Real(ScHostedDevice::kStartValue)));
    EXPECT_EQ(first->Value(kPropertyStatusFlags), StatusFlags(false, false, false, false));

    hosted->SetPresentValue(22.5f);
    const auto changed = NextCovNotification(client);
    ASSERT_TRUE(changed) << hosted->Log();
    EXPECT_EQ(changed->Value(kPropertyPresentValue), std::optional<Octets>(Real(22.5f)));

    hosted->SetReliability(kOverRange);
    const auto fault = NextCovNotification(client);
    ASSERT_TRUE(fault) << hosted->Log();
    EXPECT_EQ(fault->Value(kPropertyStatusFlags), StatusFlags(false, true, false, false));
    EXPECT_EQ(Read(kObjectAnalogInput, ScHostedDevice::kAnalogInput, kPropertyReliability),
              std::optional<Octets>(Enumerated(kOverRange)));
}

}  // namespace
}  // namespace ZyrTest
