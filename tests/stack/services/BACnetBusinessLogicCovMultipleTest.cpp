/*
 * Follows COV-multiple notifications from a change to the frame on the wire. Tests put references
 * into the device's subscription store, then either report a new host value or move the clock and
 * tick the stack, and compare the frames that come out. Time passes only when a test sets the
 * host's clock, and taking the frames empties the list, so each step sees just what it caused. A
 * final test skips the store and hands its own queue to the message generator, to see which
 * changes remain after a send and after a refusal.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/db/BACnetStackActiveCOVMultipleSubscriptions.h"
#include "stack/db/BACnetStackCOVNotificationQueue.h"
#include "stack/db/BACnetStackCOVQueuedNotification.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/services/BACnetStackMessageGenerator.h"
#include "stack/services/BACnetTimeSynchronizationProcessor.h"
#include "tests/stack/support/ServiceBits.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// COV-multiple subscriptions of the device notified after a host-reported
// change and from the tick, through the subscriber's BACnet/IP data link.
namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;
using Strings = std::vector<std::string>;

constexpr std::uint32_t kDevice = 1;
constexpr std::uint32_t kPort = 3;
const std::uint32_t kInput1 = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, 1);
const std::uint32_t kInput2 = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, 2);
const std::uint32_t kInput3 = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, 3);

// The host: a clock, Present_Value and Status_Flags of Analog Inputs 1 to 3,
// and the frames sent (NPDU and APDU behind the BVLL).
struct Host {
    static inline std::uint64_t now = 1000;
    // Four slots let instances 1 to 3 index the array directly; slot 0 is not used by the tests.
    static inline std::array<float, 4> presentValue{};
    // In the order of BACnet status flags: in-alarm, fault, overridden, out-of-service. The inputs
    // share one set, since the callbacks ignore the instance.
    static inline std::array<bool, 4> statusFlags{};
    // Counts each call for a REAL, answered or not, so that a test can show that an object was not
    // read at all.
    static inline int reads = 0;
    static inline Strings sent;
    static inline bool refusing = false;  // every send fails

    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                              std::uint32_t, bool) {
        // A length of 0 tells the stack that nothing was sent. The frame is not stored, so a
        // refused send looks to the test like no send.
        if (refusing) {
            return 0;
        }
        constexpr std::uint16_t kBvll = 4;
        // The BVLL is cut off so that the expected strings begin at the NPDU. A frame no longer
        // than the BVLL is stored as an empty string, which keeps the length from going below
        // zero.
        sent.push_back(length > kBvll ? ZyrTest::Hex(message + kBvll, length - kBvll) : std::string());
        return length;
    }
    static std::uint64_t Now() { return now; }
    static bool GetReal(std::uint32_t, std::uint16_t, std::uint32_t instance, std::uint32_t property, float* value,
                        bool, std::uint32_t, std::uint32_t*) {
        ++reads;
        if (property != Property::kPresentValue || instance >= presentValue.size()) {
            return false;
        }
        *value = presentValue[instance];
        return true;
    }
    static bool GetBool(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t property, bool* value, bool,
                        std::uint32_t, std::uint32_t*) {
        // Out_Of_Service is read from the fourth status flag, so the two properties cannot
        // contradict each other.
        if (property != Property::kOutOfService) {
            return false;
        }
        *value = statusFlags[3];
        return true;
    }
    static bool GetBitString(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t property, bool* bits,
                             std::uint32_t* bitCount, std::uint32_t capacity, bool, std::uint32_t, std::uint32_t*) {
        // The stack's buffer must hold all four flags before any is copied into it.
        if (property != Property::kStatusFlags || capacity < statusFlags.size()) {
            return false;
        }
        std::copy(statusFlags.begin(), statusFlags.end(), bits);
        *bitCount = static_cast<std::uint32_t>(statusFlags.size());
        return true;
    }
    static Strings Take() { return std::exchange(sent, {}); }
    // A clock that a set moves by `step` seconds.
    static inline std::int64_t step = 0;
    // Ignores the date and time it is given and moves the clock by `step`, so a test knows the
    // shift exactly.
    static bool SetClock(std::uint32_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                         std::uint8_t, std::uint8_t, std::uint8_t) {
        // The sum is formed in signed numbers because `step` can be negative: 10000 - 3600 gives
        // 6400.
        now = static_cast<std::uint64_t>(static_cast<std::int64_t>(now) + step);
        return true;
    }
};

// Process `process`'s reference to `property` of Analog Input `instance`.
struct Reference {
    // The defaults describe one plain reference, and a test names only what differs. Designated
    // initializers must keep the order of these members.
    std::uint32_t process = 18;
    bool confirmed = false;
    // A point in time on the host's clock, not a duration: with the clock at 1000, 1060 leaves 60
    // s. Zero means the subscription does not end.
    std::uint64_t expiry = 1060;
    // Seconds that a change may wait before it is sent. With 0 it goes during the update that
    // reported it.
    std::uint32_t delay = 0;
    std::uint32_t instance = 1;
    std::uint32_t property = Property::kPresentValue;
    bool hasIncrement = false;
    float increment = 0.0F;
    bool timestamped = false;
};

class COVMultipleUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        // The host's state is static, so what an earlier test left behind is cleared before the
        // stack can read it.
        Host::now = 1000;
        Host::presentValue = {0.0F, 20.0F, 30.0F, 40.0F};
        Host::statusFlags = {};
        Host::reads = 0;
        Host::sent.clear();
        Host::refusing = false;
        BACnetStackCallbackTable* callbacks = stack_.GetCallbacks();
        callbacks->CallbackSendMessageForPort = &Host::Send;
        callbacks->CallbackGetSystemTime = &Host::Now;
        callbacks->CallbackGetPropertyReal = &Host::GetReal;
        callbacks->CallbackGetPropertyBitString = &Host::GetBitString;
        callbacks->CallbackGetPropertyBool = &Host::GetBool;
        ASSERT_TRUE(stack_.AddDevice(kDevice));
        BACnetDatabase* database = stack_.GetDatabase();
        ASSERT_TRUE(database->SetServiceEnabled(kDevice, ZyrTest::ServiceBit::kSubscribeCovPropertyMultiple, true));
        for (const std::uint32_t input : {kInput1, kInput2, kInput3}) {
            ASSERT_TRUE(database->AddObject(kDevice, input));
            ASSERT_TRUE(Device()->SetPropertySubscribable(input, Property::kPresentValue, true));
        }
        const std::uint8_t local[6] = {10, 0, 0, 1, 0xBA, 0xC0};
        // Claims the data link of port 3. The subscriber below names the same port, and its
        // notifications leave through this link.
        ASSERT_NE(stack_.GetDataLinkLayer()->ClaimIpv4DataLinkForNetworkPort(kDevice, kPort, local, sizeof local),
                  nullptr);
        const std::uint8_t peer[6] = {10, 0, 0, 5, 0xBA, 0xC0};
        subscriber_.SetConnectionString(peer, sizeof peer);
        subscriber_.SetNetworkType(BACnetStackNetworkType::kIPv4);
        subscriber_.SetNetworkPortInstance(kPort);
        subscriber_.SetBvlcFunction(BACnetNetworkParameters::kOriginalUnicastNpdu);
    }

    BACnetDBDevice* Device() { return stack_.GetDatabase()->GetDevice(kDevice); }
    BACnetStackActiveCOVMultipleSubscriptions& Store() { return Device()->GetActiveCOVMultipleSubscriptions(); }
    // Returns nothing because ASSERT_TRUE needs a void function. References of the same process
    // share one subscription context, since the subscriber's address is the same for all.
    void Subscribe(const Reference& r) {
        ASSERT_TRUE(Store().AddOrUpdateSubscription(r.process, subscriber_, r.confirmed, r.expiry, r.delay,
                                                    BACnetObjectType::kAnalogInput, r.instance, r.property, false, 0,
                                                    r.hasIncrement, r.increment, r.timestamped));
    }
    // The host reports a new Present_Value of Analog Input `instance`.
    Strings Change(std::uint32_t instance, float value) {
        // The new value has to be in place before the report, because the stack reads it back from
        // the host during UpdateValue.
        Host::presentValue[instance] = value;
        // EXPECT and not ASSERT, since a function that returns a value cannot use a fatal
        // assertion.
        EXPECT_TRUE(stack_.UpdateValue(kDevice,
                                       BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, instance),
                                       Property::kPresentValue));
        return Host::Take();
    }
    // Sets the clock first, so deadlines and lifetimes are judged at `now`, and returns only the
    // frames not taken before.
    Strings Tick(std::uint64_t now) {
        Host::now = now;
        stack_.Tick();
        return Host::Take();
    }

    BACnetInterface stack_;
    BACnetNetworkParameters subscriber_;
};

// An UnconfirmedCOVNotificationMultiple of process 18 from device 1 with 60 s
// left.
const std::string kUnconfirmed = "01 00 10 0B 09 12 1C 02 00 00 01 29 3C 4E ";
// Present_Value of Analog Input 1 and 2 as a notification's entry.
std::string PresentValueOf(const std::string& input, const std::string& real) {
    // `input` is the last octet of the object identifier and `real` the four octets of the value,
    // both as hex. The trailing space lets a further entry or the closing 4F be appended.
    return "0C 00 00 00 " + input + " 1E 09 55 2E 44 " + real + " 2F 1F ";
}

TEST_F(COVMultipleUpdateTest, AChangeNotifiesTheSubscriberWithTheValuesThatChanged) {
    // Process 18 watches inputs 1 and 2, with an increment on the first only. Process 19 watches
    // input 1 with no increment, so the two can answer the same change differently.
    Subscribe({.hasIncrement = true, .increment = 0.5F});
    Subscribe({.instance = 2});
    Subscribe({.process = 19, .confirmed = true, .expiry = 0});

    // Without a reported value the first test is a change; each subscriber
    // hears only of its references that changed.
    const Strings first = Change(1, 20.0F);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], kUnconfirmed + PresentValueOf("01", "41 A0 00 00") + "4F");
    // Process 19 confirmed, never ending: time remaining 0.
    EXPECT_TRUE(first[1].starts_with("01 04 00 05 ")) << first[1];
    EXPECT_TRUE(first[1].ends_with(" 1F 09 13 1C 02 00 00 01 29 00 4E " + PresentValueOf("01", "41 A0 00 00") + "4F"))
        << first[1];

    // Process 18's increment of 0.5 holds back 20.3; 20.6 is reported, as
    // every change is to process 19.
    EXPECT_EQ(Change(1, 20.3F).size(), 1u);
    // The increment counts from the last value reported, not the last one seen: 20.6 is 0.6 from
    // the reported 20.0 and passes 0.5, though it is only 0.3 from 20.3.
    const Strings moved = Change(1, 20.6F);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0], kUnconfirmed + PresentValueOf("01", "41 A4 CC CD") + "4F");
    // Process 19 has no increment, but the same value again is no change for it either.
    EXPECT_TRUE(Change(1, 20.6F).empty());
    EXPECT_EQ(Change(2, 31.0F), Strings{kUnconfirmed + PresentValueOf("02", "41 F8 00 00") + "4F"});

    // An object no subscriber watches is not read.
    Host::reads = 0;
    EXPECT_TRUE(Change(3, 41.0F).empty());
    // The counter was cleared just before, so a single read for input 3 would show here.
    EXPECT_EQ(Host::reads, 0);
}

TEST_F(COVMultipleUpdateTest, AChangeThatMovesStatusFlagsTestsTheStatusFlagsReferences) {
    Subscribe({.property = Property::kStatusFlags});
    const Strings first = Change(1, 21.0F);
    // A changed Present_Value does not test a Status_Flags reference, so even the first report
    // sends nothing.
    EXPECT_TRUE(first.empty());
    Host::statusFlags = {false, false, false, true};
    // Out_Of_Service is not subscribed itself. Its change makes the stack test the Status_Flags
    // reference, and that is what the notification carries.
    ASSERT_TRUE(stack_.UpdateValue(kDevice, kInput1, Property::kOutOfService));
    EXPECT_EQ(Host::Take(), Strings{kUnconfirmed + "0C 00 00 00 01 1E 09 6F 2E 82 04 10 2F 1F 4F"});
    // The same report again finds the flags as last notified and sends nothing.
    ASSERT_TRUE(stack_.UpdateValue(kDevice, kInput1, Property::kOutOfService));
    EXPECT_TRUE(Host::Take().empty());
}

TEST_F(COVMultipleUpdateTest, TheTickSendsDelayedChangesAndEndsLifetimes) {
    // The change at 1000 starts the delay of 5 s, and the one at 1002 joins it without extending
    // it. The tick at 1005 is still too early, because the deadline must have passed; the one at
    // 1006 sends both.
    Subscribe({.delay = 5, .timestamped = true});
    Subscribe({.process = 19, .expiry = 0, .instance = 2});
    // Time-stamped changes wait for the delay and go together.
    EXPECT_TRUE(Change(1, 21.0F).empty());
    Host::now = 1002;
    EXPECT_TRUE(Change(1, 22.0F).empty());
    EXPECT_TRUE(Tick(1005).empty());
    const Strings due = Tick(1006);
    ASSERT_EQ(due.size(), 1u);
    // 54 s left, the time stamp of the last change, both values.
    EXPECT_TRUE(due[0].starts_with("01 00 10 0B 09 12 1C 02 00 00 01 29 36 3E")) << due[0];
    // The first 17 characters are six octets, the start of the object's entry. The rest cannot be
    // compared as a whole because the values here carry time stamps, so 22.0 is looked for on its
    // own below.
    EXPECT_TRUE(due[0].find(PresentValueOf("01", "41 A8 00 00").substr(0, 17)) != std::string::npos) << due[0];
    EXPECT_TRUE(due[0].find("44 41 B0 00 00") != std::string::npos) << due[0];
    EXPECT_TRUE(Tick(1007).empty());

    // Past its lifetime a subscription hears nothing more, and the tick ends
    // it; one without a lifetime stays.
    Host::now = 1061;
    EXPECT_TRUE(Change(1, 23.0F).empty());
    // The lifetime ended at 1060 and the change at 1061 was not sent, yet the context is still
    // stored: reporting a change does not remove it, the tick does.
    EXPECT_EQ(Store().GetContexts().size(), 2u);
    Tick(1061);
    ASSERT_EQ(Store().GetContexts().size(), 1u);
    EXPECT_EQ(Store().GetContexts().begin()->first.GetProcessIdentifier(), 19u);
    // Half the unsigned range is the largest time that still fits a signed 64-bit number. Even
    // then the subscription without a lifetime must remain.
    Tick(~std::uint64_t{0} / 2);
    EXPECT_EQ(Store().GetContexts().size(), 1u);
}

// A notification that does not go keeps its changes queued: they go a
// moment later, with what changed since.
TEST_F(COVMultipleUpdateTest, ChangesStayQueuedUntilTheirNotificationGoes) {
    Subscribe({});
    Subscribe({.process = 19, .instance = 2});
    Host::refusing = true;
    // The host stores nothing while it refuses, so an empty result does not tell a refused frame
    // from no attempt. What counts is that the change turns up later.
    EXPECT_TRUE(Change(1, 21.0F).empty());
    EXPECT_TRUE(Tick(1000).empty());
    Host::refusing = false;
    EXPECT_TRUE(Tick(1001).empty()) << "due again a moment after it was refused";
    // 58 s left.
    EXPECT_EQ(Tick(1002), Strings{"01 00 10 0B 09 12 1C 02 00 00 01 29 3A 4E " + PresentValueOf("01", "41 A8 00 00") +
                                  "4F"});
    // Once the notification has gone, the change must leave the queue, or each later tick would
    // send it again.
    EXPECT_TRUE(Tick(1003).empty()) << "gone once sent";
    // A change of another subscriber's object goes at once, as before.
    EXPECT_EQ(Change(2, 31.0F).size(), 1u);
}

// A clock set by TimeSynchronization, forward or back, moves the lifetimes
// and the deadline of the time-stamped changes waiting: each keeps the time
// it had left.
TEST_F(COVMultipleUpdateTest, AClockChangeKeepsEachLifetimeAndDelay) {
    // Only this test lets the stack set the clock, and the callback must be there before the time
    // synchronization is processed.
    stack_.GetCallbacks()->CallbackSetSystemTime = &Host::SetClock;
    // The value only triggers the clock change, as SetClock does not look at it.
    const BACnetDateTime sunday(BACnetPrimitiveDATE(124, 3, 10, 7), BACnetPrimitiveTIME(7, 30, 0, 0));
    for (const std::int64_t step : {std::int64_t{-3600}, std::int64_t{3600}}) {
        SCOPED_TRACE(step);
        // Both passes start from 10000, whatever the previous pass left on the clock.
        Host::now = 10'000;
        // The subscription is new in each pass, because the previous one ended with it removed. It
        // has no reported value yet, so 21.0 counts as a change the second time too.
        Subscribe({.expiry = 10'060, .delay = 5, .timestamped = true});
        EXPECT_TRUE(Change(1, 21.0F).empty()) << "due after 10005";
        Host::step = step;
        BACnetTimeSynchronizationProcessor::Process(stack_.GetCallbacks(), Device(), &sunday);
        // 6400 for the step back and 13600 for the step forward.
        const auto moved = static_cast<std::uint64_t>(10'000 + step);
        ASSERT_EQ(Host::now, moved);
        // Still 5 s after the change by the moved clock, so nothing is due. With the old deadline
        // of 10005, a step forward would have made the change overdue at once and a step back
        // would have held it for another hour.
        EXPECT_TRUE(Tick(moved + 5).empty());
        const Strings due = Tick(moved + 6);
        ASSERT_EQ(due.size(), 1u);
        EXPECT_TRUE(due[0].starts_with("01 00 10 0B 09 12 1C 02 00 00 01 29 36 3E")) << "54 s left: " << due[0];
        Tick(moved + 60);
        // At 60 s the lifetime is just used up and the subscription is still there; it goes a
        // second later, so a step in either direction neither shortens nor prolongs it.
        EXPECT_EQ(Store().GetContexts().size(), 1u);
        Tick(moved + 61);
        EXPECT_TRUE(Store().GetContexts().empty());
    }
    // SetUp does not reset `step`, so the test clears it itself.
    Host::step = 0;
}

TEST_F(COVMultipleUpdateTest, TheLayerFormSendsOnTheSubscribersDataLink) {
    BACnetStackCallbackTable* callbacks = stack_.GetCallbacks();
    BACnetDataLinkLayer* layer = stack_.GetDataLinkLayer();
    // Present_Value 1.0 of Analog Input 1, queued.
    BACnetStackCOVNotificationQueue queue;
    // Leaves exactly one change in the queue whatever the last send did: a refused one would
    // otherwise leave its change behind and the counts below would grow. The queue owns the
    // notification it is given.
    const auto refill = [&queue] {
        queue.Clear();
        BACnetAbstractSyntaxType value(new BACnetPrimitiveREAL(1.0F));
        queue.InsertCOVQueuedNotificationAndTakeControl(
            BACnetObjectType::kAnalogInput, 1,
            new BACnetStackCOVQueuedNotification(Property::kPresentValue, false, 0, &value, 0));
    };
    refill();
    // The 60 is the time remaining, passed in directly here, so the frame begins just like those
    // of the subscriptions with 60 s left.
    BACnetStackMessageGenerator::SendCOVNotificationMultiple(callbacks, Device(), layer, false, 18, kDevice, 60, &queue,
                                                             &subscriber_);
    EXPECT_EQ(Host::Take(), Strings{kUnconfirmed + PresentValueOf("01", "3F 80 00 00") + "4F"});
    // Sending takes the changes out of the queue.
    EXPECT_EQ(queue.GetCount(), 0u);

    // Refused, nothing sent and the change kept.
    BACnetNetworkParameters unknownType = subscriber_;
    // The copy differs from the working subscriber in its network type and no longer names the
    // claimed port, so the refusal cannot be hidden by the link of port 3.
    unknownType.SetNetworkType(7);
    unknownType.SetNetworkPortInstance(BACNET_NETWORK_PORT_DEFAULT);
    // Each row spoils one argument and leaves the other valid, so the log line can be tied to that
    // argument.
    const struct {
        const char* line;
        BACnetDataLinkLayer* layer;
        BACnetNetworkParameters* subscriber;
    } refusals[] = {
        {"Invalid networkType=[7]", layer, &unknownType},
        {"DataLinkLayer does not exist", nullptr, &subscriber_},
        {"network parameters does not exist", layer, nullptr},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.line);
        refill();
        // A new capture for each row, so that a line logged by an earlier refusal cannot satisfy
        // this one.
        ZyrTest::StackLogCapture log;
        BACnetStackMessageGenerator::SendCOVNotificationMultiple(callbacks, Device(), refusal.layer, false, 18, kDevice,
                                                                 60, &queue, refusal.subscriber);
        EXPECT_TRUE(log.Contains(refusal.line)) << log.Text();
        EXPECT_TRUE(Host::Take().empty());
        // The change has to survive the refusal, since the queue is where a later attempt would
        // find it.
        EXPECT_EQ(queue.GetCount(), 1u);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
