#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetEventParameterExtended.h"
#include "stack/parameters/BACnetEventParameterExtendedParameter.h"
#include "stack/parameters/BACnetFaultParameterFaultExtended.h"
#include "stack/parameters/BACnetNotificationParametersExtended.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetExtendedParameters, Numbers) {
    const auto widest = DecodedWhole<BACnetEventParameterExtended>("0A FF FF 19 2A 2E 2F");
    EXPECT_EQ(widest.VendorId().GetValue(), 65535U);
    EXPECT_EQ(widest.GetParameterCount(), 0U);
    EXPECT_EQ(widest.GetParameter(0), nullptr);
    EXPECT_EQ(widest.GetEncodedLength(), 7);
    BACnetFaultParameterFaultExtended refused;
    ExpectDecodeRefused(refused, FromHex("0B 01 00 00 19 2A 2E 2F"),
                        {kReject, 6, "Decoded vendorId=[65536] exceeds Unsigned16"});
    EXPECT_FALSE(refused.VendorId().IsValid());

    BACnetFaultParameterFaultExtended fault;
    {
        StackLogCapture log;
        EXPECT_FALSE(fault.SetVendorId(65536));
        EXPECT_TRUE(log.Contains("vendorId=[65536] exceeds Unsigned16"));
    }
    EXPECT_TRUE(fault.SetVendorId(65535));
    EXPECT_FALSE(fault.IsValid());
    EXPECT_TRUE(fault.SetExtendedFaultType(42));
    EXPECT_TRUE(fault.IsValid());
    EXPECT_EQ(fault.GetVendorId(), 65535U);
    EXPECT_EQ(fault.GetExtendedFaultType(), 42U);
    ExpectRoundTrip(fault, "0A FF FF 19 2A 2E 2F");
}

TEST(BACnetExtendedParameters, Parameters) {
    ExpectDecodeRefusals<BACnetEventParameterExtended>({
        {"09 07 19 2A 2E D0 2F", 4,
         "No alternative of the extended event parameter CHOICE for application tagNumber=[13]"},
        {"09 07 19 2A 2E E0 2F", 4,
         "No alternative of the extended event parameter CHOICE for application tagNumber=[14]"},
        {"09 07 19 2A 2E F0 0F 2F", 4,
         "No alternative of the extended event parameter CHOICE for application tagNumber=[15]"},
        {"09 07 19 2A 2E 19 01 2F", 4, "Expected the reference [0] opening tag, got context tagNumber=[1]"},
        {"09 07 19 2A 2E 21 05", 4, "Failed to decode parameters"},
        {"09 07 19 2A 2E 0E 19 55 0F 2F", 4, "Failed to decode the reference of the extended event parameter"},
    });
    ExpectDecodeRefusals<BACnetNotificationParametersExtended>({
        {"09 07 19 2A 2E 1E 1F 2F", 4, "Expected the property-value [0] opening tag, got context tagNumber=[1]"},
    });

    // The same parameters in another order are other values.
    const auto ordered = DecodedWhole<BACnetEventParameterExtended>("09 07 19 2A 2E 21 05 10 2F");
    const auto swapped = DecodedWhole<BACnetEventParameterExtended>("09 07 19 2A 2E 10 21 05 2F");
    EXPECT_FALSE(ordered.IsEqual(&swapped));
    ASSERT_NE(ordered.GetParameter(1), nullptr);
    EXPECT_EQ(ordered.GetParameter(2), nullptr);

    BACnetEventParameterExtended arm = ordered;
    EXPECT_FALSE(arm.InsertParameterAndTakeControl(nullptr));
    EXPECT_FALSE(arm.InsertParameterAndTakeControl(new BACnetEventParameterExtendedParameter()));
    EXPECT_EQ(arm.GetParameterCount(), 2U);
    EXPECT_TRUE(arm.IsValid());
}

TEST(BACnetExtendedParameters, ParameterHoldsOneAlternative) {
    BACnetEventParameterExtendedParameter parameter;
    EXPECT_FALSE(parameter.SetPrimitiveAndTakeControl(nullptr));
    ASSERT_TRUE(parameter.SetPrimitiveAndTakeControl(new BACnetPrimitiveUINT(5)));
    EXPECT_FALSE(parameter.IsReference());
    ExpectRoundTrip(parameter, "21 05");

    // An invalid reference is refused and the primitive stays; a valid one
    // replaces it.
    EXPECT_FALSE(parameter.SetReferenceAndTakeControl(new BACnetDeviceObjectPropertyReference()));
    ASSERT_NE(parameter.GetPrimitive(), nullptr);
    ASSERT_TRUE(parameter.SetReferenceAndTakeControl(new BACnetDeviceObjectPropertyReference(
        BACnetObjectType::kAnalogInput, 1, BACnetPropertyIdentifier::kPresentValue, false, 0, false, 0)));
    EXPECT_TRUE(parameter.IsReference());
    EXPECT_EQ(parameter.GetPrimitive(), nullptr);
    ExpectRoundTrip(parameter, "0E 0C 00 00 00 01 19 55 0F");

    const BACnetEventParameterExtendedParameter empty;
    ExpectEncodeRefused(empty, true, 4, {kAbort, 0, "Invalid BACnetEventParameterExtendedParameter object"});
}

}  // namespace
}  // namespace ZyrBACnetStack
