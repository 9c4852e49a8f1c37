#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetListElementRequest.h"
#include "stack/services/BACnetListElementProcessor.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/stack/services/ServiceTestBed.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/ServiceBits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;

// Alarm_Values of Life Safety Point 1, elements 10 and 21.
const std::string kAlarmValues = "0C 05 40 00 01 19 07 3E 91 0A 91 15 3F";

TEST(BACnetListElementRequest, Codec) {
    const auto add = DecodedWhole<BACnetAddListElementRequest>(kAlarmValues);
    ExpectRoundTrip(add, kAlarmValues);
    EXPECT_EQ(add.GetListOfElements().GetNumberOfObjects(), 2u);
    const auto remove = DecodedWhole<BACnetRemoveListElementRequest>(kAlarmValues);
    ExpectRoundTrip(remove, kAlarmValues);
    EXPECT_FALSE(remove.IsEqual(&add));
    ExpectEveryCutRefused<BACnetAddListElementRequest>(FromHex(kAlarmValues), BACnetObjectBase::kNoContextTag,
                                                       kAnyKind);

    ExpectDecodes<BACnetAddListElementRequest>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"a fourth member [4]", "0C 05 40 00 01 19 07 4E 91 0A 4F", 0,
         "Expected context tag 3 (listOfElements) in AddListElement-Request", 4},
    });
    ExpectDecodeRejected<BACnetRemoveListElementRequest>(
        "0C 05 40 00 01 19 07 4E 91 0A 4F", 4, "Expected context tag 3 (listOfElements) in RemoveListElement-Request");
    const BACnetRemoveListElementRequest invalid;
    ExpectEncodeRefusals({
        {"not valid", &invalid, true, 16, {kAbort, 0, "Invalid BACnetRemoveListElementRequest object"}},
        {"no room", &add, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
    });
}

class ListElementProcessor : public ServiceTestBed {
protected:
    ListElementProcessor() {
        EXPECT_TRUE(database_.AddObject(kDevice, Id(ObjectType::kEscalator, 1)));
        EXPECT_TRUE(Device()->SetPropertyEnabled(Id(ObjectType::kEscalator, 1), Property::kFaultSignals, true));
        EXPECT_TRUE(Device()->SetPropertyWritable(Id(ObjectType::kEscalator, 1), Property::kFaultSignals, true));
        host_.Hold(ObjectType::kEscalator, 1, Property::kFaultSignals, FakePropertyHost::EnumList{{10, 21}});
    }

    BACnetStackErrorContainer Add(std::initializer_list<BACnetObjectBase*> objects) {
        BACnetAbstractSyntaxType elements;
        for (BACnetObjectBase* object : objects) {
            EXPECT_TRUE(elements.InsertObjectAndTakeOwnership(object));
        }
        BACnetAddListElementRequest request;
        EXPECT_TRUE(request.SetRequest(ObjectType::kEscalator, 1, Property::kFaultSignals, false, 0, elements));
        BACnetSimpleACKPDU ack(BACnetConfirmedServiceChoice::kAddListElement, 1);
        BACnetStackErrorContainer error;
        CaptureStackLog([&] { BACnetListElementProcessor::ProcessAdd(Callbacks(), Device(), &request, &error, &ack); });
        return error;
    }
};

TEST_F(ListElementProcessor, ChangesTheListOrNamesTheFirstFailedElement) {
    host_.ClearCalls();
    const BACnetStackErrorContainer added = Add({new BACnetPrimitiveENUM(30)});
    EXPECT_FALSE(added.IsSet());
    EXPECT_EQ(host_.CallsStartingWith("Set").size(), 3u);

    host_.ClearCalls();
    const BACnetStackErrorContainer refused =
        Add({new BACnetPrimitiveENUM(40), new BACnetPrimitiveENUM(50), new BACnetPrimitiveUINT(60)});
    ASSERT_TRUE(refused.IsSet());
    EXPECT_EQ(refused.GetErrorClass(), BACnetErrorClass::kProperty);
    EXPECT_EQ(refused.GetCode(), BACnetErrorCode::kInvalidDataType);
    EXPECT_EQ(refused.GetFirstFailedElementNumber(), 3u);
    EXPECT_TRUE(host_.CallsStartingWith("Set").empty());

    BACnetStackErrorContainer missing;
    CaptureStackLog(
        [&] { BACnetListElementProcessor::ProcessRemove(Callbacks(), Device(), nullptr, &missing, nullptr); });
    ExpectRecord(missing, kAbort, 0);
}

}  // namespace

namespace ResponderTest {
namespace {

TEST_F(ResponderTestBed, ListElementRefusalsAreChangeListErrors) {
    ASSERT_TRUE(database_.SetServiceEnabled(kDevice, ZyrTest::ServiceBit::kRemoveListElement, true));
    // Object_Name of the Device is no list: element 0.
    Receive("00 05 04 09 0C 02 00 00 01 19 4D 3E 72 00 41 3F");
    EXPECT_EQ(Host::Take(), std::vector<std::string>{kNpdu + "50 04 09 0E 91 05 91 16 0F 19 00"});
}

}  // namespace
}  // namespace ResponderTest
}  // namespace ZyrBACnetStack
