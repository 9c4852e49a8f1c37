#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackActiveCOVSubscriptions.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetCOVNotificationService.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack::ResponderTest {
namespace {

using Strings = std::vector<std::string>;
using Property = BACnetPropertyIdentifier;

// The Present_Value the host supplies for Analog Input 1.
float presentValue = 20.0F;

bool GetReal(std::uint32_t /*device*/, std::uint16_t /*objectType*/, std::uint32_t /*instance*/, std::uint32_t property,
             float* value, bool /*useIndex*/, std::uint32_t /*index*/, std::uint32_t* /*errorCode*/) {
    if (property != Property::kPresentValue) {
        return false;
    }
    *value = presentValue;
    return true;
}

// SubscribeCOV and SubscribeCOVProperty from peer 05 to Analog Input 1,
// whose Present_Value is open to subscriptions; the answers and the first
// notification go out on the wire.
class SubscribeCOVThroughTheStack : public ResponderTestBed {
protected:
    static constexpr std::uint32_t kAnalogInput = (0U << 22U) | 1U;

    void SetUp() override {
        ResponderTestBed::SetUp();
        presentValue = 20.0F;
        callbacks_.CallbackGetPropertyReal = &GetReal;
        // The bits of Protocol_Services_Supported.
        constexpr std::uint32_t kSubscribeCovBit = 5;
        constexpr std::uint32_t kSubscribeCovPropertyBit = 38;
        for (std::uint32_t service : {kSubscribeCovBit, kSubscribeCovPropertyBit}) {
            ASSERT_TRUE(database_.SetServiceEnabled(kDevice, service, true));
        }
        ASSERT_TRUE(database_.AddObject(kDevice, kAnalogInput));
        ASSERT_TRUE(Device()->SetPropertySubscribable(kAnalogInput, Property::kPresentValue, true));
    }

    // The frames the device sends for one request (hex APDU after the
    // header 00 05 <invokeId>).
    Strings Exchange(const std::string& invokeId, const std::string& request) {
        ZyrTest::StackLogCapture log;
        Receive("00 05 " + invokeId + " " + request);
        return Host::Take();
    }

    BACnetStackActiveCOVSubscriptions& Store() { return Device()->GetActiveCOVSubscriptions(); }
};

// Process 18, Analog Input 1.
const std::string kSubscriber = "09 12 1C 00 00 00 01 ";
// The first notification's values: Present_Value 20.0, Status_Flags all clear.
const std::string kValues = "4E 09 55 2E 44 41 A0 00 00 2F 09 6F 2E 82 04 00 2F 4F";

TEST_F(SubscribeCOVThroughTheStack, SubscribeAcknowledgesThenNotifiesAndCancels) {
    // Unconfirmed, 60 s: the Simple-ACK, then the notification with 60 s left.
    EXPECT_EQ(Exchange("01", "05 " + kSubscriber + "29 00 39 3C"),
              (Strings{kNpdu + "20 01 05", kNpdu + "10 02 09 12 1C 02 00 00 01 2C 00 00 00 01 39 3C " + kValues}));
    EXPECT_EQ(Store().GetCount(), 1u);
    // Active_COV_Subscriptions lists it: Analog Input 1's Present_Value,
    // unconfirmed, 60 s left, the increment 0 of a REAL without COV_Increment.
    Host::now = 1010;
    const Strings listed = Exchange("05", "0C 0C 02 00 00 01 19 98");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0].starts_with(kNpdu + "30 05 0C 0C 02 00 00 01 19 98 3E")) << listed[0];
    EXPECT_TRUE(listed[0].find("19 12 0F 1E 0C 00 00 00 01 19 55 1F 29 00 39 32 4C 00 00 00 00 3F") !=
                std::string::npos)
        << listed[0];
    Host::now = 1000;
    // Confirmed without a lifetime: the same subscription, refreshed, never
    // expiring; the notification is a confirmed request of its own.
    const Strings confirmed = Exchange("02", "05 " + kSubscriber + "29 01");
    ASSERT_EQ(confirmed.size(), 2u);
    EXPECT_EQ(confirmed[0], kNpdu + "20 02 05");
    EXPECT_TRUE(confirmed[1].find("01 09 12 1C 02 00 00 01 2C 00 00 00 01 39 00 " + kValues) != std::string::npos)
        << confirmed[1];
    EXPECT_EQ(Store().GetCount(), 1u);
    // Neither field: a cancellation, acknowledged also when nothing matches.
    EXPECT_EQ(Exchange("03", "05 " + kSubscriber), Strings{kNpdu + "20 03 05"});
    EXPECT_EQ(Exchange("04", "05 " + kSubscriber), Strings{kNpdu + "20 04 05"});
    EXPECT_EQ(Store().GetCount(), 0u);
}

TEST_F(SubscribeCOVThroughTheStack, Refusals) {
    const struct {
        const char* what;
        std::string request;
        std::string answer;
    } cases[] = {
        {"a lifetime without issueConfirmedNotifications", "05 " + kSubscriber + "39 3C", "60 01 05"},
        {"a lifetime above the device's maximum", "05 " + kSubscriber + "29 00 3A 70 81", "50 01 05 91 05 91 25"},
        {"a device object", "05 09 12 1C 02 00 00 01 29 00", "50 01 05 91 01 91 2D"},
        {"an object that is not there", "05 09 12 1C 00 00 00 09 29 00", "50 01 05 91 01 91 1F"},
        {"a property not open to subscriptions", "1C 09 12 1C 00 00 00 01 29 00 39 3C 4E 09 4D 4F",
         "50 01 1C 91 02 91 2C"},
        {"SubscribeCOVProperty with a lifetime of 0", "1C 09 12 1C 00 00 00 01 29 00 39 00 4E 09 55 4F",
         "50 01 1C 91 05 91 25"},
        {"SubscribeCOVProperty with only one of the two", "1C 09 12 1C 00 00 00 01 29 00 4E 09 55 4F", "60 01 05"},
        {"a negative COV increment", "1C 09 12 1C 00 00 00 01 29 00 39 3C 4E 09 55 4F 5C BF 80 00 00",
         "50 01 1C 91 02 91 25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Exchange("01", c.request), Strings{kNpdu + c.answer});
    }
    EXPECT_EQ(Store().GetCount(), 0u);
}

// One peer that takes as many of Analog Input 1's slots as it can, with
// SubscribeCOV and SubscribeCOVProperty alike, leaves room for another peer;
// renewing at its share is acknowledged, a refusal is resources /
// no-space-to-add-list-element.
TEST_F(SubscribeCOVThroughTheStack, OnePeerLeavesRoomForAnother) {
    // Process `process`, no lifetime (SubscribeCOV) or 60 s (SubscribeCOVProperty).
    const auto subscribeCov = [](std::uint8_t process) {
        return "05 09 " + Hex(Octets{process}) + " 1C 00 00 00 01 29 00";
    };
    const auto subscribeCovProperty = [](std::uint8_t process) {
        return "1C 09 " + Hex(Octets{process}) + " 1C 00 00 00 01 29 00 39 3C 4E 09 55 4F";
    };
    std::size_t taken = 0;
    for (std::uint8_t process = 1; process <= BACnetStackActiveCOVSubscriptions::kMaxPerProperty; ++process) {
        const std::string request = process % 2 == 0 ? subscribeCovProperty(process) : subscribeCov(process);
        const Strings answers = Exchange("01", request);
        ASSERT_FALSE(answers.empty());
        if (answers[0].starts_with(kNpdu + "20 01")) {
            ++taken;
            continue;
        }
        EXPECT_EQ(answers, Strings{kNpdu + "50 01 " + request.substr(0, 2) + " 91 03 91 13"});
    }
    EXPECT_EQ(taken, BACnetStackActiveCOVSubscriptions::kMaxPerSubscriber);
    EXPECT_EQ(Exchange("02", subscribeCov(1))[0], kNpdu + "20 02 05");
    EXPECT_EQ(Exchange("03", subscribeCovProperty(2))[0], kNpdu + "20 03 1C");
    {
        ZyrTest::StackLogCapture log;
        Receive("00 05 04 " + subscribeCov(1), "06");
    }
    EXPECT_EQ(Host::Take()[0], kNpdu + "20 04 05");
    EXPECT_EQ(Store().GetCount(), taken + 1);
}

TEST_F(SubscribeCOVThroughTheStack, ChangesAreFoundByTheStoreAndExpiryIsByTime) {
    Exchange("01", "1C " + kSubscriber + "29 00 39 3C 4E 09 55 4F 5C 3F 80 00 00");
    BACnetStackActiveCOVSubscriptions::Bucket* bucket = Store().GetSubscriptions(0, 1, Property::kPresentValue);
    ASSERT_NE(bucket, nullptr);
    BACnetStackCOVSubscription& subscription = *bucket->begin()->second;
    const auto check = [&] {
        ZyrTest::StackLogCapture log;
        return BACnetBusinessLogic::CheckForChangeOfValue(&callbacks_, Device(), nullptr, Host::now, kAnalogInput,
                                                          Property::kPresentValue, nullptr, 18, &subscription);
    };
    // Increment 1.0: 20.5 is no change, 21.0 is one and becomes the baseline.
    presentValue = 20.5F;
    EXPECT_EQ(check(), BACnetBusinessLogic::CovCheck::kKeep);
    const BACnetAbstractSyntaxType baseline(new BACnetPrimitiveREAL(20.0F));
    EXPECT_TRUE(subscription.GetValue()->IsEqual(&baseline));
    presentValue = 21.0F;
    EXPECT_EQ(check(), BACnetBusinessLogic::CovCheck::kKeep);
    BACnetAbstractSyntaxType reported(new BACnetPrimitiveREAL(21.0F));
    EXPECT_TRUE(subscription.GetValue()->IsEqual(&reported));

    // Lifetime 60 from 1000: kept at 1060, gone at 1061.
    Host::now = 1060;
    EXPECT_EQ(check(), BACnetBusinessLogic::CovCheck::kKeep);
    Store().Loop(Host::now);
    EXPECT_EQ(Store().GetCount(), 1u);
    Host::now = 1061;
    EXPECT_EQ(check(), BACnetBusinessLogic::CovCheck::kRemove);
    Store().Loop(Host::now);
    EXPECT_EQ(Store().GetCount(), 0u);
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest

namespace ZyrBACnetStack::ResponderTest {
namespace {

TEST_F(SubscribeCOVThroughTheStack, ReceivedNotificationsAreAcceptedWithoutEffect) {
    // ConfirmedCOVNotification and UnconfirmedCOVNotification, both offered.
    ASSERT_TRUE(database_.SetServiceEnabled(kDevice, 1, true));
    ASSERT_TRUE(database_.SetServiceEnabled(kDevice, 28, true));
    const std::string body = "09 12 1C 02 00 00 05 2C 00 00 00 01 39 3C ";
    EXPECT_EQ(Exchange("07", "01 " + body + "4E 4F"), Strings{kNpdu + "20 07 01"});
    EXPECT_EQ(Exchange("08", "01 " + body + kValues), Strings{kNpdu + "20 08 01"});
    // The initiating device must be a device: the confirmed form is
    // rejected from the decoder's record.
    ZyrTest::ExpectDecodeRejected<BACnetConfirmedCOVNotificationRequest>(
        "09 12 1C 00 00 00 05 2C 00 00 00 01 39 3C 4E 4F", BACnetRejectReasonCode::kParameterOutOfRange,
        "initiatingDeviceIdentifier is not a Device object, objectType=[analogInput]");
    {
        ZyrTest::StackLogCapture log;
        Receive("10 02 " + body + kValues);
    }
    EXPECT_TRUE(Host::Take().empty());
    EXPECT_EQ(Store().GetCount(), 0u);
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
