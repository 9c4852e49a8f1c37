#include "stack/datatypes/BACnetSequenceOfPropertyValue.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

CodecResult DecodeWithType(BACnetSequenceOfPropertyValue& list, const Octets& input, std::uint16_t objectType) {
    const ExactBlock block(input);
    CodecResult result;
    result.octets = list.DecodeWithObjectType(block.Data(), block.Size(), objectType, &result.error);
    return result;
}

TEST(BACnetSequenceOfPropertyValue, DecodeWithObjectType) {
    // Present_Value and Out_Of_Service of an Analog Value, then the closing
    // tag of the enclosing value, which is left unread.
    const Octets values = FromHex("09 55 2E 44 42 28 00 00 2F 09 51 2E 10 2F 1F");
    BACnetSequenceOfPropertyValue list;
    const CodecResult decoded = DecodeWithType(list, values, 2);
    EXPECT_EQ(decoded.octets, 14);
    EXPECT_FALSE(decoded.error.IsSet());
    ASSERT_EQ(list.GetNumberOfElements(), 2u);
    EXPECT_TRUE(list.IsValid());
    EXPECT_EQ(list.GetElementAtOffset(1)->GetValue()->GetDatatypeAtOffset(0), BACnetStackDatatype::kBoolean);

    // Each value takes the datatype its property has in that object type:
    // Relinquish_Default is an enumeration in a Binary Output and a REAL in
    // an Analog Output, which refuses the enumeration. The refused value
    // stays in the list, not valid, with the error of its property, and the
    // values after it decode; so does one out of its range (an Access Door's
    // Present_Value 4).
    const Octets relinquishDefault = FromHex("09 68 2E 91 01 2F");
    EXPECT_EQ(DecodeWithType(list, relinquishDefault, 4).octets, 6);
    EXPECT_EQ(list.GetElementAtOffset(0)->GetValue()->GetDatatypeAtOffset(0), BACnetStackDatatype::kEnumerated);
    EXPECT_FALSE(list.GetElementAtOffset(0)->GetValueRefusal().has_value());
    const struct {
        std::uint16_t objectType;
        std::string refusedValue;
        std::uint16_t errorCode;
    } refusals[] = {{1, "09 68 2E 91 01 2F", 9}, {30, "09 55 2E 91 04 2F", 37}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.refusedValue);
        CodecResult refused;
        CaptureStackLog(
            [&] { refused = DecodeWithType(list, FromHex(r.refusedValue + " 09 51 2E 10 2F"), r.objectType); });
        EXPECT_EQ(refused.octets, 11);
        EXPECT_FALSE(refused.error.IsSet());
        ASSERT_EQ(list.GetNumberOfElements(), 2u);
        const BACnetPropertyValue& first = *list.GetElementAtOffset(0);
        EXPECT_FALSE(first.IsValid());
        ASSERT_TRUE(first.GetValueRefusal().has_value());
        EXPECT_EQ(first.GetValueRefusal()->errorClass, 2);
        EXPECT_EQ(first.GetValueRefusal()->errorCode, r.errorCode);
        EXPECT_TRUE(list.GetElementAtOffset(1)->IsValid());
    }
    // A value whose tags do not close still fails the list.
    CodecResult broken;
    const std::string log = CaptureStackLog([&] { broken = DecodeWithType(list, FromHex("09 68 2E 91 01"), 1); });
    EXPECT_EQ(broken.octets, 0);
    EXPECT_TRUE(Contains(log, "Error decoding BACnetPropertyValue in BACnetSequenceOfPropertyValue")) << log;
    EXPECT_FALSE(list.IsValid());
    EXPECT_EQ(list.GetNumberOfElements(), 0u);

    // An immediate closing tag: an empty, valid list and nothing consumed.
    const CodecResult empty = DecodeWithType(list, FromHex("1F"), 2);
    EXPECT_EQ(empty.octets, 0);
    EXPECT_TRUE(list.IsValid());

    CodecResult none;
    const std::string noneLog = CaptureStackLog([&] { none = DecodeWithType(list, {}, 2); });
    ExpectRefusal(none, noneLog, {kReject, 0, "Invalid parameters"});
    EXPECT_FALSE(list.IsValid());
}

TEST(BACnetSequenceOfPropertyValue, TakesAtMost4096Values) {
    const auto values = [](std::size_t count) {
        Octets octets;
        for (std::size_t i = 0; i < count; ++i) {
            for (const std::uint8_t octet : FromHex("09 51 2E 10 2F")) {
                octets.push_back(octet);
            }
        }
        return octets;
    };
    BACnetSequenceOfPropertyValue list;
    const Octets most = values(4096);
    EXPECT_EQ(DecodeWithType(list, most, 2).octets, most.size());
    EXPECT_EQ(list.GetNumberOfElements(), 4096u);
    CodecResult refused;
    const std::string log = CaptureStackLog([&] { refused = DecodeWithType(list, values(4097), 2); });
    ExpectRefusal(refused, log, {kAbort, 1, "element count exceeds STACK_OPTION_MAX_SEQUENCE_OF_ELEMENTS=[4096]"});
    EXPECT_EQ(list.GetNumberOfElements(), 0u);
}

}  // namespace
}  // namespace ZyrBACnetStack
