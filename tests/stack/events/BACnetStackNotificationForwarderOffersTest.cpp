/*
 * Builds a complete device in memory and checks which event notifications its Notification
 * Forwarder passes on, to whom and when. An offer runs the filters and only queues deliveries; a
 * pass of the device loop turns them into packets, which a static host records as hex text.
 * Recipients are reached through the device's address binding table, so the helpers that create
 * them bind them as well. Tests hand the time to the loop themselves, so subscriptions lasting
 * minutes run out without waiting.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/datatypes/BACnetDestination.h"
#include "stack/datatypes/BACnetEventNotificationSubscription.h"
#include "stack/datatypes/BACnetPortPermission.h"
#include "stack/datatypes/BACnetProcessIdSelection.h"
#include "stack/datatypes/BACnetRecipient.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/db/DABTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetEventNotificationOffers.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/events/BACnetStackNotificationForwarder.h"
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
#include <utility>
#include <vector>

// A Notification Forwarder of the device taking the notifications offered to
// it and delivering them from the device loop.
namespace ZyrBACnetStack {
namespace {

using ZyrTest::Hex;
using Property = BACnetPropertyIdentifier;

// Differs from the originator, so a packet shows who raised its event: the device identifier ends
// in 01 for this device and in 63, which is 99, for the originator.
constexpr std::uint32_t kDevice = 1;
// The device that raised the forwarded notifications.
constexpr std::uint32_t kOriginator = 99;
// Thursday 1970-01-01 00:16:40 UTC.
constexpr std::uint64_t kNow = 1000;
// The network type no packet exists for.
constexpr std::uint8_t kNoPacketNetworkType = 7;
// Object type and instance 1 packed into the single number by which the device knows its objects.
const std::uint32_t kForwarder = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNotificationForwarder, 1);

// The callback table takes plain functions that carry no object with them, so what they record has
// to be static.
struct Host {
    static inline std::vector<std::string> sent;
    static inline std::vector<std::pair<std::uint32_t, std::uint32_t>> subscriptionsChanged;
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                              std::uint32_t, bool) {
        sent.push_back(Hex(message, length));
        // Returning the full length tells the stack that the whole message was sent.
        return length;
    }
    static std::uint64_t Now() { return kNow; }
    static void SubscriptionsChanged(std::uint32_t device, std::uint32_t instance) {
        subscriptionsChanged.emplace_back(device, instance);
    }
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class NotificationForwarderOffersTest : public testing::Test {
protected:
    void SetUp() override {
        // Static records outlive a fixture, so they are emptied here or a test would count the
        // packets of the one before.
        Host::sent.clear();
        Host::subscriptionsChanged.clear();
        callbacks_.CallbackSendMessageForPort = &Host::Send;
        callbacks_.CallbackGetSystemTime = &Host::Now;
        callbacks_.CallbackNotificationForwarderSubscribedRecipientsChanged = &Host::SubscriptionsChanged;
        // The order matters: the network layer is given the database, and the data link layer is
        // given both. A failed ASSERT in SetUp keeps the test body from running on a half-built
        // device.
        ASSERT_TRUE(database_.AddDevice(kDevice));
        ASSERT_TRUE(networkLayer_.InitializeServices(&callbacks_, &database_));
        ASSERT_TRUE(layer_.InitializeServices(&callbacks_, &database_, &networkLayer_, &services_));
        // The object has to be in the device before a forwarder state can be attached to it.
        ASSERT_TRUE(Device()->AddObject(kForwarder));
        NewForwarder();
        record_.Set(BACnetObjectType::kAnalogInput, 1, static_cast<std::time_t>(kNow), 5,
                    BACnetEventType::kChangeOfReliability, BACnetNotifyType::kAlarm, BACnetEventState::kFault, "", 0,
                    0);
        // Together with the fault state above this makes a To_Fault transition, on which the
        // transition filter of a recipient decides.
        record_.SetFromState(BACnetEventState::kNormal);
        peer_.SetNetworkType(BACnetStackNetworkType::kIPv4);
    }

    BACnetDBDevice* Device() { return database_.GetMainDevice(); }
    // A fresh forwarder state for the object, which the device registers.
    void NewForwarder() {
        // The device takes over the new state, so forwarder_ only points to it and must not be
        // deleted. Calling this again replaces the state, after which the old pointer is no longer
        // to be used.
        forwarder_ = new BACnetStackNotificationForwarder();
        ASSERT_TRUE(Device()->SetObjectStateAndTakeControl(kForwarder, forwarder_));
    }

    // Device `instance` as a recipient, bound on `networkType` at MAC `mac`.
    BACnetDestination Bound(std::uint32_t instance, bool confirmed,
                            std::uint8_t networkType = BACnetStackNetworkType::kIPv4) {
        Bind(instance, networkType);
        BACnetDestination destination;
        destination.SetRecipient(Recipient(instance));
        // The process identifier equals the instance, so a packet for device 10 can be recognised
        // by 09 0A.
        destination.SetProcessIdentifier(instance);
        destination.SetIssueConfirmedNotifications(confirmed);
        return destination;
    }
    void Bind(std::uint32_t instance, std::uint8_t networkType) {
        DABTable& bindings = Device()->GetAddressBindingTable();
        bindings.Acquire(instance);
        // Six octets: four for the host and two for the port, BA C0, which is the standard
        // BACnet/IP port 47808. The low octet of the instance keeps the addresses apart; instances
        // that differ by 256 would share one.
        const std::uint8_t address[6] = {10, 0, 0, static_cast<std::uint8_t>(instance), 0xBA, 0xC0};
        // The binding is entered as if the device had announced itself with an I-Am. Calling Bind
        // again with another network type replaces the earlier binding, which the retry test
        // relies on.
        bindings.BindFromIAm(instance, 0, address, sizeof address, networkType, address, sizeof address, kNow, 0);
    }
    static BACnetRecipient Recipient(std::uint32_t instance) {
        BACnetRecipient recipient;
        recipient.SetDevice(BACnetPrimitiveObjectIdentifier(BACnetObjectType::kDevice, instance));
        return recipient;
    }
    BACnetEventNotificationSubscription Subscriber(std::uint32_t instance, std::uint32_t process, bool confirmed,
                                                   std::uint32_t timeRemaining) {
        Bind(instance, BACnetStackNetworkType::kIPv4);
        BACnetEventNotificationSubscription subscription;
        // The setters report whether they took the value. EXPECT is used because a function that
        // returns a value cannot use ASSERT.
        EXPECT_TRUE(subscription.SetRecipient(Recipient(instance)));
        EXPECT_TRUE(subscription.SetProcessIdentifier(process));
        EXPECT_TRUE(subscription.SetIssueConfirmedNotifications(confirmed));
        // The time is in minutes: the value 2 used in the loop test ends after 120 seconds.
        EXPECT_TRUE(subscription.SetTimeRemaining(timeRemaining));
        return subscription;
    }
    // Writes a list (or a single value) of `values` to the forwarder.
    template <class... Values>
    void Write(std::uint32_t property, const Values&... values) {
        // The container owns clones, so the arguments stay with the caller. They are inserted from
        // left to right, which sets the order of the recipients; a single argument leaves one
        // object, which is how single-valued properties are written.
        BACnetAbstractSyntaxType written;
        (written.InsertObjectAndTakeOwnership(values.Clone()), ...);
        BACnetStackErrorContainer error;
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(forwarder_->SetProperty(property, false, 0, &error, &written));
    }

    // The device is offered the notification of process `process`, from
    // `source` (null: addressed to the device itself).
    void Offer(bool received, std::uint32_t process, const BACnetNetworkParameters* source) {
        BACnetEventNotificationRequest notification;
        // The priority 100 and the ack-required flag are fixed here, and the forwarded packets are
        // searched for both.
        ASSERT_TRUE(notification.SetEventNotificationRequest(process, kOriginator, 100, true, &record_));
        BACnetEventNotificationOffers::Offer(*Device(), received, &notification, source, &callbacks_, kNow);
    }
    // One device loop pass at `now`.
    void Pass(std::uint64_t now) { Device()->Loop(now, &callbacks_, nullptr, &layer_); }

    // Members are destroyed in reverse order, so the data link layer goes before the network
    // layer, the database and the callbacks it was given pointers to.
    BACnetStackCallbackTable callbacks_;
    BACnetDatabase database_{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    BACnetNetworkLayer networkLayer_;
    const BACnetApplicationServicesBinding services_{};
    BACnetDataLinkLayer layer_;
    BACnetStackNotificationForwarder* forwarder_ = nullptr;
    BACnetStackEventNotificationParameters record_;
    BACnetNetworkParameters peer_;
};

// Four listed recipients and one subscriber are offered one To_Fault notification. Three of the
// recipients each fail a different condition, so only device 10 and subscriber 20 remain.
TEST_F(NotificationForwarderOffersTest, ForwardsToTheRecipientsActiveNowAndToEverySubscriber) {
    BACnetDestination noDay = Bound(11, false);
    // No weekday is valid, so this recipient is never active, whatever the time.
    noDay.SetValidDays({false, false, false, false, false, false, false});
    BACnetDestination lateWindow = Bound(12, false);
    BACnetPrimitiveTIME eight;
    BACnetPrimitiveTIME nine;
    eight.SetValue(8, 0, 0, 0);
    nine.SetValue(9, 0, 0, 0);
    // The window runs from 8:00 to 9:00, while the test clock stands at 00:16:40.
    lateWindow.SetWindow(eight, nine);
    BACnetDestination noFault = Bound(13, false);
    // The flags are off-normal, fault and normal. Only fault is switched off, and that is the
    // transition being offered.
    noFault.SetTransitions(true, false, true);
    Write(Property::kRecipientList, Bound(10, false), noDay, lateWindow, noFault);
    Write(Property::kSubscribedRecipients, Subscriber(20, 5, true, 10));

    Offer(true, 3, &peer_);
    EXPECT_EQ(forwarder_->GetPendingDeliveryCount(), 2u);
    // The offer queues and sends nothing itself, so packets can appear only after the pass below.
    EXPECT_TRUE(Host::sent.empty());
    Pass(kNow);
    // ASSERT, because the checks below index both entries. In the first packet, 10 03 is an
    // unconfirmed event notification, 09 0A the process 10, 1C device 99 and 2C analog input 1.
    ASSERT_EQ(Host::sent.size(), 2u);
    // Unconfirmed to device 10 as its process, confirmed to the subscriber
    // as process 5; both from the device that raised the event, with its
    // priority and ack required.
    EXPECT_TRUE(Contains(Host::sent[0], "10 03 09 0A 1C 02 00 00 63 2C 00 00 00 01")) << Host::sent[0];
    // Context tag 5 holds the priority: 64 hex is the 100 given to the offer.
    EXPECT_TRUE(Contains(Host::sent[0], "59 64")) << Host::sent[0];
    // 02 is the confirmed event notification service. The search starts there because the header
    // before it also carries an invoke id, which the test does not fix.
    EXPECT_TRUE(Contains(Host::sent[1], " 02 09 05 1C 02 00 00 63 2C 00 00 00 01")) << Host::sent[1];
    // Context tag 9 with the value 1: an acknowledgement is required.
    EXPECT_TRUE(Contains(Host::sent[1], "99 01")) << Host::sent[1];
    // The confirmed delivery leaves the queue once it is sent, although no acknowledgement has
    // come in.
    EXPECT_EQ(forwarder_->GetPendingDeliveryCount(), 0u);
}

TEST_F(NotificationForwarderOffersTest, WhatTheFiltersLetThrough) {
    const auto processFilter = [](const std::string& octets) {
        BACnetProcessIdSelection selection;
        const ZyrTest::Octets encoded = ZyrTest::FromHex(octets);
        BACnetStackErrorContainer error;
        // Decode returns the number of octets used, so 0 would mean that the filter text was not
        // understood.
        EXPECT_NE(selection.Decode(encoded.data(), static_cast<std::uint16_t>(encoded.size()), &error), 0);
        return selection;
    };
    const auto port = [](std::uint8_t id, bool enabled) {
        BACnetPortPermission permission;
        permission.SetPortId(id);
        permission.SetEnabled(enabled);
        return permission;
    };
    // The first two kinds have no network source and differ only in whether the device counts as
    // receiver. The last two differ only in the port they came in on.
    enum class From { kSentByTheDevice, kAddressedToItself, kNetworkPort1, kNetworkPort2 };
    // Most rows change one condition against a notification that is forwarded, so a failing row
    // points at its filter. In processFilter, null leaves the property unwritten, 00 is the Null
    // that stands for any process, and 21 03 is process 3.
    const struct {
        const char* what;
        From from;
        std::uint32_t process;
        const char* processFilter;
        bool localOnly;
        bool port2Disabled;
        bool forwarded;
    } cases[] = {
        {"what the device only sends", From::kSentByTheDevice, 3, nullptr, false, false, false},
        {"received from the network", From::kNetworkPort1, 3, nullptr, false, false, true},
        {"addressed to the device itself", From::kAddressedToItself, 3, nullptr, false, false, true},
        {"any process", From::kNetworkPort1, 4, "00", false, false, true},
        {"another process than the filter's", From::kNetworkPort1, 4, "21 03", false, false, false},
        {"the filter's process", From::kNetworkPort1, 3, "21 03", false, false, true},
        {"local forwarding only, from the network", From::kNetworkPort1, 3, nullptr, true, false, false},
        {"local forwarding only, from the device", From::kAddressedToItself, 3, nullptr, true, false, true},
        {"a port disabled by the filter", From::kNetworkPort2, 3, nullptr, false, true, false},
        {"a port the filter leaves enabled", From::kNetworkPort1, 3, nullptr, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new state per row, so that neither filters nor queued deliveries carry over and the
        // count is 0 or 1.
        NewForwarder();
        Write(Property::kRecipientList, Bound(10, false));
        if (c.processFilter != nullptr) {
            Write(Property::kProcessIdentifierFilter, processFilter(c.processFilter));
        }
        Write(Property::kLocalForwardingOnly, BACnetPrimitiveBOOL(c.localOnly));
        if (c.port2Disabled) {
            // Port 1 is listed as enabled next to the disabled port 2, so the last two rows show
            // that the filter goes by port and does not block the network altogether.
            forwarder_->SetPortFilter({port(1, true), port(2, false)});
        }
        // A copy, so that the port id set for a row does not stay in peer_.
        BACnetNetworkParameters source = peer_;
        source.SetRouterPortId(c.from == From::kNetworkPort2 ? 2 : 1);
        const bool fromNetwork = c.from == From::kNetworkPort1 || c.from == From::kNetworkPort2;
        // A null source means that the notification did not come from the network. This is what
        // lets it pass when only local forwarding is allowed, provided the device received it.
        Offer(c.from != From::kSentByTheDevice, c.process, fromNetwork ? &source : nullptr);
        EXPECT_EQ(forwarder_->GetPendingDeliveryCount(), c.forwarded ? 1u : 0u);
    }

    // The forwarder's own device is never forwarded to.
    NewForwarder();
    // The device is bound like any other recipient, so a missing address cannot be the reason that
    // nothing is queued.
    Write(Property::kRecipientList, Bound(kDevice, false));
    Offer(true, 3, &peer_);
    EXPECT_EQ(forwarder_->GetPendingDeliveryCount(), 0u);
}

// A Notification Class naming the device itself hands the notification to
// the forwarder once, although the forwarder is offered it twice.
TEST_F(NotificationForwarderOffersTest, ForwardsTheDevicesOwnNotificationsOnce) {
    // The forwarder's recipient has process 10 and the entry in the Notification Class process 3,
    // so the packet shows which of the two was used.
    Write(Property::kRecipientList, Bound(10, false));
    BACnetStackNotificationClass notificationClass;
    BACnetDestination itself;
    itself.SetRecipient(Recipient(kDevice));
    itself.SetProcessIdentifier(3);
    ASSERT_TRUE(notificationClass.GetRecipientList().Add(itself));
    {
        ZyrTest::StackLogCapture log;
        // The device raises the event itself here, instead of the test calling Offer. What it
        // merely sends is not forwarded, and what it addresses to itself is, which leaves one
        // delivery.
        BACnetStackMessageGenerator::SendEventNotification(&callbacks_, Device(), &layer_, &notificationClass, &record_,
                                                           false);
    }
    EXPECT_EQ(forwarder_->GetPendingDeliveryCount(), 1u);
    Pass(kNow);
    ASSERT_EQ(Host::sent.size(), 1u);
    // 02 00 00 01 names this device as the one that raised the event, and 09 0A is the process of
    // the forwarder's recipient, not the 3 of the Notification Class.
    EXPECT_TRUE(Contains(Host::sent[0], "10 03 09 0A 1C 02 00 00 01 2C 00 00 00 01")) << Host::sent[0];
}

// The forwarder follows new identifiers of its object and of its device,
// and so still never forwards to its own device.
TEST_F(NotificationForwarderOffersTest, KnowsItsObjectAndDeviceUnderNewIdentifiers) {
    EXPECT_EQ(forwarder_->GetObjectInstance(), 1u);
    EXPECT_EQ(forwarder_->GetLocalDeviceInstance(), kDevice);
    const std::uint32_t renamed = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNotificationForwarder, 7);
    // Only the identifier changes; forwarder_ keeps pointing to the same state, which has to learn
    // the new instance.
    ASSERT_TRUE(Device()->UpdateObjectIdentifier(kForwarder, renamed));
    ASSERT_TRUE(
        Device()->UpdateObjectIdentifier(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kDevice, kDevice),
                                         BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kDevice, 2)));
    EXPECT_EQ(forwarder_->GetObjectInstance(), 7u);
    EXPECT_EQ(forwarder_->GetLocalDeviceInstance(), 2u);
    // After the change, 2 is the device's own instance and 1 belongs to some other device. One
    // delivery is expected, for device 1; a forwarder that missed the new number would still
    // exclude 1 and queue 2.
    Write(Property::kRecipientList, Bound(2, false), Bound(kDevice, false));
    Offer(true, 3, &peer_);
    EXPECT_EQ(forwarder_->GetPendingDeliveryCount(), 1u);
}

TEST_F(NotificationForwarderOffersTest, TheLoopRetriesDeliveriesAndEndsSubscriptions) {
    // Device 10 is bound where no packet can be made: the delivery waits.
    Write(Property::kRecipientList, Bound(10, false, kNoPacketNetworkType));
    // The subscriber is bound normally, so the stuck delivery to device 10 can be seen not to hold
    // up this one.
    Write(Property::kSubscribedRecipients, Subscriber(20, 5, false, 2));
    Offer(true, 3, &peer_);
    ASSERT_EQ(forwarder_->GetPendingDeliveryCount(), 2u);
    {
        ZyrTest::StackLogCapture log;
        Pass(kNow);
        // Only the subscriber was sent to. The delivery for device 10 stays queued and does not
        // count as sent.
        EXPECT_EQ(Host::sent.size(), 1u);
        EXPECT_EQ(forwarder_->GetPendingDeliveryCount(), 1u);
        // Another pass while the recipient is still out of reach neither drops the delivery nor
        // adds a second one.
        Pass(kNow + 1);
        EXPECT_EQ(forwarder_->GetPendingDeliveryCount(), 1u);
    }
    // Once the recipient is reachable the next pass delivers it.
    Bind(10, BACnetStackNetworkType::kIPv4);
    Pass(kNow + 2);
    // Two packets in total: the subscriber was not sent its notification again by the later
    // passes.
    ASSERT_EQ(Host::sent.size(), 2u);
    EXPECT_TRUE(Contains(Host::sent[1], "10 03 09 0A 1C 02 00 00 63")) << Host::sent[1];
    EXPECT_EQ(forwarder_->GetPendingDeliveryCount(), 0u);

    // Two minutes left from the first pass: kept at 119 s, ended at 120 s,
    // and the host is told.
    Pass(kNow + 119);
    EXPECT_EQ(forwarder_->GetSubscribedRecipients().size(), 1u);
    EXPECT_TRUE(Host::subscriptionsChanged.empty());
    Pass(kNow + 120);
    EXPECT_TRUE(forwarder_->GetSubscribedRecipients().empty());
    // The host is told once, with the device instance and the instance of the forwarder object,
    // both 1 here. It gets no list and has to read the current subscribers itself.
    EXPECT_EQ(Host::subscriptionsChanged, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{kDevice, 1}}));
}

}  // namespace
}  // namespace ZyrBACnetStack
