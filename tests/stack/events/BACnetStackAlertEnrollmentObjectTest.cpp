/*
 * Drives an Alert Enrollment through its property interface and compares the encoded octets with
 * expected hex text. One helper writes a value without host callbacks, and the other reads a
 * property and fails the test if it is not served. The test moves from defaults to accepted writes
 * to refusals, and it separates a refusal, which fills the error container, from a property the
 * object does not know, which leaves the container unset.
 */
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetStackAlertEnrollmentObject.h"
#include "tests/stack/events/FaultAlgorithmTestValues.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;

bool Write(BACnetStackAlertEnrollmentObject& alert, std::uint32_t property, const BACnetAbstractSyntaxType& value,
           BACnetStackErrorContainer& error) {
    return alert.SetProperty(1, BACnetObjectType::kAlertEnrollment, 1, property, false, 0, nullptr, &error, &value);
}

std::string Read(const BACnetStackAlertEnrollmentObject& alert, std::uint32_t property) {
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    EXPECT_TRUE(alert.GetProperty(property, false, 0, &error, &value)) << property;
    return EncodeValue(value).hex;
}

TEST(BACnetStackAlertEnrollmentObject, PropertiesOfAnAlertSource) {
    BACnetStackAlertEnrollmentObject alert;
    // 82 is a bit string of two octets, 05 the count of unused bits, and E0 the bits 1110 0000:
    // three transitions, all set.
    EXPECT_EQ(Read(alert, Property::kEventEnable), "82 05 E0");
    EXPECT_EQ(Read(alert, Property::kAckedTransitions), "82 05 E0");
    EXPECT_EQ(Read(alert, Property::kEventState), "91 00");
    EXPECT_EQ(Read(alert, Property::kEventDetectionEnable), "10");
    alert.SetPresentValue(BACnetPrimitiveObjectIdentifier(BACnetObjectType::kAnalogInput, 3));
    // C4 is an object identifier of four octets: type 0 in the top ten bits, instance 3 in the low
    // 22.
    EXPECT_EQ(Read(alert, Property::kPresentValue), "C4 00 00 00 03");

    BACnetStackErrorContainer error;
    ASSERT_TRUE(Write(alert, Property::kNotifyType, Holding(new BACnetPrimitiveENUM(1)), error));
    EXPECT_EQ(Read(alert, Property::kNotifyType), "91 01");
    // The bits true, false, true fill an octet from the top: 1010 0000, hence A0.
    ASSERT_TRUE(Write(alert, Property::kEventEnable, Bits({true, false, true}), error));
    EXPECT_EQ(Read(alert, Property::kEventEnable), "82 05 A0");

    for (const std::uint32_t property :
         {Property::kAckedTransitions, Property::kEventState, Property::kPresentValue, Property::kEventTimeStamps}) {
        SCOPED_TRACE(property);
        BACnetStackErrorContainer refused;
        // A Boolean is the wrong type for these properties too, yet the refusal must be about
        // access, not data type.
        EXPECT_FALSE(Write(alert, property, Holding(new BACnetPrimitiveBOOL(true)), refused));
        ExpectRecord(refused, BACnetStackErrorContainer::kError, BACnetErrorCode::kWriteAccessDenied);
    }
    BACnetStackErrorContainer refused;
    BACnetAbstractSyntaxType value;
    // The property holds three time stamps, indexed from 1, so 4 is the first index past the end.
    EXPECT_FALSE(alert.GetProperty(Property::kEventTimeStamps, true, 4, &refused, &value));
    ExpectRecord(refused, BACnetStackErrorContainer::kError, BACnetErrorCode::kInvalidArrayIndex);
    // Not an Alert Enrollment's property: neither served nor refused.
    BACnetStackErrorContainer untouched;
    EXPECT_FALSE(Write(alert, Property::kEventAlgorithmInhibit, Holding(new BACnetPrimitiveBOOL(true)), untouched));
    EXPECT_FALSE(alert.GetProperty(Property::kReliabilityEvaluationInhibit, false, 0, &untouched, &value));
    // One container served both calls, so this check covers the write and the read.
    EXPECT_FALSE(untouched.IsSet());
}

}  // namespace
}  // namespace ZyrBACnetStack
