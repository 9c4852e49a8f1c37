#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetPDU.h"
#include "stack/parameters/BACnetCreateObjectACK.h"
#include "stack/parameters/BACnetCreateObjectError.h"
#include "stack/parameters/BACnetCreateObjectRequest.h"
#include "stack/parameters/BACnetDeleteObjectRequest.h"
#include "stack/services/BACnetObjectLifecycleProcessor.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/stack/services/ServiceTestBed.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/ServiceBits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;

// An Analog Value with Present_Value 20.0.
const std::string kAnalogValue = "0E 09 02 0F 1E 09 55 2E 44 41 A0 00 00 2F 1F";

TEST(BACnetCreateObjectRequest, Codec) {
    const auto withValues = DecodedWhole<BACnetCreateObjectRequest>(kAnalogValue);
    ExpectRoundTrip(withValues, kAnalogValue);
    EXPECT_EQ(withValues.GetListOfInitialValues().GetNumberOfElements(), 1u);
    EXPECT_EQ(withValues.GetObjectSpecifier().GetObjectType(), 2);
    const auto byIdentifier = DecodedWhole<BACnetCreateObjectRequest>("0E 1C 00 80 00 05 0F");
    ExpectRoundTrip(byIdentifier, "0E 1C 00 80 00 05 0F");
    EXPECT_TRUE(byIdentifier.GetListOfInitialValues().GetNumberOfElements() == 0);
    // Whatever the value's own decoder recorded, a list that is there must decode.
    ExpectDecodes<BACnetCreateObjectRequest>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"a value cut short", "0E 09 02 0F 1E 09 55 2E 44 41 2F 1F", 0, "listOfInitialValues is present but malformed",
         4},
        {"a list not closed", "0E 09 02 0F 1E 09 55 2E 44 41 A0 00 00 2F", 0,
         "listOfInitialValues is present but malformed", 4},
        {"a primitive tag 1", "0E 09 02 0F 19 01", 0, "listOfInitialValues is present but malformed", 4},
    });

    const auto remove = DecodedWhole<BACnetDeleteObjectRequest>("C4 00 80 00 05");
    ExpectRoundTrip(remove, "C4 00 80 00 05");
    EXPECT_EQ(remove.GetValue().GetObjectInstance(), 5u);
    const BACnetCreateObjectACK ack(BACnetPrimitiveObjectIdentifier(2, 10));
    ExpectRoundTrip(ack, "C4 00 80 00 0A");
    // Both take the object identifier application-tagged only.
    const auto identifierRefusals = {
        DecodeRefusal{"0C 00 80 00 05", 4, "Failed to decode the object identifier"},
        DecodeRefusal{"3C 00 80 00 05", 4, "Failed to decode the object identifier"},
        DecodeRefusal{"21 05", 4, "Failed to decode the object identifier"},
        DecodeRefusal{"C4 00 80", 4, "Failed to decode the object identifier"},
    };
    ExpectDecodeRefusals<BACnetDeleteObjectRequest>(identifierRefusals);
    ExpectDecodeRefusals<BACnetCreateObjectACK>(identifierRefusals);
    const BACnetCreateObjectError error(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType, 3);
    ExpectRoundTrip(error, "0E 91 02 91 09 0F 19 03");
    const std::unique_ptr<BACnetErrorBase> fromFactory(BACnetErrorFactory(BACnetConfirmedServiceChoice::kCreateObject));
    ASSERT_NE(dynamic_cast<BACnetCreateObjectError*>(fromFactory.get()), nullptr);
    EXPECT_EQ(fromFactory->GetErrorChoice(), BACnetConfirmedServiceChoice::kCreateObject);

    const BACnetDeleteObjectRequest invalid;
    ExpectEncodeRefusals({
        {"not valid", &invalid, true, 16, {kAbort, 0, "Invalid BACnetDeleteObjectRequest object"}},
        {"no room", &withValues, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
    });
}

// Device 5 of the bed, which has Analog Value 1.
class ObjectLifecycle : public ServiceTestBed {
protected:
    static constexpr std::uint16_t kAnalogValue = ObjectType::kAnalogValue;

    struct Answer {
        BACnetStackErrorContainer error;
        std::unique_ptr<BACnetPDU> reply;
        int errorClass = -1, errorCode = -1;
        std::uint32_t element = 0;
        std::uint32_t created = 0;
    };

    Answer Create(const BACnetCreateObjectRequest& request) {
        Answer answer;
        BACnetPDU* reply = nullptr;
        CaptureStackLog([&] {
            BACnetObjectLifecycleProcessor::ProcessCreate(Callbacks(), Device(), &request, 7, &answer.error, &reply,
                                                          nullptr);
        });
        answer.reply.reset(reply);
        if (auto* errorPdu = dynamic_cast<BACnetErrorPDU*>(reply)) {
            const auto* error = dynamic_cast<const BACnetCreateObjectError*>(errorPdu->GetError());
            EXPECT_NE(error, nullptr);
            if (error != nullptr) {
                answer.errorClass = static_cast<int>(error->GetError().GetErrorClass());
                answer.errorCode = static_cast<int>(error->GetError().GetErrorCode());
                answer.element = error->GetFirstFailedElementNumber();
            }
        } else if (auto* complexAck = dynamic_cast<BACnetComplexACKPDU*>(reply)) {
            const auto* ack = dynamic_cast<const BACnetCreateObjectACK*>(
                complexAck->GetServiceAckForChoice(BACnetConfirmedServiceChoice::kCreateObject));
            EXPECT_NE(ack, nullptr);
            answer.created = ack != nullptr ? ack->GetValue().GetObjectInstance() : 0;
        }
        return answer;
    }
    Answer CreateByType(std::uint16_t type, const BACnetSequenceOfPropertyValue* values = nullptr) {
        BACnetObjectSpecifier specifier;
        specifier.SetObjectType(type);
        BACnetCreateObjectRequest request;
        EXPECT_TRUE(request.SetCreateObjectRequest(specifier, values));
        return Create(request);
    }
    Answer CreateFrom(const std::string& hex) {
        BACnetCreateObjectRequest request;
        EXPECT_NE(DecodeValue(request, hex).octets, 0) << hex;
        return Create(request);
    }
    BACnetStackErrorContainer Delete(std::uint16_t type, std::uint32_t instance) {
        BACnetStackErrorContainer error;
        CaptureStackLog(
            [&] { BACnetObjectLifecycleProcessor::ProcessDelete(Callbacks(), Device(), type, instance, &error); });
        return error;
    }
    static void ExpectError(const BACnetStackErrorContainer& error, int errorClass, int errorCode) {
        ASSERT_TRUE(error.IsSet());
        EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kError);
        EXPECT_EQ(error.GetErrorClass(), errorClass);
        EXPECT_EQ(error.GetCode(), errorCode);
    }
    static BACnetPropertyValue* Value(std::uint32_t property, BACnetObjectBase* value) {
        return new BACnetPropertyValue(property, new BACnetAbstractSyntaxType(value), false, 0, false, 0);
    }
};

TEST_F(ObjectLifecycle, CreatesOnlyWhatTheDeviceMarkedCreatable) {
    const Answer unsupported = CreateByType(ObjectType::kBinaryValue);
    EXPECT_EQ(std::vector<int>({unsupported.errorClass, unsupported.errorCode}),
              std::vector<int>({BACnetErrorClass::kObject, BACnetErrorCode::kUnsupportedObjectType}));
    EXPECT_EQ(unsupported.element, 0u);
    const Answer notCreatable = CreateByType(kAnalogValue);
    EXPECT_EQ(notCreatable.errorCode, BACnetErrorCode::kDynamicCreationNotSupported);
    EXPECT_FALSE(notCreatable.error.IsSet());

    ASSERT_TRUE(Device()->SetObjectTypeCreatable(kAnalogValue, true));
    for (const std::uint32_t instance : {5u, 9u}) {
        ASSERT_TRUE(database_.AddObject(kDevice, Id(kAnalogValue, instance)));
    }
    const std::uint32_t revision = Device()->GetDatabaseRevision();
    const Answer created = CreateByType(kAnalogValue);
    EXPECT_EQ(created.created, 10u);
    EXPECT_TRUE(Device()->ObjectExists(Id(kAnalogValue, 10)));
    EXPECT_EQ(Device()->GetDatabaseRevision(), revision + 1);
    const Answer taken = CreateFrom("0E 1C 00 80 00 05 0F");
    EXPECT_EQ(taken.errorCode, BACnetErrorCode::kObjectIdentifierAlreadyExists);

    // Created, it may be deleted; what the host added may not.
    EXPECT_FALSE(Delete(kAnalogValue, 10).IsSet());
    EXPECT_FALSE(Device()->ObjectExists(Id(kAnalogValue, 10)));
    EXPECT_EQ(Device()->GetDatabaseRevision(), revision + 2);
    ExpectError(Delete(kAnalogValue, 10), BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
    ExpectError(Delete(kAnalogValue, 5), BACnetErrorClass::kObject, BACnetErrorCode::kObjectDeletionNotPermitted);
    ExpectError(Delete(ObjectType::kDevice, kDevice), BACnetErrorClass::kObject,
                BACnetErrorCode::kObjectDeletionNotPermitted);
}

TEST_F(ObjectLifecycle, AFailedInitialValueTakesTheObjectAway) {
    ASSERT_TRUE(Device()->SetObjectTypeCreatable(kAnalogValue, true));
    BACnetSequenceOfPropertyValue values;
    ASSERT_TRUE(values.InsertAndTakeControl(Value(Property::kOutOfService, new BACnetPrimitiveBOOL(false))));
    ASSERT_TRUE(values.InsertAndTakeControl(Value(Property::kPresentValue, new BACnetPrimitiveREAL(20.0f))));
    ASSERT_TRUE(values.InsertAndTakeControl(Value(Property::kPresentValue, new BACnetPrimitiveCharSTRING("x"))));
    const std::uint32_t revision = Device()->GetDatabaseRevision();
    const Answer refused = CreateByType(kAnalogValue, &values);
    EXPECT_EQ(std::vector<int>({refused.errorClass, refused.errorCode}),
              std::vector<int>({BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType}));
    EXPECT_EQ(refused.element, 3u);
    EXPECT_FALSE(Device()->ObjectExists(Id(kAnalogValue, 2)));
    EXPECT_EQ(Device()->GetDatabaseRevision(), revision + 2);

    // A priority out of range: rejected in the first value, the error of
    // the value in a later one.
    const Answer first = CreateFrom("0E 09 02 0F 1E 09 55 2E 44 41 A0 00 00 2F 39 00 1F");
    EXPECT_EQ(first.error.GetKind(), BACnetStackErrorContainer::kReject);
    EXPECT_EQ(first.error.GetCode(), 6);
    const Answer second = CreateFrom("0E 09 02 0F 1E 09 51 2E 10 2F 09 55 2E 44 41 A0 00 00 2F 39 11 1F");
    EXPECT_EQ(std::vector<int>({second.errorClass, second.errorCode}),
              std::vector<int>({BACnetErrorClass::kServices, BACnetErrorCode::kParameterOutOfRange}));
    EXPECT_EQ(second.element, 2u);
    EXPECT_FALSE(Device()->ObjectExists(Id(kAnalogValue, 2)));
    // A value its datatype refuses where it is decoded: the error of that
    // value (Present_Value REAL, given an enumeration).
    const Answer refusedByDatatype = CreateFrom("0E 09 02 0F 1E 09 51 2E 10 2F 09 55 2E 91 01 2F 1F");
    EXPECT_EQ(std::vector<int>({refusedByDatatype.errorClass, refusedByDatatype.errorCode}),
              std::vector<int>({BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType}));
    EXPECT_EQ(refusedByDatatype.element, 2u);
    EXPECT_FALSE(Device()->ObjectExists(Id(kAnalogValue, 2)));
}

}  // namespace

namespace ResponderTest {
namespace {

TEST_F(ResponderTestBed, CreateObjectIsRefusedForATypeNobodyMarkedCreatable) {
    ASSERT_TRUE(database_.SetServiceEnabled(kDevice, ZyrTest::ServiceBit::kCreateObject, true));
    ASSERT_TRUE(database_.SetServiceEnabled(kDevice, ZyrTest::ServiceBit::kDeleteObject, true));
    ASSERT_TRUE(database_.AddObject(kDevice, BACnetDBDevice::MakeObjectIdentifier(2, 1)));
    Receive("02 05 01 0A 0E 09 02 0F");
    EXPECT_EQ(Host::Take(), std::vector<std::string>{kNpdu + "50 01 0A 0E 91 01 91 04 0F 19 00"});
    ASSERT_TRUE(Device()->SetObjectTypeCreatable(2, true));
    Receive("02 05 02 0A 0E 09 02 0F");
    EXPECT_EQ(Host::Take(), std::vector<std::string>{kNpdu + "30 02 0A C4 00 80 00 02"});
    Receive("00 05 03 0B C4 00 80 00 02");
    EXPECT_EQ(Host::Take(), std::vector<std::string>{kNpdu + "20 03 0B"});
    Receive("00 05 04 0B C4 00 80 00 01");
    EXPECT_EQ(Host::Take(), std::vector<std::string>{kNpdu + "50 04 0B 91 01 91 17"});
}

}  // namespace
}  // namespace ResponderTest
}  // namespace ZyrBACnetStack
