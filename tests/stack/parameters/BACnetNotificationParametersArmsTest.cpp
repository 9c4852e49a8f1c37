#include "stack/datatypes/BACnetPropertyValue.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetEventParameterChangeOfValueCovCriteria.h"
#include "stack/parameters/BACnetNotificationParameters.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfDiscreteValue.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfDiscreteValueNewValue.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfReliability.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfStatusFlags.h"
#include "stack/parameters/BACnetNotificationParametersChangeOfValueNewValue.h"
#include "stack/parameters/BACnetNotificationParametersCommandFailure.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// A property value of `property` holding the REAL `value`.
BACnetPropertyValue* RealValue(std::uint32_t property, float value) {
    return new BACnetPropertyValue(property, new BACnetAbstractSyntaxType(new BACnetPrimitiveREAL(value)), false, 0,
                                   false, 0);
}

TEST(BACnetNotificationParametersArms, ChangeOfReliability) {
    auto* faulty = new BACnetNotificationParametersChangeOfReliability(BACnetReliability::kUnreliableOther, false, true,
                                                                       false, false);
    EXPECT_TRUE(faulty->IsValid());
    BACnetNotificationParameters parameters;
    ASSERT_TRUE(parameters.SetNotificationParametersAndTakeControl(faulty));
    ExpectRoundTrip(parameters, "FE 13 09 07 1A 04 40 2E 2F FF 13");

    // Property values go in order; another order is another value.
    BACnetNotificationParametersChangeOfReliability reported(BACnetReliability::kOverRange, true, false, false, false);
    BACnetNotificationParametersChangeOfReliability swapped(BACnetReliability::kOverRange, true, false, false, false);
    for (const std::uint32_t property : {BACnetPropertyIdentifier::kPresentValue, BACnetPropertyIdentifier::kHighLimit,
                                         BACnetPropertyIdentifier::kDeadband}) {
        ASSERT_TRUE(reported.InsertPropertyValueAndTakeControl(RealValue(property, 1.0F)));
    }
    for (const std::uint32_t property : {BACnetPropertyIdentifier::kHighLimit, BACnetPropertyIdentifier::kPresentValue,
                                         BACnetPropertyIdentifier::kDeadband}) {
        ASSERT_TRUE(swapped.InsertPropertyValueAndTakeControl(RealValue(property, 1.0F)));
    }
    ExpectRoundTrip(
        reported,
        "09 02 1A 04 80 2E 09 55 2E 44 3F 80 00 00 2F 09 2D 2E 44 3F 80 00 00 2F 09 19 2E 44 3F 80 00 00 2F "
        "2F");
    EXPECT_FALSE(reported.IsEqual(&swapped));
    EXPECT_EQ(ElementNames(reported),
              (std::vector<std::string>{"", "", "PropertyValue", "PropertyValue", "PropertyValue"}));

    // Refused property values change nothing.
    StackLogCapture log;
    EXPECT_FALSE(reported.InsertPropertyValueAndTakeControl(nullptr));
    EXPECT_FALSE(reported.InsertPropertyValueAndTakeControl(new BACnetPropertyValue()));
    EXPECT_TRUE(log.Contains("invalid propertyValue for the change-of-reliability notification parameters"));
    EXPECT_EQ(reported.PropertyValues().GetNumberOfElements(), 3U);
    EXPECT_TRUE(reported.AreAllParametersValid());
    EXPECT_TRUE(reported.IsValid());

    // A property value that decodes but is not valid (priority 17) refuses
    // the arm.
    ExpectDecodeRefusals<BACnetNotificationParametersChangeOfReliability>({
        {"09 02 1A 04 80 2E 09 55 2E 44 3F 80 00 00 2F 39 11 2F", 0,
         "Decoded an invalid BACnetNotificationParametersChangeOfReliability"},
    });
}

TEST(BACnetNotificationParametersArms, ChangeOfStatusFlags) {
    BACnetNotificationParametersChangeOfStatusFlags flags;
    ASSERT_TRUE(flags.SetReferencedFlags(true, false, false, true));
    ExpectRoundTrip(flags, "1A 04 90");
    const auto faultOnly = DecodedWhole<BACnetNotificationParametersChangeOfStatusFlags>("1A 04 40");
    EXPECT_FALSE(faultOnly.PresentValue().IsValid());
    EXPECT_EQ(faultOnly.GetEncodedLength(), faultOnly.ReferencedFlags().GetEncodedLength());
    const auto withValue = DecodedWhole<BACnetNotificationParametersChangeOfStatusFlags>("0E 91 01 0F 1A 04 40");
    EXPECT_FALSE(withValue.IsEqual(&faultOnly));

    StackLogCapture log;
    EXPECT_FALSE(flags.SetPresentValueAndTakeControl(nullptr));
    EXPECT_FALSE(flags.SetPresentValueAndTakeControl(new BACnetAbstractSyntaxType()));
    EXPECT_TRUE(log.Contains("invalid presentValue"));
    ASSERT_TRUE(flags.SetPresentValueAndTakeControl(new BACnetAbstractSyntaxType(new BACnetPrimitiveENUM(1))));
    ExpectRoundTrip(flags, "0E 91 01 0F 1A 04 90");

    ExpectDecodeRefusals<BACnetNotificationParametersChangeOfStatusFlags>({
        {"2A 04 40", 4, "Failed to decode referencedFlags"},
        {"91 01 1A 04 40", 4, "Failed to decode referencedFlags"},
        {"09 01 1A 04 40", 4, "Failed to decode a present presentValue"},
    });
    // A present value with no flags after it leaves nothing held.
    BACnetNotificationParametersChangeOfStatusFlags cut;
    ExpectDecodeRefused(cut, FromHex("0E 91 01 0F"), {kReject, 5, "Failed to decode referencedFlags"});
    EXPECT_FALSE(cut.PresentValue().IsValid());
}

TEST(BACnetNotificationParametersArms, CommandFailure) {
    BACnetNotificationParametersCommandFailure failure;
    ASSERT_TRUE(failure.SetCommandValueAndTakeControl(new BACnetAbstractSyntaxType(new BACnetPrimitiveENUM(1))));
    ASSERT_TRUE(failure.SetStatusFlags(false, false, false, false));
    EXPECT_FALSE(failure.IsValid());
    ExpectEncodeRefused(failure, true, 13, {kAbort, 0, "Invalid BACnetNotificationParametersCommandFailure object"});
    ASSERT_TRUE(failure.SetFeedbackValueAndTakeControl(new BACnetAbstractSyntaxType(new BACnetPrimitiveENUM(0))));
    ExpectRoundTrip(failure, "0E 91 01 0F 1A 04 00 2E 91 00 2F");
    EXPECT_EQ(ElementNames(BACnetNotificationParametersCommandFailure()),
              (std::vector<std::string>{"CommandValue", "", "FeedbackValue"}));
}

TEST(BACnetNotificationParametersArms, DiscreteNewValue) {
    using NewValue = BACnetNotificationParametersChangeOfDiscreteValueNewValue;
    ExpectDecodeRefusals<NewValue>({
        {"44 3F 80 00 00", 4,
         "No alternative of the change-of-discrete-value new value CHOICE for application tagNumber=[4]"},
        {"00", 4, "No alternative of the change-of-discrete-value new value CHOICE for application tagNumber=[0]"},
        {"82 04 C0", 4,
         "No alternative of the change-of-discrete-value new value CHOICE for application tagNumber=[8]"},
        {"19 01", 4, "Expected the datetime [0] opening tag, got context tagNumber=[1]"},
        {"0E A4 7C 01 0F 01 0F", 4, "Failed to decode the datetime of the change-of-discrete-value new value"},
    });
    NewValue value;
    {
        StackLogCapture log;
        EXPECT_FALSE(value.SetPrimitiveAndTakeControl(new BACnetPrimitiveREAL(1.0F)));
        EXPECT_TRUE(log.Contains("invalid primitive for the change-of-discrete-value new value"));
    }
    ASSERT_TRUE(value.SetPrimitiveAndTakeControl(new BACnetPrimitiveUINT(3)));
    ExpectRoundTrip(value, "21 03");
    BACnetPrimitiveDATE date;
    BACnetPrimitiveTIME time;
    ASSERT_EQ(DecodeValue(date, "A4 7C 01 0F 01").octets, 5);
    ASSERT_EQ(DecodeValue(time, "B4 0A 1E 00 00").octets, 5);
    ASSERT_TRUE(value.SetDatetime(date, time));
    EXPECT_EQ(value.GetPrimitive(), nullptr);
    ExpectRoundTrip(value, "0E A4 7C 01 0F 01 B4 0A 1E 00 00 0F");
    EXPECT_EQ(value.GetEncodedLength(), value.GetConstructed().GetEncodedLength() + 2);

    const auto arm = DecodedWhole<BACnetNotificationParametersChangeOfDiscreteValue>("0E 21 03 0F 1A 04 00");
    EXPECT_EQ(arm.GetEncodedLength(), 7);
}

TEST(BACnetNotificationParametersArms, BitsOrRealChoices) {
    const auto increment = DecodedWhole<BACnetEventParameterChangeOfValueCovCriteria>("1C 3F 00 00 00");
    EXPECT_EQ(increment.Chosen(), &increment.GetReal());
    EXPECT_EQ(ElementNames(increment), std::vector<std::string>{"ReferencedPropertyIncrement"});
    ExpectRoundTrip(increment, "1C 3F 00 00 00");
    const auto bitmask = DecodedWhole<BACnetEventParameterChangeOfValueCovCriteria>("0A 04 C0");
    EXPECT_EQ(ElementNames(bitmask), std::vector<std::string>{"Bitmask"});
    EXPECT_FALSE(bitmask.IsEqual(&increment));
    ExpectDecodeRefusals<BACnetEventParameterChangeOfValueCovCriteria>({
        {"44 3F 00 00 00", 4, "tag is not a context tag as expected"},
        {"11", 4, "tag is not a context tag as expected"},
        {"2C 3F 00 00 00", 4, "invalid context tag"},
        {"1A 04 C0", 4, "Failed to decode referencedPropertyIncrement"},
    });
    ExpectDecodeRefusals<BACnetNotificationParametersChangeOfValueNewValue>({
        {"0E 0A 04 C0 0F", 4, "Failed to decode changedBits"},
    });

    BACnetNotificationParametersChangeOfValueNewValue changed;
    const bool bits[] = {true, false};
    ASSERT_TRUE(changed.SetBits(bits, 2));
    ExpectRoundTrip(changed, "0A 06 80");
    ASSERT_TRUE(changed.SetReal(1.5F));
    EXPECT_FALSE(changed.GetBits().IsValid());
    ExpectRoundTrip(changed, "1C 3F C0 00 00");
    const BACnetNotificationParametersChangeOfValueNewValue none;
    ExpectEncodeRefused(none, true, 5, {kAbort, 0, "Invalid BACnetNotificationParametersChangeOfValueNewValue object"});
}

}  // namespace
}  // namespace ZyrBACnetStack
