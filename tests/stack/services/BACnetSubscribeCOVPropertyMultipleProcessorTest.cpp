/*
 * Encoded SubscribeCOVPropertyMultiple requests are put together from hex pieces and received by
 * the stack; the tests then check the answer and what the device's subscription store holds. The
 * fixture enables the service and adds Analog Inputs 1 to 4, but leaves them unsubscribable until
 * a test calls MakeSubscribable, so that refusals can be tested as well. Time is the test host's
 * own clock, which a test moves by hand.
 */
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackActiveCOVMultipleSubscriptions.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetServiceNames.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/stack/support/ServiceBits.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack::ResponderTest {
namespace {

using Strings = std::vector<std::string>;

// A reference to Present_Value of Analog Input `instance`, not time-stamped.
std::string PresentValueOf(std::uint32_t instance) {
    // `instance` is written as one decimal digit after a 0, so it must be 1 to 9: 10 would give
    // "010", which is no octet. 0C leads the object identifier, 09 55 is property 85 and 29 00
    // says not time-stamped.
    return "0C 00 00 00 0" + std::to_string(instance) + " 1E 0E 09 55 0F 29 00 1F";
}

// Process 18, unconfirmed; `lifetimeAndDelay` is the optional part.
std::string Request(const std::string& lifetimeAndDelay, const std::string& specifications) {
    // 09 12 is process 18 and 19 00 asks for unconfirmed notifications; 4E and 4F enclose the
    // specifications. With an empty `lifetimeAndDelay` the request is a cancellation.
    return "00 05 09 1E 09 12 19 00 " + lifetimeAndDelay + " 4E " + specifications + " 4F";
}

// 29 3C is a lifetime of 60 seconds, 39 05 a notification delay of 5.
const std::string kLifetime60Delay5 = "29 3C 39 05";

class SubscribeCOVPropertyMultipleProcessorTest : public ResponderTestBed {
protected:
    void SetUp() override {
        ResponderTestBed::SetUp();
        ASSERT_TRUE(database_.SetServiceEnabled(kDevice, ZyrTest::ServiceBit::kSubscribeCovPropertyMultiple, true));
        for (std::uint32_t instance = 1; instance <= 4; ++instance) {
            ASSERT_TRUE(database_.AddObject(
                kDevice, BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, instance)));
        }
    }
    // Present_Value of Analog Inputs 1 to 4 offers change of value.
    void MakeSubscribable() {
        for (std::uint32_t instance = 1; instance <= 4; ++instance) {
            ASSERT_TRUE(Device()->SetPropertySubscribable(
                BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, instance),
                BACnetPropertyIdentifier::kPresentValue, true));
        }
    }
    BACnetStackActiveCOVMultipleSubscriptions& Store() { return Device()->GetActiveCOVMultipleSubscriptions(); }
    // The answer to invoke id 9, the first frame sent.
    std::string Answer() {
        // Take empties the list of sent frames, so notifications that follow the answer are
        // dropped here and do not turn up in the next call. With nothing sent the result is empty,
        // and the comparison fails without reading a missing frame.
        const Strings sent = Host::Take();
        return sent.empty() ? std::string() : sent.front();
    }
};

TEST_F(SubscribeCOVPropertyMultipleProcessorTest, RefusesTheWholeRequest) {
    // 60 is a Reject, given when one of the pair is missing; values out of range get an Error of
    // class 5, code 37. The limits are tried just past their edge: 2A 70 81 is 28801 seconds, 3A
    // 0E 11 is 3601, and a delay of 60 equals the lifetime of 60.
    const struct {
        const char* what;
        std::string lifetimeAndDelay;
        std::string answer;
    } cases[] = {
        {"a lifetime without a delay", "29 3C", "60 09 05"},
        {"a delay without a lifetime", "39 05", "60 09 05"},
        {"a lifetime of 0", "29 00 39 00", "50 09 1E 0E 91 05 91 25 0F"},
        {"a lifetime above the maximum", "2A 70 81 39 05", "50 09 1E 0E 91 05 91 25 0F"},
        {"a delay above 3600", "29 3C 3A 0E 11", "50 09 1E 0E 91 05 91 25 0F"},
        {"a delay not below the lifetime", "29 3C 39 3C", "50 09 1E 0E 91 05 91 25 0F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZyrTest::StackLogCapture log;
        // Analog Input 1 is not subscribable here, which would be answered in the form opening
        // with 1E. The expected 0E shows that lifetime and delay are checked before any reference.
        Receive(Request(c.lifetimeAndDelay, PresentValueOf(1)));
        EXPECT_EQ(Answer(), kNpdu + c.answer);
        EXPECT_EQ(Store().GetCOVReferenceCount(), 0u);
    }
}

// The first reference that fails its checks is answered as the first
// failed subscription; nothing after it is looked at.
TEST_F(SubscribeCOVPropertyMultipleProcessorTest, NamesTheFirstFailedSubscription) {
    // Where a second reference follows, it would fail too, since nothing is subscribable; the
    // answer must name the first. In the second case both properties, 87 (57) and 85 (55), belong
    // to the same object.
    const struct {
        const char* what;
        std::string specifications;
        std::string answer;
        const char* log;
    } cases[] = {
        {"an object that does not exist", PresentValueOf(9) + " " + PresentValueOf(1),
         "50 09 1E 1E 0C 00 00 00 09 1E 09 55 1F 2E 91 01 91 1F 2F 1F", "Specified object does not exist"},
        {"a property the object does not have", "0C 00 00 00 01 1E 0E 09 57 0F 29 00 0E 09 55 0F 29 00 1F",
         "50 09 1E 1E 0C 00 00 00 01 1E 09 57 1F 2E 91 02 91 20 2F 1F", "Specified property does not exist"},
        {"an object without change of value", PresentValueOf(1),
         "50 09 1E 1E 0C 00 00 00 01 1E 09 55 1F 2E 91 01 91 2D 2F 1F",
         "Specified object does not support COV-multiple notifications"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZyrTest::StackLogCapture log;
        Receive(Request(kLifetime60Delay5, c.specifications));
        EXPECT_EQ(Answer(), kNpdu + c.answer);
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_EQ(Store().GetCOVReferenceCount(), 0u);
    }
}

// A request that names no reference stores nothing and is acknowledged; a
// cancellation of what does not exist is acknowledged as well.
TEST_F(SubscribeCOVPropertyMultipleProcessorTest, AcknowledgesEmptyRequestsAndCancellations) {
    for (const std::string& lifetimeAndDelay : {kLifetime60Delay5, std::string()}) {
        SCOPED_TRACE(lifetimeAndDelay);
        Receive(Request(lifetimeAndDelay, ""));
        EXPECT_EQ(Answer(), kNpdu + "20 09 1E");
    }
    Receive(Request("", PresentValueOf(1)));
    EXPECT_EQ(Answer(), kNpdu + "20 09 1E");
    // Not even the empty request that had a lifetime may leave a context behind.
    EXPECT_TRUE(Store().GetContexts().empty());
}

TEST_F(SubscribeCOVPropertyMultipleProcessorTest, SubscribesRefreshesAndCancels) {
    MakeSubscribable();
    ZyrTest::StackLogCapture log;
    Receive(Request(kLifetime60Delay5, PresentValueOf(1) + " " + PresentValueOf(2)));
    EXPECT_EQ(Answer(), kNpdu + "20 09 1E");
    EXPECT_EQ(Store().GetCOVReferenceCount(), 2u);
    // A context is found by process, peer and kind of notification; false matches the 19 00 of the
    // request.
    const BACnetStackCOVMultipleContextValue* context = Store().GetContext(18, PeerRecord(), false);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetExpirationTime(), Host::now + 60);
    EXPECT_EQ(context->GetMaxNotificationDelay(), 5u);

    // The same references again only refresh the context.
    Host::now += 10;
    // The order is turned round, so references have to be matched by what they name and not by
    // position.
    Receive(Request(kLifetime60Delay5, PresentValueOf(2) + " " + PresentValueOf(1)));
    EXPECT_EQ(Answer(), kNpdu + "20 09 1E");
    EXPECT_EQ(Store().GetCOVReferenceCount(), 2u);
    // `context` is the pointer from before the refresh, so the context must have been updated in
    // place. Its expiry counts from the new time: 70 seconds after the first request, not 60.
    EXPECT_EQ(context->GetExpirationTime(), Host::now + 60);

    // One reference cancelled, then the whole context.
    Receive(Request("", PresentValueOf(1)));
    EXPECT_EQ(Answer(), kNpdu + "20 09 1E");
    EXPECT_EQ(Store().GetCOVReferenceCount(), 1u);
    // Neither a lifetime nor references: this cancels the context with all it still holds, here
    // Analog Input 2.
    Receive(Request("", ""));
    EXPECT_EQ(Answer(), kNpdu + "20 09 1E");
    EXPECT_TRUE(Store().GetContexts().empty());
}

// The device's maximum of references: max - 1 and max are stored, max + 1
// is refused as the first failed subscription with resources /
// no-space-to-add-list-element, and the references before it stay stored.
TEST_F(SubscribeCOVPropertyMultipleProcessorTest, HoldsAtMostTheMaximumOfReferences) {
    MakeSubscribable();
    Store().SetMaxCOVReferences(3);
    ZyrTest::StackLogCapture log;
    Receive(Request(kLifetime60Delay5, PresentValueOf(1) + " " + PresentValueOf(2)));
    EXPECT_EQ(Answer(), kNpdu + "20 09 1E");
    // References already stored take no new place: of these three only the third is new, which
    // makes 3 of 3.
    Receive(Request(kLifetime60Delay5, PresentValueOf(1) + " " + PresentValueOf(2) + " " + PresentValueOf(3)));
    EXPECT_EQ(Answer(), kNpdu + "20 09 1E");
    EXPECT_EQ(Store().GetCOVReferenceCount(), 3u);
    // Analog Input 3 is merely refreshed, and 4 is the one too many; the answer names it (0C 00 00
    // 00 04) with class 3, code 19.
    Receive(Request(kLifetime60Delay5, PresentValueOf(3) + " " + PresentValueOf(4)));
    EXPECT_EQ(Answer(), kNpdu + "50 09 1E 1E 0C 00 00 00 04 1E 09 55 1F 2E 91 03 91 13 2F 1F");
    EXPECT_EQ(Store().GetCOVReferenceCount(), 3u);
    EXPECT_TRUE(log.Contains("due to resource limitations"));
}

// Returns the instance as the value, so that each object has a value of its own.
bool GetReal(std::uint32_t /*device*/, std::uint16_t /*objectType*/, std::uint32_t instance, std::uint32_t /*property*/,
             float* value, bool /*useIndex*/, std::uint32_t /*index*/, std::uint32_t* /*errorCode*/) {
    *value = static_cast<float>(instance);
    return true;
}

// A request of process `process` (one octet) from a peer that accepts
// APDUs of max-APDU code `maxApduCode`, lifetime 60 and delay 5.
std::string RequestOf(std::uint8_t process, const std::string& specifications, const std::string& maxApduCode = "05") {
    return "00 " + maxApduCode + " 09 1E 09 " + Hex(Octets{process}) + " 19 00 " + kLifetime60Delay5 + " 4E " +
           specifications + " 4F";
}

// One peer that takes what it can of Analog Input 1's Present_Value leaves
// room for another; refreshing at its share still works.
TEST_F(SubscribeCOVPropertyMultipleProcessorTest, OnePeerLeavesRoomForAnother) {
    MakeSubscribable();
    ZyrTest::StackLogCapture log;
    std::size_t taken = 0;
    // Each process id makes a separate subscription of the same peer. The counter is one octet, so
    // kMaxPerProperty has to stay below 255 for the loop to end.
    for (std::uint8_t process = 1; process <= BACnetStackActiveCOVMultipleSubscriptions::kMaxPerProperty; ++process) {
        Receive(RequestOf(process, PresentValueOf(1)));
        const std::string answer = Answer();
        if (answer == kNpdu + "20 09 1E") {
            ++taken;
            continue;
        }
        EXPECT_EQ(answer, kNpdu + "50 09 1E 1E 0C 00 00 00 01 1E 09 55 1F 2E 91 03 91 13 2F 1F");
    }
    // The share is counted per peer, not per process: changing the process id gains nothing beyond
    // it.
    EXPECT_EQ(taken, BACnetStackActiveCOVMultipleSubscriptions::kMaxPerSubscriber);
    Receive(RequestOf(2, PresentValueOf(1)));
    EXPECT_EQ(Answer(), kNpdu + "20 09 1E");
    // The same process id from another peer is another subscriber, so this adds a reference where
    // the request before it only refreshed one.
    Receive(RequestOf(1, PresentValueOf(1)), "06");
    EXPECT_EQ(Answer(), kNpdu + "20 09 1E");
    EXPECT_EQ(Store().GetCOVReferenceCount(), taken + 1);
}

// 40 references of a subscriber that accepts 480 octets: the initial values
// come in several notifications, each within 480 octets, together all 40.
TEST_F(SubscribeCOVPropertyMultipleProcessorTest, InitialValuesAreSplitToTheSubscribersApdu) {
    constexpr std::uint32_t kObjects = 40;
    callbacks_.CallbackGetPropertyReal = &GetReal;
    std::string specifications;
    for (std::uint32_t instance = 1; instance <= kObjects; ++instance) {
        const std::uint32_t object = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, instance);
        // SetUp has already added 1 to 4.
        if (instance > 4) {
            ASSERT_TRUE(database_.AddObject(kDevice, object));
        }
        ASSERT_TRUE(Device()->SetPropertySubscribable(object, BACnetPropertyIdentifier::kPresentValue, true));
        // Built here rather than with PresentValueOf, which cannot write instances of two digits;
        // 40 becomes 28.
        specifications +=
            "0C 00 00 00 " + Hex(Octets{static_cast<std::uint8_t>(instance)}) + " 1E 0E 09 55 0F 29 00 1F ";
    }
    ZyrTest::StackLogCapture log;
    // Code 03 stands for 480 octets.
    Receive(RequestOf(18, specifications, "03"));
    const Strings sent = Host::Take();
    // The acknowledgement and at least two notifications; with fewer, nothing would have been
    // split.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], kNpdu + "20 09 1E");
    std::string values;
    for (std::size_t n = 1; n < sent.size(); ++n) {
        // The limit applies to the APDU, so the two octets of the NPDU are taken off.
        const std::size_t octets = FromHex(sent[n]).size() - 2;
        EXPECT_LE(octets, 480u) << sent[n];
        // Every part must be a complete notification with its own header: process 18, Device 1 and
        // 60 seconds remaining.
        EXPECT_TRUE(sent[n].starts_with(kNpdu + "10 0B 09 12 1C 02 00 00 01 29 3C 4E")) << sent[n];
        values += sent[n];
    }
    // The parts may divide the objects in any way, so each is looked for in all of them together.
    // A match cannot run from one part into the next, because a header lies between.
    for (std::uint32_t instance = 1; instance <= kObjects; ++instance) {
        const std::string object = "0C 00 00 00 " + Hex(Octets{static_cast<std::uint8_t>(instance)}) + " 1E 09 55";
        EXPECT_NE(values.find(object), std::string::npos) << instance;
    }
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
