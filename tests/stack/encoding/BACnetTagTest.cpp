/*
 * Pins the tag header codec to literal octets, in both directions: a row of the vector table gives
 * the fields to encode and the octets that must come out, and the same octets are then decoded
 * back to the fields. The later tests cover what the table cannot: refused input, the line between
 * a length and a bracket, and the walk over nested tags. A refusal shows as a return of 0, and log
 * text is read through a StackLogCapture opened before the call under test. The bit helpers at the
 * end need no tag.
 */
#include "stack/encoding/BACnetBitOperations.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetTag.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

constexpr auto kApp = BACnetTag::kApplication;
constexpr auto kCtx = BACnetTag::kContextSpecific;

// One header as fields and as octets. In the context class a lengthValueType of 6 or 7 means an
// opening or closing bracket, so a content length of 6 or 7 in that class cannot be written as a
// row here.
struct TagVector {
    const char* what;
    std::uint8_t number;
    BACnetTag::TagClass tagClass;
    std::uint32_t lengthValueType;
    Octets octets;
};

// The first octet holds the tag number in its high four bits, the class in bit 3 and the length in
// the low three. A number above 14 puts F in the high bits and follows in its own octet, so
// context 20 closing is FF 14. Low bits of 5 announce a length that follows: one octet up to 253,
// FE and two octets up to 65535, FF and four octets beyond. 70000 is 0x11170, which gives 75 FF 00
// 01 11 70.
const TagVector kTagVectors[] = {
    {"application Unsigned, length 1", 2, kApp, 1, {0x21}},
    {"context 0, length 5", 0, kCtx, 5, {0x0D, 0x05}},
    {"context 3 opening", 3, kCtx, 6, {0x3E}},
    {"context 3 closing", 3, kCtx, 7, {0x3F}},
    {"context 20 opening", 20, kCtx, 6, {0xFE, 0x14}},
    {"context 20 closing", 20, kCtx, 7, {0xFF, 0x14}},
    {"context 20, length 0", 20, kCtx, 0, {0xF8, 0x14}},
    {"application 7, length 253", 7, kApp, 253, {0x75, 0xFD}},
    {"application 7, length 254", 7, kApp, 254, {0x75, 0xFE, 0x00, 0xFE}},
    {"application 7, length 300", 7, kApp, 300, {0x75, 0xFE, 0x01, 0x2C}},
    {"application 7, length 65535", 7, kApp, 65535, {0x75, 0xFE, 0xFF, 0xFF}},
    {"application 7, length 70000", 7, kApp, 70000, {0x75, 0xFF, 0x00, 0x01, 0x11, 0x70}},
    {"application 5, length 8", 5, kApp, 8, {0x55, 0x08}},
    {"application 7, length 6", 7, kApp, 6, {0x75, 0x06}},
    {"context 254, length 4294967295", 254, kCtx, 0xFFFFFFFF, {0xFD, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
};

TEST(BACnetTag, EncodesAndDecodesTheVectors) {
    for (const auto& v : kTagVectors) {
        SCOPED_TRACE(v.what);
        const BACnetTag tag(v.number, v.tagClass, v.lengthValueType);
        ASSERT_TRUE(tag.IsValid());
        EXPECT_EQ(tag.GetEncodedLength(), v.octets.size());

        // The longest vector takes 7 octets, so the room of 16 never decides the result.
        std::array<std::uint8_t, 16> out{};
        BACnetStackErrorContainer error;
        const auto written = tag.Encode(out.data(), static_cast<std::uint16_t>(out.size()), &error);
        // The hex text is built from the returned count, so a wrong count fails here as well as a
        // wrong octet.
        EXPECT_EQ(Hex(out.data(), written), Hex(v.octets));

        BACnetTag decoded;
        const auto read = decoded.Decode(v.octets.data(), static_cast<std::uint16_t>(v.octets.size()), &error);
        EXPECT_EQ(read, v.octets.size());
        EXPECT_TRUE(decoded.IsValid());
        EXPECT_EQ(decoded.GetTagNumber(), v.number);
        EXPECT_EQ(decoded.GetClass(), v.tagClass);
        EXPECT_EQ(decoded.GetLengthValueType(), v.lengthValueType);
        // The same container went through Encode and Decode, so this one check covers both.
        EXPECT_FALSE(error.IsSet());
    }
}

TEST(BACnetTag, ExtendedLengthBitDecidesBetweenLengthAndBracket) {
    BACnetStackErrorContainer error;
    // An extended length of 6 in the context class is a length, not an opening tag.
    const Octets extendedSix = {0x0D, 0x06};
    BACnetTag tag;
    // 0x0D is number 0, context class, low bits 5, so the 6 is taken from the second octet. The
    // same 6 in the low bits, as in 0x0E, would open a bracket.
    ASSERT_EQ(tag.Decode(extendedSix.data(), 2, &error), 2);
    EXPECT_EQ(tag.GetLengthValueType(), 6u);
    EXPECT_TRUE(tag.IsExtendedLength());
    EXPECT_FALSE(tag.IsOpeningTag());
    EXPECT_FALSE(tag.IsClosingTag());
    EXPECT_TRUE(tag.IsContextTag(0));

    // The same tag with the bit cleared is written as an opening tag.
    BACnetTag opening(1, kCtx, 6);
    EXPECT_FALSE(opening.IsExtendedLength());
    std::array<std::uint8_t, 4> out{};
    ASSERT_EQ(opening.Encode(out.data(), 4, &error), 1);
    // Number 1 gives 0x10, the context class adds 0x08 and the opening form adds 6.
    EXPECT_EQ(out[0], 0x1E);
    EXPECT_TRUE(opening.IsOpeningTag(1));
    EXPECT_FALSE(opening.IsOpeningTag(2));

    // 0x76 in the application class is a length of 6; it comes back in the extended form.
    const Octets applicationSix = {0x76};
    ASSERT_EQ(tag.Decode(applicationSix.data(), 1, &error), 1);
    EXPECT_EQ(tag.GetLengthValueType(), 6u);
    EXPECT_FALSE(tag.IsOpeningTag());
    ASSERT_EQ(tag.Encode(out.data(), 4, &error), 2);
    EXPECT_EQ(Hex(out.data(), 2), "75 06");

    // A non-minimal extended length is accepted.
    const Octets longForm = {0x75, 0xFE, 0x00, 0x03};
    // FE announces two length octets, 00 03, although 3 would have fitted in the low bits of the
    // first octet.
    ASSERT_EQ(tag.Decode(longForm.data(), 4, &error), 4);
    EXPECT_EQ(tag.GetLengthValueType(), 3u);
    // An extended tag number below 15 is accepted too.
    const Octets longNumber = {0xF9, 0x02};
    // 0xF9 carries the context class and length 1, while the number 2 is read from the second
    // octet.
    ASSERT_EQ(tag.Decode(longNumber.data(), 2, &error), 2);
    EXPECT_TRUE(tag.IsContextTag(2));
    EXPECT_FALSE(error.IsSet());
}

// A header that ends too early is refused in silence, while the reserved tag number 255 also
// leaves a log line. In neither case is the error container set, so the return of 0 and the
// invalid tag are what tells the caller.
TEST(BACnetTag, DecodeRefusesCutShortAndReservedHeaders) {
    struct Case {
        const char* what;
        Octets octets;
        const char* log;  // nullptr: no log line
    } cases[] = {
        {"empty", {}, nullptr},
        {"extended tag number missing", {0xF8}, nullptr},
        {"extended tag number 255", {0xF9, 0xFF}, "tagNumber octet is 255, which is reserved by ASHRAE (cl. 20.2.1.2)"},
        {"length octet missing", {0x75}, nullptr},
        {"two length octets cut short", {0x75, 0xFE, 0x01}, nullptr},
        {"four length octets cut short", {0x75, 0xFF, 0x00, 0x01, 0x11}, nullptr},
        {"extended number then length cut short", {0xFD, 0x20, 0xFF, 0x00}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetStackErrorContainer error;
        // The tag starts with usable fields, so IsValid turning false shows that a failed Decode
        // does not leave the earlier header standing.
        BACnetTag tag(4, kCtx, 1);
        StackLogCapture log;
        EXPECT_EQ(tag.Decode(c.octets.data(), static_cast<std::uint16_t>(c.octets.size()), &error), 0);
        EXPECT_FALSE(tag.IsValid());
        EXPECT_FALSE(error.IsSet());
        if (c.log == nullptr) {
            EXPECT_EQ(log.Text(), "");
        } else {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
    }
    BACnetTag tag;
    // Null octets are refused even with a nonzero length, and the error container may be null as
    // well.
    EXPECT_EQ(tag.Decode(nullptr, 5, nullptr), 0);
}

TEST(BACnetTag, EncodeRefusesTooLittleRoomAndInvalidTags) {
    std::array<std::uint8_t, 8> out{};
    const BACnetTag opening20(20, kCtx, 6);
    {
        StackLogCapture log;
        EXPECT_EQ(opening20.Encode(out.data(), 1, nullptr), 0);
        EXPECT_TRUE(log.Contains("Error: Insufficient buffer capacity to encode the tag: required=[2] available=[1]"))
            << log.Text();
    }
    const BACnetTag longLength(7, kApp, 300);
    // Length 300 needs four octets, 75 FE 01 2C, so room for 3 is refused and room for 4 is just
    // enough.
    EXPECT_EQ(longLength.Encode(out.data(), 3, nullptr), 0);
    EXPECT_EQ(longLength.Encode(out.data(), 4, nullptr), 4);

    // Null output, no room at all and a tag without content return 0 without a log line, unlike
    // the short buffer above. This capture starts after the refusal at 3 octets so that its text
    // stays out of the final check.
    StackLogCapture log;
    EXPECT_EQ(opening20.Encode(nullptr, 8, nullptr), 0);
    EXPECT_EQ(opening20.Encode(out.data(), 0, nullptr), 0);
    EXPECT_EQ(BACnetTag().Encode(out.data(), 8, nullptr), 0);
    EXPECT_EQ(log.Text(), "");
}

TEST(BACnetTag, TagNumber255IsRefusedEverywhere) {
    StackLogCapture log;
    BACnetTag fromConstructor(255, kCtx, 6);
    EXPECT_FALSE(fromConstructor.IsValid());

    BACnetTag tag(3, kApp, 1);
    EXPECT_FALSE(tag.Set(255, kCtx, 0));
    EXPECT_FALSE(tag.SetTagNumber(255));
    // The refused Set also asked for the context class. The tag is still application 3, so a
    // refused call changes neither number nor class.
    EXPECT_EQ(tag.GetTagNumber(), 3);
    EXPECT_FALSE(tag.IsContextSpecific());
    EXPECT_TRUE(log.Contains("tagNumber 255 is reserved by ASHRAE (cl. 20.2.1.2) and cannot be set"));
}

TEST(BACnetTag, SetLengthValueTypeDerivesTheExtendedLengthBit) {
    struct Case {
        BACnetTag::TagClass tagClass;
        std::uint32_t value;
        bool extended;
    } cases[] = {
        {kApp, 4, false}, {kApp, 5, true}, {kApp, 7, true}, {kApp, 8, true},
        {kCtx, 4, false}, {kCtx, 5, false}, {kCtx, 6, false}, {kCtx, 7, false}, {kCtx, 8, true},
    };
    for (const auto& c : cases) {
        BACnetTag tag;
        // The class goes in first because the bit depends on class and value together: 7 sets it
        // in the application class but is a closing bracket, without the bit, in the context
        // class.
        tag.SetClass(c.tagClass);
        tag.SetLengthValueType(c.value);
        EXPECT_EQ(tag.IsExtendedLength(), c.extended) << c.tagClass << " " << c.value;
        // Class and length alone do not make a tag valid; no tag number has been set.
        EXPECT_FALSE(tag.IsValid());
    }
}

TEST(BACnetTag, DecodeAndCheckBrackets) {
    BACnetStackErrorContainer error;
    const Octets closing3 = {0x3F};
    BACnetTag tag;
    {
        StackLogCapture log;
        // 0x3F decodes without trouble as closing tag 3, but 2 was asked for. The mismatch returns
        // 0 and also invalidates the tag, so the decoded header does not stay behind as if it had
        // been accepted.
        EXPECT_EQ(tag.DecodeAndCheckClosingTag(closing3.data(), 1, &error, 2), 0);
        EXPECT_TRUE(log.Contains("::ZyrBACnetStack::BACnetTag::DecodeAndCheckClosingTag() in file: "));
        EXPECT_TRUE(log.Contains("Error: Not a closing tag with the correct tag number=[2]")) << log.Text();
        EXPECT_FALSE(tag.IsValid());
    }
    EXPECT_EQ(tag.DecodeAndCheckClosingTag(closing3.data(), 1, &error, 3), 1);
    EXPECT_TRUE(tag.IsValid());
    {
        StackLogCapture log;
        // Right number, wrong kind of bracket: the octet closes 3 where an opening 3 is wanted.
        EXPECT_EQ(tag.DecodeAndCheckOpeningTag(closing3.data(), 1, &error, 3), 0);
        EXPECT_TRUE(log.Contains("Not an opening tag with the correct tag number=[3]"));
    }
    {
        StackLogCapture log;
        EXPECT_EQ(tag.DecodeAndCheckOpeningTag(closing3.data(), 0, &error, 3), 0);
        EXPECT_TRUE(log.Contains("Invalid parameters "));
    }
    {
        // 0x75 announces a length octet that is not there, so decoding itself fails. Its log text
        // differs from the one for a wrong bracket.
        const Octets cut = {0x75};
        StackLogCapture log;
        EXPECT_EQ(tag.DecodeAndCheckOpeningTag(cut.data(), 1, &error, 3), 0);
        EXPECT_TRUE(log.Contains("Error Decoding tag "));
    }
    const Octets opening20 = {0xFE, 0x14};
    EXPECT_EQ(tag.DecodeAndCheckOpeningTag(opening20.data(), 2, &error, 20), 2);
    EXPECT_FALSE(error.IsSet());
}

// The result counts the octets taken up by whole tags with their content. The first primitives row
// is 2 for 21 05, 5 for 44 and its four octets, and 3 for 1A 01 00, together 10. In 11 10 the low
// bits are BOOLEAN values, so the first tag does not swallow the second as content. An unmatched
// closing tag ends the walk without being counted: 21 01 3F 00 gives 2.
TEST(BACnetTag, WellFormedLengthWalksToTheEndOrAnUnmatchedClosingTag) {
    struct Case {
        const char* what;
        const char* hex;
        std::optional<std::uint16_t> length;  // nothing: not well formed
    } cases[] = {
        {"nothing", "", 0},
        {"application and context primitives", "21 05 44 41 F0 00 00 1A 01 00", 10},
        {"a BOOLEAN holds its value in the tag", "11 10", 2},
        {"an extended length", "65 06 00 01 02 03 04 05", 8},
        {"nested brackets", "3E 4E 21 01 4F 3F", 6},
        {"stops before a closing tag it did not open", "21 01 3F 00", 2},
        {"content cut short", "44 41 F0 00", std::nullopt},
        {"an extended length cut short", "65 06 00 01", std::nullopt},
        {"a header cut short", "F9", std::nullopt},
        {"an opening tag never closed", "3E 21 01", std::nullopt},
        {"closed by another tag number", "3E 21 01 4F", std::nullopt},
        {"an application tag in the opening form", "26 00 00 00 00 00 00", std::nullopt},
        {"a BOOLEAN of 2", "12", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Octets octets = ZyrTest::FromHex(c.hex);
        EXPECT_EQ(BACnetTag::WellFormedLength(octets.data(), static_cast<std::uint16_t>(octets.size())), c.length);
    }
    // The first half opens context 0 and the second half closes it, one level deeper than the walk
    // allows. The brackets match, so depth alone is the reason for the refusal.
    Octets deep(2 * (BACnetTag::kMaxWalkDepth + 1), 0x0E);
    std::fill(deep.begin() + BACnetTag::kMaxWalkDepth + 1, deep.end(), std::uint8_t{0x0F});
    EXPECT_EQ(BACnetTag::WellFormedLength(deep.data(), static_cast<std::uint16_t>(deep.size())), std::nullopt);
    // Dropping the first opening and the last closing tag leaves exactly kMaxWalkDepth matched
    // pairs, which must be walked to the end.
    deep.erase(deep.begin());
    deep.pop_back();
    EXPECT_EQ(BACnetTag::WellFormedLength(deep.data(), static_cast<std::uint16_t>(deep.size())), deep.size());
}

TEST(BitOperations, GetTestAndSetBits) {
    EXPECT_EQ(GetBit(0x80, 7), 1);
    EXPECT_EQ(GetBit(0x80, 6), 0);
    // An octet has bits 0 to 7. Bit 8 reads as 0 here, and SetBit below returns its input
    // unchanged for it.
    EXPECT_EQ(GetBit(0xFF, 8), 0);
    EXPECT_TRUE(TestMask(0x0C, 0x04));
    EXPECT_FALSE(TestMask(0x0C, 0x03));
    EXPECT_EQ(SetBit(0x00, 3, 1), 0x08);
    EXPECT_EQ(SetBit(0xFF, 0, 0), 0xFE);
    EXPECT_EQ(SetBit(0x5A, 8, 1), 0x5A);
    // A bit value of 2 counts as set: the result is 0x02, not 2 shifted to 0x04.
    EXPECT_EQ(SetBit(0x00, 1, 2), 0x02);
}

}  // namespace
}  // namespace ZyrBACnetStack
