#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::Concat;
using ZyrTest::kAbort;
using ZyrTest::kReject;
using ZyrTest::Octets;
using ZyrTest::Refusal;
using ZyrTest::StackLogCapture;

constexpr int kApplication = -1;

Octets OctetsOf(const std::string& text) {
    return Octets(text.begin(), text.end());
}

BACnetPrimitiveCharSTRING Make(const std::string& text, std::int32_t characterSet, int contextTag) {
    BACnetPrimitiveCharSTRING value;
    EXPECT_TRUE(value.SetValue(text, characterSet));
    if (contextTag != kApplication) {
        value.SetContextTag(static_cast<std::uint8_t>(contextTag));
    }
    return value;
}

TEST(BACnetPrimitiveCharSTRING, EncodesAndDecodesTheVectors) {
    const std::string ucs2("\0A\0B", 4);  // character set 4: two octets per character
    const std::string longest(255, 'z');
    struct Case {
        const char* what;
        std::string text;
        std::int32_t characterSet;
        int contextTag;
        Octets expected;
    } cases[] = {
        {"AB", "AB", 0, kApplication, {0x73, 0x00, 0x41, 0x42}},
        {"empty", "", 0, kApplication, {0x71, 0x00}},
        {"three octets", "abc", 0, kApplication, {0x74, 0x00, 0x61, 0x62, 0x63}},
        {"four octets", "abcd", 0, kApplication, {0x75, 0x05, 0x00, 0x61, 0x62, 0x63, 0x64}},
        {"four octets, context 2", "abcd", 0, 2, {0x2D, 0x05, 0x00, 0x61, 0x62, 0x63, 0x64}},
        {"five octets, context 1", "abcde", 0, 1, Concat({0x1D, 0x06, 0x00}, OctetsOf("abcde"))},
        {"six octets, context 1", "abcdef", 0, 1, Concat({0x1D, 0x07, 0x00}, OctetsOf("abcdef"))},
        {"three octets, context 20", "abc", 0, 20, {0xFC, 0x14, 0x00, 0x61, 0x62, 0x63}},
        {"character set 4", ucs2, 4, kApplication, Concat({0x75, 0x05, 0x04}, OctetsOf(ucs2))},
        {"255 octets", longest, 5, kApplication, Concat({0x75, 0xFE, 0x01, 0x00, 0x05}, OctetsOf(longest))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BACnetPrimitiveCharSTRING value = Make(c.text, c.characterSet, c.contextTag);
        ZyrTest::ExpectRoundTrip(value, c.expected);

        BACnetPrimitiveCharSTRING decoded;
        BACnetStackErrorContainer error;
        decoded.Decode(c.expected.data(), static_cast<std::uint16_t>(c.expected.size()), &error);
        EXPECT_EQ(decoded.GetValue(), c.text);
        EXPECT_EQ(decoded.GetCharacterSet(), static_cast<std::uint32_t>(c.characterSet));
    }
}

TEST(BACnetPrimitiveCharSTRING, NeverSetEncodesAsTheEmptyText) {
    BACnetPrimitiveCharSTRING value;
    BACnetStackErrorContainer error;
    std::uint8_t out[4] = {};
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(value.GetEncodedLength(), 2);
    EXPECT_EQ(ZyrTest::Hex(out, value.Encode(out, 4, &error)), "71 00");

    value = Make("xyz", 3, 4);
    value.Reset();
    EXPECT_EQ(ZyrTest::Hex(out, value.Encode(out, 4, &error)), "71 00");
}

TEST(BACnetPrimitiveCharSTRING, DecodeTakesTextsLongerThanSetValueDoes) {
    const std::string text(300, 'q');
    const Octets encoded = Concat({0x75, 0xFE, 0x01, 0x2D, 0x00}, OctetsOf(text));
    BACnetPrimitiveCharSTRING value;
    BACnetStackErrorContainer error;
    EXPECT_EQ(value.Decode(encoded.data(), static_cast<std::uint16_t>(encoded.size()), &error), encoded.size());
    EXPECT_EQ(value.GetLength(), 300u);
    ZyrTest::ExpectRoundTrip(value, encoded);
}

TEST(BACnetPrimitiveCharSTRING, EveryCutShortEncodingIsRefused) {
    constexpr std::uint16_t kNone = BACnetObjectBase::kNoContextTag;
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveCharSTRING>({0x73, 0x00, 0x41, 0x42}, kNone);
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveCharSTRING>({0x71, 0x00}, kNone);
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveCharSTRING>(Concat({0x75, 0xFE, 0x01, 0x2D, 0x00}, Octets(300, 0x71)),
                                                             kNone);
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveCharSTRING>(Concat({0x1D, 0x07, 0x00}, OctetsOf("abcdef")), 1);
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveCharSTRING>({0xFC, 0x14, 0x00, 0x61, 0x62, 0x63}, 20);
}

TEST(BACnetPrimitiveCharSTRING, DecodeRefusals) {
    const ZyrTest::DecodeRefusalCase cases[] = {
        {"no octets", {}, {kReject, 0, "Invalid parameters"}},
        {"character set 6", {0x71, 0x06}, {kReject, 6, "character set=[6] is not one defined by cl. 20.2.9"}},
        {"no character-set octet", {0x70}, {kReject, 4, "CharacterString truncated - missing encoding octet"}},
        {"length 0", {0x70, 0x00}, {kReject, 4, "Malformed packet, string length <= 0, [0]"}},
        {"one text octet missing", {0x74, 0x00, 0x61, 0x62}, {kReject, 0, "Not enough bytes to read"}},
        {"application tag 6", {0x61, 0x00}, {kReject, 4, "Invalid application tag"}},
        {"length octet missing", {0x75}, {kReject, 4, "Could not extract BACnet Tag"}},
        {"length 65535", {0x75, 0xFE, 0xFF, 0xFF, 0x00, 0x61}, {kReject, 0, "Not enough bytes to read"}},
        {"length 4294967295", {0x75, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, {kReject, 0, "Not enough bytes to read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetPrimitiveCharSTRING value = Make("old", 0, 3);
        ZyrTest::ExpectDecodeRefused(value, c.input, c.refusal);
        if (!c.input.empty()) {
            EXPECT_FALSE(value.IsValid());
            EXPECT_EQ(value.GetValue(), "");
            EXPECT_EQ(value.GetEncodedLength(), 2);
        }
    }
}

TEST(BACnetPrimitiveCharSTRING, EncodeRefusals) {
    const BACnetPrimitiveCharSTRING three = Make("abc", 0, kApplication);
    BACnetPrimitiveCharSTRING decodedLong;
    const Octets longEncoding = Concat({0x75, 0xFE, 0x01, 0x2C, 0x00}, Octets(299, 0x61));
    BACnetStackErrorContainer decodeError;
    ASSERT_EQ(decodedLong.Decode(longEncoding.data(), static_cast<std::uint16_t>(longEncoding.size()), &decodeError),
              longEncoding.size());
    ZyrTest::ExpectEncodeRefusals({
        {"no buffer", &three, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"capacity 0", &three, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"capacity 1", &three, true, 1, {kAbort, 4, "Not enough space to encode this object"}},
        {"one octet short",
         &three,
         true,
         4,
         {kAbort, 4, "Error_insufficient_space. max_length=[4], message_offset=[1], value.size+encoding=[4]"}},
        // The four-octet tag does not fit: the caller may still retry with more room.
        {"no room for the tag", &decodedLong, true, 3, {kAbort, 4, "size<=0"}},
    });
}

TEST(BACnetPrimitiveCharSTRING, ShortOfRoomLogsTheTextEscapedAndCut) {
    const std::string secret = std::string("pass\x1b[2J\nword", 13) + std::string(100, 'x');
    const BACnetPrimitiveCharSTRING value = Make(secret, 0, kApplication);
    std::uint8_t out[8] = {};
    BACnetStackErrorContainer error;
    StackLogCapture log;
    EXPECT_EQ(value.Encode(out, 8, &error), 0);
    EXPECT_TRUE(log.Contains("Value=[pass\\x1B[2J\\x0Aword" + std::string(19, 'x') + "...]\n")) << log.Text();
    EXPECT_EQ(log.Text().find('\x1b'), std::string::npos);
    EXPECT_EQ(log.Text().find(std::string(20, 'x')), std::string::npos);
}

TEST(BACnetPrimitiveCharSTRING, SetValueAndConstructors) {
    BACnetPrimitiveCharSTRING value = Make("keep", 0, kApplication);
    const std::string tooLong(256, 'a');
    {
        StackLogCapture log;
        EXPECT_FALSE(value.SetValue(tooLong, 0));
        EXPECT_EQ(log.Text(), "");
    }
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(value.GetValue(), "keep");

    for (const std::int32_t characterSet : {6, -1}) {
        StackLogCapture log;
        EXPECT_FALSE(value.SetValue("x", characterSet));
        EXPECT_FALSE(value.IsValid());
        EXPECT_EQ(value.GetValue(), "keep");
        EXPECT_TRUE(log.Contains("Invalid character string encoding=[" +
                                 std::to_string(static_cast<std::uint32_t>(characterSet)) +
                                 "], must be between 0 and 5 inclusively"));
    }

    const BACnetPrimitiveCharSTRING fromText("hello");
    EXPECT_TRUE(fromText.IsValid());
    EXPECT_EQ(std::string(fromText.GetCString()), "hello");
    EXPECT_EQ(fromText.GetCString()[5], '\0');
    EXPECT_EQ(fromText.GetCharacterSet(), 0u);

    const std::uint8_t octets[] = {0x00, 0x41};
    const BACnetPrimitiveCharSTRING fromOctets(octets, 2, 4);
    EXPECT_TRUE(fromOctets.IsValid());
    EXPECT_EQ(fromOctets.GetValue(), std::string("\0A", 2));
    EXPECT_EQ(fromOctets.GetCharacterSet(), 4u);
    {
        StackLogCapture log;
        const BACnetPrimitiveCharSTRING missing(nullptr, 3, 0);
        EXPECT_FALSE(missing.IsValid());
        EXPECT_TRUE(log.Contains("Error: Value is null parameters"));
    }
    EXPECT_TRUE(BACnetPrimitiveCharSTRING(nullptr, 0, 0).IsValid());
}

TEST(BACnetPrimitiveCharSTRING, EqualityCopyAndRendering) {
    const BACnetPrimitiveCharSTRING utf8 = Make("AB", 0, 1);
    const BACnetPrimitiveCharSTRING sameText = Make("AB", 0, kApplication);
    const BACnetPrimitiveCharSTRING otherSet = Make("AB", 1, 1);
    EXPECT_TRUE(utf8.IsEqual(&sameText));
    EXPECT_FALSE(utf8.IsEqual(&otherSet));
    EXPECT_FALSE(utf8.IsEqual(nullptr));

    BACnetPrimitiveCharSTRING assigned;
    assigned = otherSet;
    ZyrTest::ExpectSameAsOriginal(otherSet, assigned);

    const BACnetPrimitiveCharSTRING ucs2 = Make(std::string("\0A", 2), 4, kApplication);
    EXPECT_EQ(ucs2.GetName(), "CharacterString");
    EXPECT_EQ(ucs2.GetValueText(), std::string("\0A", 2));
    RenderableAttributes attributes;
    EXPECT_TRUE(ucs2.GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{{"datatype", "7"},
                                                {"datatypeLabel", "CharacterString"},
                                                {"encoding", "4"},
                                                {"length", "2"}}));
}

}  // namespace
}  // namespace ZyrBACnetStack
