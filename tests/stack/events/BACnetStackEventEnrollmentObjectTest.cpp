/*
 * Checks an Event Enrollment that has no event algorithm but can be given a fault algorithm by
 * writing Fault_Parameters. The fixture holds one enrollment and a callback table, and its helpers
 * write values, hand back the error container and read properties as hex text. Accepted parameters
 * show up in the fault type and the limit properties, while a refused write leaves the earlier
 * algorithm in place. Other tests cover read-only properties, reliability and the reference to the
 * monitored object.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetStackEventEnrollmentObject.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "stack/parameters/BACnetFaultParameterFaultCharacterstring.h"
#include "tests/stack/events/FaultAlgorithmTestValues.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;

// The test framework builds a new fixture for each test, so an algorithm or reference set in one
// test does not reach the next.
class BACnetStackEventEnrollmentObjectTest : public ::testing::Test {
protected:
    bool Write(std::uint32_t property, const BACnetAbstractSyntaxType& value, BACnetStackErrorContainer& error) {
        return enrollment_.SetProperty(1, BACnetObjectType::kEventEnrollment, 1, property, false, 0, &callbacks_,
                                       &error, &value);
    }
    // The Fault_Parameters of `hex` written; the error container it left.
    BACnetStackErrorContainer WriteFaultParameters(const std::string& hex) {
        BACnetStackErrorContainer error;
        const BACnetAbstractSyntaxType value = Holding(FaultParameters(hex).release());
        // The result of the write is dropped on purpose: callers judge by the container, where
        // unset means accepted.
        Write(Property::kFaultParameters, value, error);
        return error;
    }
    std::string Read(std::uint32_t property) {
        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType value;
        // A failed read is reported but does not stop the test, because a helper that returns a
        // value cannot use the fatal ASSERT macros.
        EXPECT_TRUE(enrollment_.GetProperty(property, false, 0, &error, &value)) << property;
        return EncodeValue(value).hex;
    }

    BACnetStackCallbackTable callbacks_;
    BACnetStackEventEnrollmentObject enrollment_;
};

TEST_F(BACnetStackEventEnrollmentObjectTest, FaultParametersInstallAnAlgorithm) {
    // A new enrollment has none: the none alternative, fault type 0.
    EXPECT_EQ(Read(Property::kFaultParameters), "08");
    // 91 is an enumerated value of one octet. Event type 14 hex is 20, the value for none.
    EXPECT_EQ(Read(Property::kFaultType), "91 00");
    EXPECT_EQ(Read(Property::kEventType), "91 14");

    // The outer tag pair 6E and 6F selects alternative 6. Inside, tag 0 holds the minimum REAL
    // 10.0 (41 20 00 00) and tag 1 the maximum REAL 20.0 (41 A0 00 00). The alternative number
    // becomes the fault type, and the maximum can be read back as the high limit.
    const char* range = "6E 0E 44 41 20 00 00 0F 1E 44 41 A0 00 00 1F 6F";
    EXPECT_FALSE(WriteFaultParameters(range).IsSet());
    EXPECT_EQ(Read(Property::kFaultType), "91 06");
    EXPECT_EQ(Read(Property::kFaultParameters), range);
    // The limit is read back as a plain REAL, without the context tags that wrap it in
    // Fault_Parameters.
    EXPECT_EQ(Read(Property::kFaultHighLimit), "44 41 A0 00 00");

    {
        // The capture has to exist before the write, or the message would be logged before
        // anything records it. The block ends it before the next capture starts.
        StackLogCapture log;
        // Still alternative 6, but the minimum is REAL 10.0 and the maximum the unsigned value 9.
        // The choice itself is well formed, so the error is value out of range and not invalid
        // data type.
        const BACnetStackErrorContainer error = WriteFaultParameters("6E 0E 44 41 20 00 00 0F 1E 21 09 1F 6F");
        ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kValueOutOfRange);
        EXPECT_TRUE(log.Contains("Fault_Parameters written with parameters the faultType=[6] algorithm cannot take"));
    }
    {
        // More fault texts than a decoded list holds, filled directly.
        auto* texts = new BACnetFaultParameterFaultCharacterstring();
        // 4097 is one more than the maximum of 4096, the smallest count that must be refused.
        for (int i = 0; i < 4097; ++i) {
            texts->InsertFaultValueAndTakeControl(new BACnetPrimitiveCharSTRING("x"));
        }
        auto* parameters = new BACnetFaultParameter();
        // Ownership moves inward to outward: the texts belong to the list, the list to the
        // parameters, and the parameters to the value written. Nothing here is deleted by hand.
        parameters->SetParameterAndTakeControl(texts);
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_FALSE(Write(Property::kFaultParameters, Holding(parameters), error));
        ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kValueOutOfRange);
        EXPECT_TRUE(log.Contains("list-of-fault-values size=[4097] exceeds the maximum of [4096]"));
    }
    // The algorithm before stays.
    EXPECT_EQ(Read(Property::kFaultParameters), range);

    BACnetStackErrorContainer error;
    StackLogCapture log;
    // A REAL is a valid value but no fault parameter at all, so this refusal is about the data
    // type, unlike the two above.
    EXPECT_FALSE(Write(Property::kFaultParameters, Holding(new BACnetPrimitiveREAL(1.0F)), error));
    ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kInvalidDataType);
    EXPECT_TRUE(log.Contains("Fault_Parameters written with something that is not a BACnetFaultParameter"));
}

TEST_F(BACnetStackEventEnrollmentObjectTest, ReadOnlyPropertiesAndReliability) {
    for (const std::uint32_t property :
         {Property::kEventType, Property::kObjectPropertyReference, Property::kEventParameters, Property::kFaultType}) {
        SCOPED_TRACE(property);
        BACnetStackErrorContainer error;
        // REAL does not fit these properties either. Expecting write access denied shows that the
        // read-only rule decides before the type does.
        EXPECT_FALSE(Write(property, Holding(new BACnetPrimitiveREAL(1.0F)), error));
        ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kWriteAccessDenied);
    }
    BACnetStackErrorContainer error;
    // No event algorithm: Event_Type NONE and the none alternative.
    EXPECT_EQ(Read(Property::kEventType), "91 14");
    // F8 is a context tag whose number does not fit in four bits and follows in the next octet: 14
    // hex, alternative 20, with no content.
    EXPECT_EQ(Read(Property::kEventParameters), "F8 14");

    EXPECT_EQ(Read(Property::kReliability), "91 00");
    enrollment_.SetMonitoredObjectFault(true);
    // 0E is 14, the reliability value for a fault of the monitored object.
    EXPECT_EQ(Read(Property::kReliability), "91 0E");
    ASSERT_TRUE(Write(Property::kReliabilityEvaluationInhibit, Holding(new BACnetPrimitiveBOOL(true)), error));
    // The fault flag is still set at this point. Inhibiting the evaluation is enough to bring the
    // reliability back to 0, no fault detected.
    EXPECT_EQ(Read(Property::kReliability), "91 00");
}

TEST_F(BACnetStackEventEnrollmentObjectTest, MonitoredObjectAndProperty) {
    // Without a reference the enrollment monitors nothing, not even the object it is pointed at
    // next.
    EXPECT_FALSE(enrollment_.IsMonitoringObject(BACnetObjectType::kAnalogInput, 1));
    enrollment_.SetObjectPropertyReference(BACnetDeviceObjectPropertyReference(
        BACnetObjectType::kAnalogInput, 1, Property::kPresentValue, false, 0, false, 0));
    EXPECT_TRUE(enrollment_.IsMonitoringObject(BACnetObjectType::kAnalogInput, 1));
    EXPECT_FALSE(enrollment_.IsMonitoringObject(BACnetObjectType::kAnalogInput, 2));
    EXPECT_TRUE(enrollment_.IsMonitoringObjectProperty(BACnetObjectType::kAnalogInput, 1, Property::kPresentValue));
    EXPECT_FALSE(enrollment_.IsMonitoringObjectProperty(BACnetObjectType::kAnalogInput, 1, Property::kStatusFlags));
    // Tag 0 holds the object identifier, analog input 1, and tag 1 the property, 55 hex or 85 for
    // Present_Value. The two optional members were passed as absent, so no octets follow.
    EXPECT_EQ(Read(Property::kObjectPropertyReference), "0C 00 00 00 01 19 55");
}

}  // namespace
}  // namespace ZyrBACnetStack
