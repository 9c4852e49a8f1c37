#include "stack/datatypes/BACnetCOVSubscription.h"
#include "stack/datatypes/BACnetRecipientProcess.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Device 5, process 1.
constexpr const char* kRecipientProcess = "0E 0C 02 00 00 05 0F 19 01";
// That subscriber, Present_Value of Analog Input 1, confirmed, 300 s left.
constexpr const char* kSubscription = "0E 0E 0C 02 00 00 05 0F 19 01 0F 1E 0C 00 00 00 01 19 55 1F 29 01 3A 01 2C";

BACnetRecipientProcess Subscriber(std::uint32_t processIdentifier = 1) {
    BACnetRecipient recipient;
    recipient.SetDevice(BACnetPrimitiveObjectIdentifier(8, 5));
    return BACnetRecipientProcess(recipient, processIdentifier);
}

BACnetObjectPropertyReference PresentValueOfAnalogInput1() {
    return BACnetObjectPropertyReference(BACnetPrimitiveObjectIdentifier(0, 1), 85, false, 0);
}

TEST(BACnetRecipientProcess, CodecAndCopies) {
    ExpectRoundTrip(Subscriber(), kRecipientProcess);
    ExpectEveryCutRefused<BACnetRecipientProcess>(FromHex(kRecipientProcess), BACnetObjectBase::kNoContextTag);
    ExpectDecodeRefusals<BACnetRecipientProcess>({
        {"", 0, "Error: Invalid parameters"},
        {"0C 02 00 00 05 19 01", 0, "Error: Failed to decode recipient"},
        {"0E 0C 02 00 00 05 0F 29 01", 4, "Error: Failed to decode processIdentifier"},
    });
    const BACnetRecipientProcess otherProcess = Subscriber(2);
    EXPECT_FALSE(Subscriber().IsEqual(&otherProcess));

    StackLogCapture log;
    const BACnetRecipientProcess noRecipient(BACnetRecipient(), 1);
    EXPECT_FALSE(noRecipient.IsValid());
    EXPECT_TRUE(log.Contains("Failed to set the recipient process"));
    BACnetRecipientProcess copy = Subscriber();
    copy = noRecipient;
    EXPECT_FALSE(copy.IsValid());
    EXPECT_FALSE(copy.GetRecipient().IsValid());
}

TEST(BACnetCOVSubscription, Codec) {
    const BACnetCOVSubscription entry(Subscriber(), PresentValueOfAnalogInput1(), true, 300);
    ASSERT_TRUE(entry.IsValid());
    EXPECT_FALSE(entry.HasCovIncrement());
    ExpectRoundTrip(entry, kSubscription);
    const BACnetCOVSubscription withIncrement(Subscriber(), PresentValueOfAnalogInput1(), true, 300, 0.5f);
    ExpectRoundTrip(withIncrement, std::string(kSubscription) + " 4C 3F 00 00 00");
    // No lifetime.
    ExpectRoundTrip(BACnetCOVSubscription(Subscriber(), PresentValueOfAnalogInput1(), false, 0),
                    "0E 0E 0C 02 00 00 05 0F 19 01 0F 1E 0C 00 00 00 01 19 55 1F 29 00 39 00");
    ExpectEveryCutRefused<BACnetCOVSubscription>(FromHex(kSubscription), BACnetObjectBase::kNoContextTag, kAnyKind);

    const std::string head = "0E 0E 0C 02 00 00 05 0F 19 01 0F 1E 0C 00 00 00 01 19 55 1F";
    ExpectDecodeRefusals<BACnetCOVSubscription>({
        {"", 0, "Error: Invalid parameters"},
        {"1E 0C 00 00 00 01 19 55 1F 29 01 3A 01 2C", 0, "Error: Failed to decode recipient"},
        {"0E 0E 0C 02 00 00 05 0F 19 01 0F 29 01 3A 01 2C", 0, "Error: Failed to decode monitoredPropertyReference"},
        {head + " 3A 01 2C", 4, "Error: Failed to decode issueConfirmedNotifications"},
        {head + " 29 01", 5, "Error: Failed to decode timeRemaining"},
        {std::string(kSubscription) + " 4C 3F 00", 4, "Error: malformed optional covIncrement"},
    });
}

TEST(BACnetCOVSubscription, SettersEqualityAndRendering) {
    StackLogCapture log;
    BACnetCOVSubscription entry;
    EXPECT_FALSE(entry.SetCovSubscription(BACnetRecipientProcess(), PresentValueOfAnalogInput1(), true, 300));
    EXPECT_FALSE(entry.IsValid());
    const BACnetCOVSubscription refused(BACnetRecipientProcess(), PresentValueOfAnalogInput1(), true, 300, 1.0f);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_TRUE(log.Contains("Failed to set the recipient"));
    EXPECT_TRUE(log.Contains("Failed to set the cov subscription"));

    // The monitored reference is taken as it is, and then cannot be written.
    ASSERT_TRUE(entry.SetCovSubscription(Subscriber(), BACnetObjectPropertyReference(), true, 300));
    ExpectEncodeRefused(entry, true, 64, {kAbort, 0, "Failed to encode monitoredPropertyReference"});
    const BACnetCOVSubscription empty;
    const BACnetCOVSubscription valid(Subscriber(), PresentValueOfAnalogInput1(), true, 300);
    ExpectEncodeRefusals({
        {"no buffer", &valid, false, 64, {kAbort, 0, "BACnetCOVSubscription::Encode - Invalid parameters"}},
        {"no room", &valid, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid",
         &empty,
         true,
         64,
         {kAbort, 0, "BACnetCOVSubscription::Encode - Invalid BACnetCOVSubscription object"}},
    });

    // The same subscription read at two moments differs; so does one with an
    // increment from one without.
    const BACnetCOVSubscription later(Subscriber(), PresentValueOfAnalogInput1(), true, 299);
    const BACnetCOVSubscription withIncrement(Subscriber(), PresentValueOfAnalogInput1(), true, 300, 0.0f);
    const BACnetCOVSubscription same(Subscriber(), PresentValueOfAnalogInput1(), true, 300);
    EXPECT_TRUE(valid.IsEqual(&same));
    EXPECT_FALSE(valid.IsEqual(&later));
    EXPECT_FALSE(valid.IsEqual(&withIncrement));
    EXPECT_FALSE(withIncrement.IsEqual(&valid));
    ExpectSameAsOriginal(withIncrement, BACnetCOVSubscription(withIncrement));

    EXPECT_EQ(ElementNames(valid), (std::vector<std::string>{"RecipientProcess", "MonitoredPropertyReference",
                                                             "IssueConfirmedNotifications", "TimeRemaining"}));
    EXPECT_EQ(ElementNames(withIncrement).back(), "COVIncrement");
}

}  // namespace
}  // namespace ZyrBACnetStack
