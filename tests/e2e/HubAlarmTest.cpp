// Alarms of a device hosted behind the hub, end to end: a client connected
// to the hub over TLS puts itself in the Recipient_List of the hosted
// device's Notification Class 1, the test drives Analog Input 1 past its
// Fault_High_Limit, and the client receives the TO-FAULT notification
// through the hub and acknowledges it there.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/ApduReportingMessages.h"
#include "tests/support/HostedDeviceFixture.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;

constexpr std::uint32_t kProcess = 7;
constexpr std::uint32_t kWorkstation = 9001;
constexpr std::uint32_t kOverRange = 2;  // BACnetReliability
constexpr std::uint32_t kAlarm = 0;      // BACnetNotifyType

struct HubAlarm : HostedDeviceFixture {
    // 21.5 C and four steps of 1.1 up: the last is past the limit.
    void DrivePastTheHighLimit() {
        for (const float value : {22.6f, 23.7f, 24.8f, 25.9f}) {
            hosted->SetPresentValue(value);
        }
    }
};

// The reliability an event notification's change-of-reliability values carry.
std::optional<std::uint32_t> ReliabilityOf(const EventNotification& notification) {
    if (!notification.eventValues) {
        return std::nullopt;
    }
    TagReader reader(*notification.eventValues);
    const auto arm = reader.Next();
    const auto reliability = reader.Next();
    if (!arm || !arm->opening || arm->number != kEventChangeOfReliability || !reliability || !reliability->context ||
        reliability->number != 0) {
        return std::nullopt;
    }
    return reliability->UnsignedValue();
}

TEST_F(HubAlarm, ARecipientIsToldOfTheFaultAndAcknowledgesIt) {
    const auto listed =
        Write(kObjectNotificationClass, 1, kPropertyRecipientList, DestinationByDevice(kWorkstation, kProcess, false));
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->pduType, kSimpleAckPdu) << "pdu type " << int(listed->pduType);
    // The hosted device finds its recipient by the recipient's I-Am.
    ASSERT_TRUE(client.SendNpdu(Npdu(IAmRequest(kWorkstation, 1313), false), hosted->Vmac()));
    const auto enabled = Write(kObjectAnalogInput, 1, kPropertyEventEnable, BitString({true, true, true}));
    ASSERT_TRUE(enabled);
    ASSERT_EQ(enabled->pduType, kSimpleAckPdu) << "pdu type " << int(enabled->pduType);
    const std::optional<Octets> high = Read(kObjectAnalogInput, 1, kPropertyFaultHighLimit);
    ASSERT_TRUE(high);
    EXPECT_EQ(RealOf(*high), std::optional<float>(ScHostedDevice::kFaultHighLimit));

    ASSERT_NO_FATAL_FAILURE(DrivePastTheHighLimit());
    const auto apdu = client.ReceiveApdu(10s);
    ASSERT_TRUE(apdu) << bed.process.Output() << hosted->Log();
    ASSERT_EQ(apdu->pduType, kUnconfirmedRequestPdu);
    ASSERT_EQ(apdu->service, kUnconfirmedEventNotification);
    const auto notification = ParseEventNotification(apdu->body);
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->process, kProcess);
    EXPECT_EQ(notification->device, kHostedDevice);
    EXPECT_EQ(notification->type, kObjectAnalogInput);
    EXPECT_EQ(notification->instance, 1u);
    EXPECT_EQ(notification->notificationClass, 1u);
    EXPECT_EQ(notification->priority, 128u);
    EXPECT_EQ(notification->eventType, kEventChangeOfReliability);
    EXPECT_EQ(notification->notifyType, kAlarm);
    EXPECT_EQ(notification->ackRequired, std::optional<bool>(true));
    EXPECT_EQ(notification->fromState, std::optional<std::uint32_t>(kStateNormal));
    EXPECT_EQ(notification->toState, kStateFault);
    EXPECT_EQ(ReliabilityOf(*notification), std::optional<std::uint32_t>(kOverRange));
    EXPECT_EQ(Read(kObjectAnalogInput, 1, kPropertyReliability), std::optional<Octets>(Enumerated(kOverRange)));

    const Octets toFaultUnacknowledged = BitString({true, false, true});
    EXPECT_EQ(Read(kObjectAnalogInput, 1, kPropertyAckedTransitions), std::optional<Octets>(toFaultUnacknowledged));
    const auto acknowledged = Ask(AcknowledgeAlarm(++invokeId, kProcess, *notification, "test workstation"));
    ASSERT_TRUE(acknowledged);
    ASSERT_EQ(acknowledged->pduType, kSimpleAckPdu) << "pdu type " << int(acknowledged->pduType);
    EXPECT_EQ(acknowledged->service, kAcknowledgeAlarm);
    EXPECT_EQ(Read(kObjectAnalogInput, 1, kPropertyAckedTransitions),
              std::optional<Octets>(BitString({true, true, true})));
}

// A recipient named by its address alone, the client's VMAC on the local
// network, is reached through the hub; its confirmed notification is
// answered and acknowledged there.
TEST_F(HubAlarm, ARecipientGivenByItsAddressGetsAConfirmedNotification) {
    constexpr std::uint16_t kLocalNetwork = 0;
    const Octets vmac(client.Vmac().begin(), client.Vmac().end());
    const auto listed = Write(kObjectNotificationClass, 1, kPropertyRecipientList,
                              DestinationByAddress(kLocalNetwork, vmac, kProcess, true));
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->pduType, kSimpleAckPdu) << "pdu type " << int(listed->pduType);
    const auto enabled = Write(kObjectAnalogInput, 1, kPropertyEventEnable, BitString({true, true, true}));
    ASSERT_TRUE(enabled);
    ASSERT_EQ(enabled->pduType, kSimpleAckPdu) << "pdu type " << int(enabled->pduType);

    ASSERT_NO_FATAL_FAILURE(DrivePastTheHighLimit());
    const auto apdu = client.ReceiveApdu(10s);
    ASSERT_TRUE(apdu) << bed.process.Output() << hosted->Log();
    ASSERT_EQ(apdu->pduType, kConfirmedRequestPdu) << "pdu type " << int(apdu->pduType);
    ASSERT_EQ(apdu->service, kConfirmedEventNotification);
    const auto notification = ParseEventNotification(apdu->body);
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->process, kProcess);
    EXPECT_EQ(notification->toState, kStateFault);
    ASSERT_TRUE(client.SendNpdu(Npdu(SimpleAck(apdu->invokeId, kConfirmedEventNotification), false), hosted->Vmac()));

    const auto acknowledged = Ask(AcknowledgeAlarm(++invokeId, kProcess, *notification, "test workstation"));
    ASSERT_TRUE(acknowledged);
    ASSERT_EQ(acknowledged->pduType, kSimpleAckPdu) << "pdu type " << int(acknowledged->pduType);
    EXPECT_EQ(bed.process.Output().find("FAILED (unknown/closed peer)"), std::string::npos) << bed.process.Output();
    EXPECT_EQ(hosted->Log().find("Dropped the confirmed request"), std::string::npos) << hosted->Log();
}

}  // namespace
}  // namespace ZyrTest
