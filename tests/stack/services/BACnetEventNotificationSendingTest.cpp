/*
 * Sends one to-fault event through a Notification Class and checks which recipients get a message,
 * what its octets are and what local listeners are offered. The fixture builds a real database,
 * network layer and data link layer over a fake host, whose Send keeps each outgoing message as
 * hex. Tests fill the recipient list, bind recipient devices in the address binding table as
 * needed, call Send() and then read Host::sent, the log or a listener's offers.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/datatypes/BACnetDestination.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/db/BACnetStackEventNotificationListener.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetEventNotificationRequest.h"
#include "stack/parameters/BACnetStackEventNotificationParameters.h"
#include "stack/services/BACnetApplicationServicesBinding.h"
#include "stack/services/BACnetStackMessageGenerator.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Event notifications sent to the recipients of a Notification Class.
namespace ZyrBACnetStack {
namespace {

using ZyrTest::Hex;
using ZyrTest::StackLogCapture;

constexpr std::uint32_t kDevice = 1;
// Thursday 1970-01-01 00:16:40 UTC.
constexpr std::uint64_t kNow = 1000;

// Everything is static because the callback table is given plain function addresses. The list of
// sent messages therefore outlives a test, and SetUp has to clear it.
struct Host {
    static inline std::vector<std::string> sent;
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                              std::uint32_t, bool) {
        sent.push_back(Hex(message, length));
        // Returning the full length reports the message as sent.
        return length;
    }
    static std::uint64_t Now() { return kNow; }
};

// A listener that keeps what it is offered.
class RecordingListener final : public BACnetStackEventNotificationListener {
public:
    struct Offer {
        bool received;
        std::uint32_t processIdentifier;
        bool fromNetwork;
    };
    void OfferEventNotification(bool received, const BACnetEventNotificationRequest& notification,
                                const BACnetNetworkParameters* source, std::uint64_t, std::int32_t) override {
        // Keeps whether there was a source, not the pointer, so an offer can be read after the
        // call has ended.
        offers.push_back({received, notification.GetProcessIdentifier(), source != nullptr});
    }
    std::vector<Offer> offers;
};

class EventNotificationSendingTest : public testing::Test {
protected:
    void SetUp() override {
        Host::sent.clear();
        callbacks_.CallbackSendMessageForPort = &Host::Send;
        callbacks_.CallbackGetSystemTime = &Host::Now;
        ASSERT_TRUE(database_.AddDevice(kDevice));
        // The order matters: the database needs its device, and the network layer is set up before
        // the data link layer that is given a pointer to it.
        ASSERT_TRUE(networkLayer_.InitializeServices(&callbacks_, &database_));
        ASSERT_TRUE(layer_.InitializeServices(&callbacks_, &database_, &networkLayer_, &services_));
        // Priority and acknowledgement are set for the to-fault transition, the one the record
        // below makes by going from normal to fault.
        notificationClass_.SetPriority(BACnetStackNotificationClass::kToFault, 100);
        notificationClass_.SetAckRequired(BACnetStackNotificationClass::kToFault, true);
        record_.Set(BACnetObjectType::kAnalogInput, 1, static_cast<std::time_t>(kNow), 5,
                    BACnetEventType::kChangeOfReliability, BACnetNotifyType::kAlarm, BACnetEventState::kFault, "", 0,
                    0);
        record_.SetFromState(BACnetEventState::kNormal);
    }

    BACnetDBDevice* Device() { return database_.GetMainDevice(); }

    // Device `instance` as a recipient, bound at MAC `mac` on BACnet/IP.
    BACnetDestination Bound(std::uint32_t instance, std::uint8_t mac, bool confirmed) {
        DABTable& bindings = Device()->GetAddressBindingTable();
        EXPECT_TRUE(bindings.Acquire(instance));
        const std::uint8_t address[6] = {10, 0, 0, mac, 0xBA, 0xC0};
        bindings.BindFromIAm(instance, 0, address, sizeof address, BACnetStackNetworkType::kIPv4, address,
                             sizeof address, kNow, 0);
        // The destination names just the device instance. Its address is in the binding table,
        // where the sender has to find it.
        return Unbound(instance, confirmed);
    }
    static BACnetDestination Unbound(std::uint32_t instance, bool confirmed) {
        BACnetDestination destination;
        BACnetRecipient recipient;
        recipient.SetDevice(BACnetPrimitiveObjectIdentifier(BACnetObjectType::kDevice, instance));
        destination.SetRecipient(recipient);
        // Using the instance as the process identifier lets a test see from the octets which
        // recipient a message was for: 09 0A is recipient 10.
        destination.SetProcessIdentifier(instance);
        destination.SetIssueConfirmedNotifications(confirmed);
        return destination;
    }

    void Send() {
        BACnetStackMessageGenerator::SendEventNotification(&callbacks_, Device(), &layer_, &notificationClass_,
                                                           &record_, false);
    }

    BACnetStackCallbackTable callbacks_;
    BACnetDatabase database_{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    BACnetNetworkLayer networkLayer_;
    const BACnetApplicationServicesBinding services_{};
    BACnetDataLinkLayer layer_;
    BACnetStackNotificationClass notificationClass_;
    BACnetStackEventNotificationParameters record_;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(EventNotificationSendingTest, OnlyRecipientsActiveNowForTheTransitionAreSent) {
    BACnetDestinationList& recipients = notificationClass_.GetRecipientList();
    ASSERT_TRUE(recipients.Add(Bound(10, 10, true)));
    BACnetDestination noDay = Bound(11, 11, false);
    // With no valid day, this recipient is inactive whatever the clock says.
    noDay.SetValidDays({false, false, false, false, false, false, false});
    ASSERT_TRUE(recipients.Add(noDay));
    BACnetDestination noFault = Bound(12, 12, false);
    // The flags are to-offnormal, to-fault and to-normal, so false in the middle excludes this
    // event alone.
    noFault.SetTransitions(true, false, true);
    ASSERT_TRUE(recipients.Add(noFault));
    ASSERT_TRUE(recipients.Add(Bound(13, 13, false)));
    ASSERT_TRUE(recipients.Add(Unbound(14, false)));

    StackLogCapture log;
    Send();
    EXPECT_TRUE(log.Contains("recipient device instance=[14] not yet resolved in DAB - skipping"));
    // Recipients 10 and 13 remain, in list order. This must be an ASSERT, because the lines below
    // index both entries.
    ASSERT_EQ(Host::sent.size(), 2u);
    // Priority 100 is a critical-equipment message; the confirmed one expects
    // a reply and carries process 10 and ack required.
    EXPECT_TRUE(Contains(Host::sent[0], "01 06 00 05")) << Host::sent[0];
    // Service 2, process 10, device 1, Analog Input 1. The invoke ID sits between this run of
    // octets and the one checked above, so its value is left open.
    EXPECT_TRUE(Contains(Host::sent[0], "02 09 0A 1C 02 00 00 01 2C 00 00 00 01")) << Host::sent[0];
    // Priority 100, event type 19, notify type alarm, ack required, from normal (0) to fault (1).
    EXPECT_TRUE(Contains(Host::sent[0], "59 64 69 13 89 00 99 01 A9 00 B9 01")) << Host::sent[0];
    // Control octet 02 keeps the priority but expects no reply; 10 03 is the unconfirmed service
    // and 0D is process 13.
    EXPECT_TRUE(Contains(Host::sent[1], "01 02 10 03 09 0D")) << Host::sent[1];
}

TEST_F(EventNotificationSendingTest, AFailedRecipientDoesNotStopTheOthers) {
    // The first recipient is bound on a network type no packet exists for.
    DABTable& bindings = Device()->GetAddressBindingTable();
    ASSERT_TRUE(bindings.Acquire(20));
    const std::uint8_t address[6] = {10, 0, 0, 20, 0xBA, 0xC0};
    // Bound by hand with network type 7, because the Bound() helper would use IPv4. The recipient
    // is then added with Unbound(), which makes no binding of its own.
    bindings.BindFromIAm(20, 0, address, sizeof address, 7, address, sizeof address, kNow, 0);
    ASSERT_TRUE(notificationClass_.GetRecipientList().Add(Unbound(20, false)));
    // Added second, so it is reached only if sending carries on after the first recipient fails.
    ASSERT_TRUE(notificationClass_.GetRecipientList().Add(Bound(10, 10, false)));

    StackLogCapture log;
    Send();
    EXPECT_TRUE(log.Contains("Recipient 0 (process 20) was not sent the notification")) << log.Text();
    ASSERT_EQ(Host::sent.size(), 1u);
    EXPECT_TRUE(Contains(Host::sent[0], "10 03 09 0A")) << Host::sent[0];
}

TEST_F(EventNotificationSendingTest, ListenersAreOfferedWhatTheDeviceSendsAndWhatItSendsItself) {
    RecordingListener* forwarder = new RecordingListener();
    const std::uint32_t forwarderId = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNotificationForwarder, 3);
    ASSERT_TRUE(Device()->AddObject(forwarderId));
    ASSERT_TRUE(Device()->SetObjectStateAndTakeControl(forwarderId, forwarder));
    Device()->RegisterEventNotificationListener(forwarder);
    // The device is its own recipient and has no binding, so this one must be handled locally and
    // not skipped as unresolved.
    ASSERT_TRUE(notificationClass_.GetRecipientList().Add(Unbound(kDevice, false)));

    StackLogCapture log;
    Send();
    ASSERT_EQ(forwarder->offers.size(), 2u);
    // The first offer is the event as the device sends it, with process 0 because it is not
    // addressed to one recipient. The second is the copy addressed to the device itself: it counts
    // as received and carries that recipient's process 1, but has no network source.
    EXPECT_FALSE(forwarder->offers[0].received);
    EXPECT_EQ(forwarder->offers[0].processIdentifier, 0u);
    EXPECT_TRUE(forwarder->offers[1].received);
    EXPECT_EQ(forwarder->offers[1].processIdentifier, kDevice);
    EXPECT_FALSE(forwarder->offers[1].fromNetwork);
}

}  // namespace
}  // namespace ZyrBACnetStack
