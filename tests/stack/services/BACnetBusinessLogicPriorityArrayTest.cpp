/*
 * Reads Priority_Array through the stack and through its per-datatype members, with a fake host
 * that holds a value in a chosen slot. A slot takes up to two questions: the Bool callback tells
 * whether it is NULL, and if it is not, the callback of the datatype gives the value. The first
 * tests check the full array, single slots and the failures that end a read early. The last one
 * calls the members directly to check their encodings and buffer limits.
 */
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/app/PropertyTestBed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::ErrorOf;
using ZyrTest::kNone;
using ZyrTest::PropertyTestBed;
using Host = ZyrTest::FakePropertyHost;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

constexpr int kProperty = BACnetErrorClass::kProperty;

// Joins the copies with single spaces, as the encoded hex is written: 00 three times gives "00 00
// 00". Zero times gives an empty string.
std::string Repeated(const std::string& hex, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += (text.empty() ? "" : " ") + hex;
    }
    return text;
}

// Priority_Array read as a property: slot by slot from the host, first
// whether the slot is NULL, then its value.
TEST(BACnetBusinessLogicPriorityArray, ReadsTheSlotsFromTheHost) {
    PropertyTestBed bed;
    bed.Host().Hold(ObjectType::kAnalogOutput, 1, Property::kPriorityArray, 21.5F, 8);
    // REAL 21.5: tag 44, then the four bytes of the float.
    const std::string real = "44 41 AC 00 00";
    // Seven NULLs, the value in slot 8 and eight more NULLs make up the 16 slots. Index 0 asks for
    // the size, 21 10, which is Unsigned 16; index 16 is the last slot and 17 is already invalid.
    const struct {
        bool useArrayIndex;
        std::uint32_t arrayIndex;
        ZyrTest::Record record;
        std::string hex;
    } cases[] = {
        {false, 0, kNone, Repeated("00", 7) + " " + real + " " + Repeated("00", 8)},
        {true, 0, kNone, "21 10"},
        {true, 8, kNone, real},
        {true, 16, kNone, "00"},
        {true, 17, ErrorOf(kProperty, BACnetErrorCode::kInvalidArrayIndex), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useArrayIndex << " " << c.arrayIndex);
        const auto outcome =
            bed.Read(ObjectType::kAnalogOutput, 1, Property::kPriorityArray, c.useArrayIndex, c.arrayIndex);
        EXPECT_EQ(outcome.ok, c.record.kind == ZyrTest::kNoRecord) << outcome.log;
        ZyrTest::ExpectRecordOf(outcome.error, c.record);
        EXPECT_EQ(outcome.hex, c.hex);
    }
}

TEST(BACnetBusinessLogicPriorityArray, StopsAtTheFirstSlotTheHostFails) {
    PropertyTestBed bed;
    // Not NULL, but no REAL to give.
    bed.Host().Hold(ObjectType::kAnalogOutput, 1, Property::kPriorityArray, Host::Text{"?"}, 3);
    const auto outcome = bed.Read(ObjectType::kAnalogOutput, 1, Property::kPriorityArray);
    ZyrTest::ExpectRecordOf(outcome.error, ErrorOf(kProperty, BACnetErrorCode::kValueNotInitialized));
    EXPECT_TRUE(ZyrTest::Contains(outcome.log, "Failed to get the value array for the priorityArray")) << outcome.log;
    // Slots 1 and 2 are NULL and take one call each. Slot 3 is not, so its value is asked for;
    // that fails, and slots 4 to 16 are not asked about.
    EXPECT_EQ(bed.Host().Calls(), (std::vector<std::string>{"GetBool 1:1 87[1]", "GetBool 1:1 87[2]",
                                                            "GetBool 1:1 87[3]", "GetReal 1:1 87[3]"}));

    // Slot 2 comes before the bad value in slot 3, so this time the read ends at the NULL question
    // and logs the other message.
    bed.Host().Refuse(ObjectType::kAnalogOutput, 1, Property::kPriorityArray, 31, 2);
    const auto isNullRefused = bed.Read(ObjectType::kAnalogOutput, 1, Property::kPriorityArray);
    EXPECT_TRUE(ZyrTest::Contains(isNullRefused.log, "Failed to get the isNull array for the priorityArray"))
        << isNullRefused.log;

    for (const bool withoutBool : {false, true}) {
        SCOPED_TRACE(withoutBool ? "no Bool callback" : "no REAL callback");
        PropertyTestBed missing;
        // A reference, so that clearing a callback changes the host's own table. Either one
        // missing is enough to refuse the read.
        auto& callbacks = missing.Host().Callbacks();
        if (withoutBool) {
            callbacks.CallbackGetPropertyBool = nullptr;
        } else {
            callbacks.CallbackGetPropertyReal = nullptr;
        }
        const auto refused = missing.Read(ObjectType::kAnalogOutput, 1, Property::kPriorityArray);
        ZyrTest::ExpectRecordOf(refused.error, ErrorOf(kProperty, BACnetErrorCode::kValueNotInitialized));
        EXPECT_TRUE(ZyrTest::Contains(refused.log, "Missing necessary callbacks to get the priority array"))
            << refused.log;
    }
}

// The member follows the datatype of Present_Value; a channel's is read as
// REAL. The buffer members take no more than their buffers hold.
TEST(BACnetBusinessLogicPriorityArray, ReadsEachDatatypeWithinItsBuffer) {
    PropertyTestBed bed;
    const std::uint32_t channel = PropertyTestBed::Id(ObjectType::kChannel, 1);
    bed.Host().Hold(ObjectType::kChannel, 1, Property::kPriorityArray, 2.5F, 1);
    BACnetAbstractSyntaxType value;
    EXPECT_TRUE(BACnetBusinessLogic::GetPriorityArray(&bed.Device(), channel, true, 1, bed.Callbacks(), &value));
    EXPECT_EQ(ZyrTest::EncodeValue(value).hex, "44 40 20 00 00");

    using Member = bool (*)(const BACnetStackCallbackTable*, std::uint32_t, std::uint32_t, bool, std::uint32_t,
                            BACnetAbstractSyntaxType*);
    // Fills the capacity of 256 exactly: it passes the length check that 257 fails, and is then
    // refused by the value class.
    const std::string text256(256, 'x');
    // A ReportedLength of 300 or 257 lets the host claim more than the buffer takes, and the
    // member has to refuse it. The text held with character set 4 is encoded as 73 00 61 62, where
    // 00 is the set. For BOOLEAN the same callback answers both questions, so the held true has to
    // come out as a value, 11, and not as NULL.
    const struct {
        const char* what;
        Member member;
        Host::Value held;
        bool ok;
        const char* hex;
        const char* log;
    } cases[] = {
        {"octet string", BACnetBusinessLogic::GetPriorityArrayOctetString, Host::Octets{{1, 2}}, true, "62 01 02",
         nullptr},
        {"an octet string longer than its buffer", BACnetBusinessLogic::GetPriorityArrayOctetString,
         Host::ReportedLength{300}, false, "",
         "GetPriorityArrayOctetString() in file"},
        {"a character string longer than its buffer", BACnetBusinessLogic::GetPriorityArrayCharString,
         Host::ReportedLength{257}, false, "",
         "CallbackGetPropertyCharString reported a length [257] longer than its capacity [256]"},
        {"a character string the value class cannot hold", BACnetBusinessLogic::GetPriorityArrayCharString,
         Host::Text{text256}, false, "", "returned a value the stack cannot hold, length [256]"},
        {"character set 0 whatever the host says", BACnetBusinessLogic::GetPriorityArrayCharString,
         Host::Text{"ab", 4}, true, "73 00 61 62", nullptr},
        {"a bit string longer than its buffer", BACnetBusinessLogic::GetPriorityArrayBitString,
         Host::ReportedLength{257}, false, "",
         "CallbackGetPropertyBitString reported more elements [257] than its capacity [256]"},
        {"Unsigned", BACnetBusinessLogic::GetPriorityArrayUInt, Host::UInt{7}, true, "21 07", nullptr},
        {"Enumerated", BACnetBusinessLogic::GetPriorityArrayEnum, Host::Enum{1}, true, "91 01", nullptr},
        {"Date", BACnetBusinessLogic::GetPriorityArrayDate, Host::Date{124, 5, 6, 1}, true, "A4 7C 05 06 01",
         nullptr},
        {"BOOLEAN asks the Bool callback twice", BACnetBusinessLogic::GetPriorityArrayBool, true, true, "11",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyTestBed members;
        // Held in slot 5 and asked for in slot 5 below; the two have to agree, since a slot
        // without a value reads as NULL.
        members.Host().Hold(ObjectType::kAnalogOutput, 1, Property::kPriorityArray, c.held, 5);
        BACnetAbstractSyntaxType slot;
        bool ok = false;
        const std::string log = ZyrTest::CaptureStackLog([&] {
            ok = c.member(members.Callbacks(), PropertyTestBed::kDevice,
                          PropertyTestBed::Id(ObjectType::kAnalogOutput, 1), true, 5, &slot);
        });
        EXPECT_EQ(ok, c.ok) << log;
        // The hex is compared only on success and the log only on failure, so log may be null in
        // the rows that succeed.
        if (c.ok) {
            EXPECT_EQ(ZyrTest::EncodeValue(slot).hex, c.hex);
        } else {
            EXPECT_TRUE(ZyrTest::Contains(log, c.log)) << log;
        }
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
