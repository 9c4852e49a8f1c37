#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetPrimitiveNULL, ValidFromTheStartAndEncodesWhateverItsFlag) {
    BACnetPrimitiveNULL value;
    EXPECT_TRUE(value.IsValid());
    ExpectRoundTrip(value, "00");
    value.Reset();
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(EncodeValue(value).hex, "00");
    EXPECT_EQ(value.GetEncodedLength(), 1);
}

TEST(BACnetPrimitiveNULL, ContextForms) {
    const struct {
        std::uint8_t tag;
        const char* hex;
    } cases[] = {{2, "28"}, {0, "08"}, {14, "E8"}, {20, "F8 14"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        BACnetPrimitiveNULL value;
        value.SetContextTag(c.tag);
        EXPECT_EQ(EncodeValueWithContext(value, c.tag).hex, c.hex);
        EXPECT_EQ(value.GetEncodedLength(), FromHex(c.hex).size());

        BACnetPrimitiveNULL decoded;
        EXPECT_EQ(DecodeValueWithContext(decoded, c.hex, c.tag).octets, FromHex(c.hex).size());
        EXPECT_TRUE(decoded.IsValid());
        EXPECT_EQ(decoded.GetContextTag(), c.tag);
    }
    BACnetPrimitiveNULL fromApplication;
    ASSERT_EQ(DecodeValue(fromApplication, "00").octets, 1);
    EXPECT_EQ(fromApplication.GetContextTag(), BACnetObjectBase::kNoContextTag);
    fromApplication.SetContextTag(2);
    EXPECT_EQ(fromApplication.GetContextTag(), 2);
    RenderableAttributes attributes;
    EXPECT_TRUE(fromApplication.GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{{"context", "2"}, {"datatype", "0"}, {"datatypeLabel", "Null"}}));
    EXPECT_EQ(fromApplication.GetValueText(), "");
}

TEST(BACnetPrimitiveNULL, Refusals) {
    ExpectDecodeRefusals<BACnetPrimitiveNULL>({
        {"01", 4, "Error: Invalid application NULL tag - expected tag number 0 and value 0"},
        {"10", 4, "Error: Invalid application NULL tag - expected tag number 0 and value 0"},
        {"29 00", 4, "Error: Invalid context NULL tag - expected value 0, got=[1]"},
        {"2E", 4, "Error: Invalid context NULL tag - expected value 0, got=[6]"},
        {"F8", 4, "Error: Can not extract Property length "},
    });
    // No octets: refused before the value is touched, so a fresh NULL stays valid.
    BACnetPrimitiveNULL untouched;
    const std::string text = CaptureStackLog([&] { EXPECT_EQ(DecodeValue(untouched, "").error.GetCode(), 0); });
    EXPECT_TRUE(Contains(text, "Invalid parameters ")) << text;
    EXPECT_TRUE(untouched.IsValid());

    const BACnetPrimitiveNULL null;
    BACnetPrimitiveNULL contextNull;
    contextNull.SetContextTag(20);
    ExpectEncodeRefusals({
        {"no room", &null, true, 0, {kAbort, 4, "Error: Out of buffer space, segmentation not supported"}},
        {"context tag 20, one octet short", &contextNull, true, 1,
         {kAbort, 4, "Error: Failed to encode a contexted null"}},
    });

    BACnetStackErrorContainer error;
    StackLogCapture log;
    EXPECT_EQ(contextNull.Encode(nullptr, 4, &error), 0);
    EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
    EXPECT_EQ(error.GetCode(), 0);
    EXPECT_TRUE(log.Contains("Invalid parameters."));
}

TEST(BACnetPrimitiveNULL, EqualToEveryNullAndNothingElse) {
    BACnetPrimitiveNULL value;
    BACnetPrimitiveNULL contextNull;
    contextNull.SetContextTag(5);
    contextNull.Reset();
    EXPECT_TRUE(value.IsEqual(&contextNull));
    const BACnetPrimitiveBOOL falseValue(false);
    EXPECT_FALSE(value.IsEqual(&falseValue));
    EXPECT_FALSE(falseValue.IsEqual(&value));
    EXPECT_FALSE(value.IsEqual(nullptr));
    EXPECT_EQ(value.GetName(), "Null");
}

}  // namespace
}  // namespace ZyrBACnetStack
