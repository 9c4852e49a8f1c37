#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "stack/parameters/BACnetFaultParameterFaultCharacterstring.h"
#include "stack/parameters/BACnetFaultParameterFaultLifeSafety.h"
#include "stack/parameters/BACnetFaultParameterFaultListed.h"
#include "stack/parameters/BACnetFaultParameterFaultOutOfRange.h"
#include "stack/parameters/BACnetFaultParameterFaultOutOfRangeValue.h"
#include "stack/parameters/BACnetFaultParameterFaultStatusFlags.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetFaultParameterArms, OutOfRangeBuiltBySetters) {
    auto* arm = new BACnetFaultParameterFaultOutOfRange();
    arm->MinNormalValue().SetReal(10.0F);
    arm->MaxNormalValue().SetReal(90.0F);
    BACnetFaultParameter withoutUpdate;
    withoutUpdate.SetParameterAndTakeControl(arm->Clone());
    ASSERT_NE(withoutUpdate.GetArm(), nullptr);
    ExpectEncodeRefused(*withoutUpdate.GetArm(), true, 14,
                        {kAbort, 0, "Invalid BACnetFaultParameterFaultOutOfRange object"});

    arm->UpdateValidity();
    BACnetFaultParameter parameter;
    ASSERT_TRUE(parameter.SetParameterAndTakeControl(arm));
    ExpectRoundTrip(parameter, "6E 0E 44 41 20 00 00 0F 1E 44 42 B4 00 00 1F 6F");
}

TEST(BACnetFaultParameterArms, OutOfRangeValueHoldsOneAlternative) {
    BACnetFaultParameterFaultOutOfRangeValue value;
    EXPECT_EQ(value.GetChosen(), nullptr);
    value.SetReal(1.5F);
    value.SetUnsigned(7);
    EXPECT_FALSE(value.GetReal().IsValid());
    EXPECT_EQ(value.GetChosen(), &value.GetUnsigned());
    ExpectRoundTrip(value, "21 07");
    EXPECT_EQ(ElementNames(value), std::vector<std::string>{"Unsigned"});
    // An unsigned and a real of equal number are other values.
    BACnetFaultParameterFaultOutOfRangeValue real;
    real.SetReal(7.0F);
    BACnetFaultParameterFaultOutOfRangeValue zero;
    zero.SetDouble(0.0);
    BACnetFaultParameterFaultOutOfRangeValue integerZero;
    integerZero.SetInteger(0);
    EXPECT_FALSE(value.IsEqual(&real));
    EXPECT_FALSE(zero.IsEqual(&integerZero));

    ExpectDecodeRefusals<BACnetFaultParameterFaultOutOfRangeValue>({
        {"", 0, "Invalid parameters"},
        {"09 05", 4, "invalid tag for BACnetFaultParameterFaultOutOfRangeValue"},
        {"91 01", 4, "invalid tag for BACnetFaultParameterFaultOutOfRangeValue"},
        {"0F", 4, "invalid tag for BACnetFaultParameterFaultOutOfRangeValue"},
        {"44 41 20", 4, "Failed to decode real"},
    });
    const BACnetFaultParameterFaultOutOfRangeValue none;
    ExpectEncodeRefused(none, true, 5, {kAbort, 0, "Invalid BACnetFaultParameterFaultOutOfRangeValue object"});
    // A context-tagged end of the range is refused inside the arm.
    ExpectDecodeRefusals<BACnetFaultParameter>({
        {"6E 0E 09 05 0F 1E 21 09 1F 6F", 4, "invalid tag for BACnetFaultParameterFaultOutOfRangeValue"},
    });
}

TEST(BACnetFaultParameterArms, ListsOfFaultValues) {
    BACnetFaultParameterFaultCharacterstring texts;
    {
        StackLogCapture log;
        EXPECT_FALSE(texts.InsertFaultValueAndTakeControl(nullptr));
        EXPECT_TRUE(log.Contains("no faultValue to insert"));
    }
    EXPECT_EQ(texts.ListOfFaultValues().GetNumberOfElements(), 0U);
    EXPECT_FALSE(texts.IsValid());
    auto* text = new BACnetPrimitiveCharSTRING();
    text->SetValue("ab", 0);
    ASSERT_TRUE(texts.InsertFaultValueAndTakeControl(text));
    ExpectRoundTrip(texts, "0E 73 00 61 62 0F");

    // The life-safety arm needs its mode reference too.
    BACnetFaultParameterFaultLifeSafety lifeSafety;
    ASSERT_TRUE(lifeSafety.InsertFaultValueAndTakeControl(new BACnetLifeSafetyState(BACnetLifeSafetyState::kFault)));
    EXPECT_FALSE(lifeSafety.IsValid());
    {
        StackLogCapture log;
        EXPECT_FALSE(lifeSafety.SetModePropertyReference(1024, 1, BACnetPropertyIdentifier::kMode, false, 0, false, 0));
        EXPECT_TRUE(log.Contains("failed to set the modePropertyReference"));
    }
    EXPECT_FALSE(lifeSafety.IsValid());
    ASSERT_TRUE(lifeSafety.SetModePropertyReference(BACnetObjectType::kLifeSafetyPoint, 1,
                                                    BACnetPropertyIdentifier::kMode, false, 0, false, 0));
    ExpectRoundTrip(lifeSafety, "0E 91 03 0F 1E 0C 05 40 00 01 19 A0 1F");
}

TEST(BACnetFaultParameterArms, ReferenceSetters) {
    BACnetFaultParameterFaultStatusFlags statusFlags;
    ASSERT_TRUE(statusFlags.SetStatusFlagsReference(BACnetObjectType::kAnalogInput, 1,
                                                    BACnetPropertyIdentifier::kStatusFlags, false, 0, true, 5));
    ExpectRoundTrip(statusFlags, "0E 0C 00 00 00 01 19 6F 3C 02 00 00 05 0F");
    BACnetFaultParameterFaultListed listed;
    ASSERT_TRUE(listed.SetFaultListReference(BACnetObjectType::kAnalogInput, 1, BACnetPropertyIdentifier::kPresentValue,
                                             true, 2, false, 0));
    ExpectRoundTrip(listed, "0E 0C 00 00 00 01 19 55 29 02 0F");
    StackLogCapture log;
    EXPECT_FALSE(listed.SetFaultListReference(BACnetObjectType::kAnalogInput, 1,
                                              BACnetPropertyIdentifier::kPresentValue, false, 0, true, 4194304));
    EXPECT_TRUE(log.Contains("failed to set the faultListReference"));
    EXPECT_FALSE(listed.IsValid());
}

}  // namespace
}  // namespace ZyrBACnetStack
