// What waits for an acknowledgement on a device hosted behind the hub, end
// to end: a client connected to the hub over TLS is the recipient of the
// hosted device's Notification Class 1, which asks an acknowledgement of
// every TO-FAULT. A TO-FAULT that Analog Input 1's Event_Enable reports is
// notified, waits in Acked_Transitions and GetEventInformation and is
// acknowledged with the time stamp Event_Time_Stamps holds; one it does not
// report is not notified and waits for nothing, so that the object, listed
// while it is in FAULT, is listed no more once it is NORMAL again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/ApduReportingMessages.h"
#include "tests/support/HostedDeviceFixture.h"
#include "tests/support/OctetText.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;

constexpr std::uint8_t kGetEventInformation = 29;
constexpr std::uint32_t kPropertyEventTimeStamps = 130;
constexpr std::uint32_t kToFaultIndex = 2;  // of Event_Time_Stamps
constexpr std::uint32_t kProcess = 7;
constexpr std::uint32_t kWorkstation = 9001;
constexpr std::uint32_t kNoFaultDetected = 0;  // BACnetReliability
constexpr std::uint32_t kUnreliableOther = 7;  // BACnetReliability
constexpr std::uint32_t kAckNotification = 2;  // BACnetNotifyType
constexpr float kOverTheHighLimit = 25.9f;

// A bit string under context tag `tag`.
Octets ContextBitString(std::uint8_t tag, const std::vector<bool>& bits) {
    Octets octets = BitString(bits);
    octets[0] = static_cast<std::uint8_t>((tag << 4) | 0x08 | static_cast<int>(octets.size() - 1));
    return octets;
}

struct HubAlarmAcknowledgement : HostedDeviceFixture {
    // Event notifications received while the test waited for an answer.
    std::deque<EventNotification> notifications;

    // A confirmed request to the hosted device and its answer; the event
    // notifications received before it are kept.
    std::optional<Received> Answer(const Octets& request) {
        constexpr std::size_t kInvokeIdOctet = 2;
        if (!client.SendNpdu(Npdu(request, true), hosted->Vmac())) {
            return std::nullopt;
        }
        for (;;) {
            auto apdu = client.ReceiveApdu();
            if (!apdu) {
                return std::nullopt;
            }
            if (apdu->pduType == kUnconfirmedRequestPdu && apdu->service == kUnconfirmedEventNotification) {
                if (auto notification = ParseEventNotification(apdu->body)) {
                    notifications.push_back(std::move(*notification));
                }
            } else if (apdu->pduType != kConfirmedRequestPdu && apdu->pduType != kUnconfirmedRequestPdu &&
                       apdu->invokeId == request[kInvokeIdOctet]) {
                return apdu;
            }
        }
    }
    // The value of a property of Analog Input 1; nothing for any other answer.
    std::optional<Octets> ReadInput(std::uint32_t property, std::optional<std::uint32_t> arrayIndex = std::nullopt) {
        const auto answer =
            Answer(ReadProperty(++invokeId, kObjectAnalogInput, ScHostedDevice::kAnalogInput, property, arrayIndex));
        if (!answer || answer->pduType != kComplexAckPdu || answer->service != kReadProperty) {
            return std::nullopt;
        }
        return ParseReadPropertyAck(answer->body);
    }
    // Puts the client in Notification Class 1's Recipient_List; the hosted
    // device finds it by its I-Am.
    void ListTheClient() {
        const auto listed = Write(kObjectNotificationClass, ScHostedDevice::kNotificationClass, kPropertyRecipientList,
                                  DestinationByDevice(kWorkstation, kProcess, false));
        ASSERT_TRUE(listed);
        ASSERT_EQ(listed->pduType, kSimpleAckPdu) << "pdu type " << int(listed->pduType);
        ASSERT_TRUE(client.SendNpdu(Npdu(IAmRequest(kWorkstation, 1313), false), hosted->Vmac()));
    }
    // Reads Analog Input 1's Event_State until it is `state`.
    void WaitForEventState(std::uint32_t state) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (ReadInput(kPropertyEventState) != std::optional<Octets>(Enumerated(state))) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "Event_State is not " << state << "\n"
                                                                  << hosted->Log();
            std::this_thread::sleep_for(10ms);
        }
    }
    // The next event notification the client received or receives.
    std::optional<EventNotification> NextEventNotification() {
        if (notifications.empty()) {
            const auto apdu = client.ReceiveApdu(10s);
            if (!apdu || apdu->pduType != kUnconfirmedRequestPdu || apdu->service != kUnconfirmedEventNotification) {
                return std::nullopt;
            }
            return ParseEventNotification(apdu->body);
        }
        EventNotification next = std::move(notifications.front());
        notifications.pop_front();
        return next;
    }
    // The body of the GetEventInformation-ACK.
    std::optional<Octets> EventInformation() {
        const auto answer = Answer(ConfirmedRequest(++invokeId, kGetEventInformation, {}));
        if (!answer || answer->pduType != kComplexAckPdu || answer->service != kGetEventInformation) {
            return std::nullopt;
        }
        return answer->body;
    }
};

// The answer that lists nothing, with no more events.
const Octets kNothingListed = Join({Opening(0), Closing(0), ContextUnsigned(1, 0)});

// Each case goes to FAULT and back to NORMAL; the TO-NORMAL is reported and
// needs no acknowledgement.
TEST_F(HubAlarmAcknowledgement, OnlyAReportedFaultWaitsForItsAcknowledgement) {
    ASSERT_NO_FATAL_FAILURE(ListTheClient());
    const struct {
        const char* name;
        std::vector<bool> eventEnable;
        bool byReliability;  // the host's reliability, else a value over the high limit
    } cases[] = {
        {"TO-FAULT not reported, over the high limit", {true, false, true}, false},
        {"TO-FAULT not reported, the host's reliability", {true, false, true}, true},
        {"every transition reported, over the high limit", {true, true, true}, false},
    };
    const Octets allAcknowledged = BitString({true, true, true});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool reported = c.eventEnable[1];
        const auto enabled = Answer(WriteProperty(++invokeId, kObjectAnalogInput, ScHostedDevice::kAnalogInput,
                                                  kPropertyEventEnable, BitString(c.eventEnable)));
        ASSERT_TRUE(enabled);
        ASSERT_EQ(enabled->pduType, kSimpleAckPdu) << "pdu type " << int(enabled->pduType);

        if (c.byReliability) {
            hosted->SetReliability(kUnreliableOther);
        } else {
            hosted->SetPresentValue(kOverTheHighLimit);
        }
        ASSERT_NO_FATAL_FAILURE(WaitForEventState(kStateFault));
        const std::vector<bool> acked = {true, !reported, true};
        EXPECT_EQ(ReadInput(kPropertyAckedTransitions), std::optional<Octets>(BitString(acked)));
        // In FAULT the object is listed either way, with what waits.
        const Octets summary = Join({Opening(0), ContextObjectId(0, kObjectAnalogInput, ScHostedDevice::kAnalogInput),
                                     ContextEnumerated(1, kStateFault), ContextBitString(2, acked)});
        const auto listed = EventInformation();
        ASSERT_TRUE(listed) << hosted->Log();
        EXPECT_TRUE(listed->size() > summary.size() && std::equal(summary.begin(), summary.end(), listed->begin()))
            << Hex(*listed);

        if (reported) {
            const auto notification = NextEventNotification();
            ASSERT_TRUE(notification) << bed.process.Output() << hosted->Log();
            EXPECT_EQ(notification->toState, kStateFault);
            const std::optional<Octets> stamp = ReadInput(kPropertyEventTimeStamps, kToFaultIndex);
            ASSERT_TRUE(stamp);
            EXPECT_EQ(*stamp, notification->timeStamp);
            EventNotification toFault;
            toFault.type = kObjectAnalogInput;
            toFault.instance = ScHostedDevice::kAnalogInput;
            toFault.toState = kStateFault;
            toFault.timeStamp = *stamp;
            const auto acknowledged = Answer(AcknowledgeAlarm(++invokeId, kProcess, toFault, "test workstation"));
            ASSERT_TRUE(acknowledged);
            ASSERT_EQ(acknowledged->pduType, kSimpleAckPdu) << "pdu type " << int(acknowledged->pduType);
            EXPECT_EQ(ReadInput(kPropertyAckedTransitions), std::optional<Octets>(allAcknowledged));
            // The recipients hear of the acknowledgement.
            const auto told = NextEventNotification();
            ASSERT_TRUE(told) << hosted->Log();
            EXPECT_EQ(told->notifyType, kAckNotification);
            EXPECT_EQ(told->toState, kStateFault);
            EXPECT_EQ(told->timeStamp, *stamp);
        }

        if (c.byReliability) {
            hosted->SetReliability(kNoFaultDetected);
        } else {
            hosted->SetPresentValue(ScHostedDevice::kStartValue);
        }
        ASSERT_NO_FATAL_FAILURE(WaitForEventState(kStateNormal));
        // The TO-NORMAL is the first notification an unreported TO-FAULT leaves.
        const auto toNormal = NextEventNotification();
        ASSERT_TRUE(toNormal) << bed.process.Output() << hosted->Log();
        EXPECT_EQ(toNormal->toState, kStateNormal);
        EXPECT_EQ(ReadInput(kPropertyAckedTransitions), std::optional<Octets>(allAcknowledged));
        EXPECT_EQ(EventInformation(), std::optional<Octets>(kNothingListed)) << hosted->Log();
    }
}

}  // namespace
}  // namespace ZyrTest
