// Alarms of the hub's example sensor, Analog Input 1, end to end: a device
// connected over TLS puts itself in the Recipient_List of Notification Class
// 1, the console's arrow keys drive the value past Fault_High_Limit, and the
// device receives the TO-FAULT notification and acknowledges it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hub/host/HubStackCallbacks.h"
#include "tests/support/ApduReportingMessages.h"
#include "tests/support/HubDeviceFixture.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;

constexpr std::uint32_t kDevice = HubTestBed::kDevice;
constexpr std::uint32_t kProcess = 7;
constexpr std::uint32_t kWorkstation = 9001;
constexpr std::uint32_t kOverRange = 2;  // BACnetReliability
constexpr std::uint32_t kAlarm = 0;      // BACnetNotifyType

struct HubAlarm : HubDeviceFixture {
    std::optional<Received> Write(std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                                  const Octets& value) {
        return device.Ask(WriteProperty(++invokeId, type, instance, property, value));
    }

    // 21.5 C and four steps of 1.1 up at the console: the last is past the limit.
    void DrivePastTheHighLimit() {
        for (const char* shown : {"22.6", "23.7", "24.8", "25.9"}) {
            const std::size_t before = bed.process.Output().size();
            ASSERT_TRUE(bed.process.Type("\x1b[A"));
            ASSERT_TRUE(
                bed.process.WaitForOutput("Analog Input 1 (Bronze) = " + std::string(shown) + " C", 20s, before));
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
    // The hub finds its recipient by the recipient's I-Am.
    ASSERT_TRUE(device.SendNpdu(Npdu(IAmRequest(kWorkstation, 1313), false)));
    const auto enabled = Write(kObjectAnalogInput, 1, kPropertyEventEnable, BitString({true, true, true}));
    ASSERT_TRUE(enabled);
    ASSERT_EQ(enabled->pduType, kSimpleAckPdu) << "pdu type " << int(enabled->pduType);
    const std::optional<Octets> high = Read(kObjectAnalogInput, 1, kPropertyFaultHighLimit);
    ASSERT_TRUE(high);
    EXPECT_EQ(RealOf(*high), std::optional<float>(ZyrSc::HubStackCallbacks::kFaultHighLimit));

    ASSERT_NO_FATAL_FAILURE(DrivePastTheHighLimit());
    const auto apdu = device.ReceiveApdu(10s);
    ASSERT_TRUE(apdu) << bed.process.Output() << bed.process.Error();
    ASSERT_EQ(apdu->pduType, kUnconfirmedRequestPdu);
    ASSERT_EQ(apdu->service, kUnconfirmedEventNotification);
    const auto notification = ParseEventNotification(apdu->body);
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->process, kProcess);
    EXPECT_EQ(notification->device, kDevice);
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
    const auto acknowledged = device.Ask(AcknowledgeAlarm(++invokeId, kProcess, *notification, "test workstation"));
    ASSERT_TRUE(acknowledged);
    ASSERT_EQ(acknowledged->pduType, kSimpleAckPdu) << "pdu type " << int(acknowledged->pduType);
    EXPECT_EQ(acknowledged->service, kAcknowledgeAlarm);
    EXPECT_EQ(Read(kObjectAnalogInput, 1, kPropertyAckedTransitions),
              std::optional<Octets>(BitString({true, true, true})));
}

// A recipient named by its address alone, the device's VMAC on the local
// network, is reached on its own connection; its confirmed notification is
// answered and acknowledged there.
TEST_F(HubAlarm, ARecipientGivenByItsAddressGetsAConfirmedNotification) {
    constexpr std::uint16_t kLocalNetwork = 0;
    const Octets vmac(device.Vmac().begin(), device.Vmac().end());
    const auto listed = Write(kObjectNotificationClass, 1, kPropertyRecipientList,
                              DestinationByAddress(kLocalNetwork, vmac, kProcess, true));
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->pduType, kSimpleAckPdu) << "pdu type " << int(listed->pduType);
    const auto enabled = Write(kObjectAnalogInput, 1, kPropertyEventEnable, BitString({true, true, true}));
    ASSERT_TRUE(enabled);
    ASSERT_EQ(enabled->pduType, kSimpleAckPdu) << "pdu type " << int(enabled->pduType);

    ASSERT_NO_FATAL_FAILURE(DrivePastTheHighLimit());
    const auto apdu = device.ReceiveApdu(10s);
    ASSERT_TRUE(apdu) << bed.process.Output() << bed.process.Error();
    ASSERT_EQ(apdu->pduType, kConfirmedRequestPdu) << "pdu type " << int(apdu->pduType);
    ASSERT_EQ(apdu->service, kConfirmedEventNotification);
    const auto notification = ParseEventNotification(apdu->body);
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->process, kProcess);
    EXPECT_EQ(notification->toState, kStateFault);
    ASSERT_TRUE(device.SendNpdu(Npdu(SimpleAck(apdu->invokeId, kConfirmedEventNotification), false)));

    const auto acknowledged = device.Ask(AcknowledgeAlarm(++invokeId, kProcess, *notification, "test workstation"));
    ASSERT_TRUE(acknowledged);
    ASSERT_EQ(acknowledged->pduType, kSimpleAckPdu) << "pdu type " << int(acknowledged->pduType);
    EXPECT_EQ(bed.process.Output().find("FAILED (unknown/closed peer)"), std::string::npos) << bed.process.Output();
}

}  // namespace
}  // namespace ZyrTest
