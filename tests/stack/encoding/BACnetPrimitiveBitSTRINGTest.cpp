/*
 * Checks the bit string codec, in which the tag's length counts one octet for the number of unused
 * bits plus the data octets, with bit 0 in the highest position. Values are built from texts such
 * as \"101\" by Make and compared with known octets in both directions. Cut, inconsistent and
 * oversized input must then be refused with a set reason. The remaining tests cover bit access,
 * rendering, equality, and the named bit strings, which share the codec and change neither name
 * nor datatype.
 */
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::Concat;
using ZyrTest::kAbort;
using ZyrTest::kReject;
using ZyrTest::Octets;
using ZyrTest::Refusal;
using ZyrTest::StackLogCapture;

// Lies outside the range of an octet, so it can't be mistaken for a context tag; 0 is a real one.
constexpr int kApplication = -1;

// Bits written as "1" and "0", bit 0 first.
std::vector<bool> Bits(const std::string& text) {
    std::vector<bool> bits;
    for (const char c : text) {
        bits.push_back(c == '1');
    }
    return bits;
}

template <typename T = BACnetPrimitiveBitSTRING>
T Make(const std::string& text, int contextTag = kApplication) {
    // std::vector<bool> has no array of bool to point to, so the bits are copied into one for the
    // constructor. The extra element keeps the array from being empty when there are no bits, and
    // the length handed over doesn't count it.
    const std::vector<bool> bits = Bits(text);
    const std::unique_ptr<bool[]> array(new bool[bits.size() + 1]);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        array[i] = bits[i];
    }
    // Works for each type that can be built from a bool pointer and a count, which lets the named
    // bit strings use the same helper.
    T value(array.get(), static_cast<std::uint32_t>(bits.size()));
    if (contextTag != kApplication) {
        value.SetContextTag(static_cast<std::uint8_t>(contextTag));
    }
    return value;
}

std::string Repeat(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

TEST(BACnetPrimitiveBitSTRING, EncodesAndDecodesTheVectors) {
    // 33 bits need 5 data octets, so 5 * 8 - 33 = 7 bits are unused. With the count octet the
    // length is 6; the tag has room for lengths up to 4, hence 85 followed by 06.
    const std::string bits33 = Repeat("10000000", 4) + "1";
    // 2032 / 8 = 254 data octets, and the count octet makes the length 255. That is above 253, the
    // most a single length octet can state, so FE comes first and the length follows in two octets
    // as 00 FF.
    const std::string bits2032 = Repeat("01", 1016);  // 254 data octets
    // For \"101\" the octets are 82 05 A0: tag number 8 with length 2, 8 - 3 = 5 unused bits, and
    // 10100000. Under context tag 20 the first octet is FA, the context bit plus length 2, with
    // the number 14 after it.
    struct Case {
        const char* what;
        std::string bits;
        int contextTag;
        Octets expected;
    } cases[] = {
        {"1 0 1", "101", kApplication, {0x82, 0x05, 0xA0}},
        {"eight set bits", "11111111", kApplication, {0x82, 0x00, 0xFF}},
        {"empty", "", kApplication, {0x81, 0x00}},
        {"nine bits", "100000001", kApplication, {0x83, 0x07, 0x80, 0x80}},
        {"33 bits", bits33, kApplication, {0x85, 0x06, 0x07, 0x80, 0x80, 0x80, 0x80, 0x80}},
        {"2032 bits", bits2032, kApplication, Concat({0x85, 0xFE, 0x00, 0xFF, 0x00}, Octets(254, 0x55))},
        {"status flags, context 1", "0100", 1, {0x1A, 0x04, 0x40}},
        {"33 bits, context 1", bits33, 1, {0x1D, 0x06, 0x07, 0x80, 0x80, 0x80, 0x80, 0x80}},
        {"48 bits, context 1", Repeat("00000001", 6), 1, Concat({0x1D, 0x07, 0x00}, Octets(6, 0x01))},
        {"three bits, context 20", "101", 20, {0xFA, 0x14, 0x05, 0xA0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BACnetPrimitiveBitSTRING value = Make(c.bits, c.contextTag);
        ASSERT_TRUE(value.IsValid());
        EXPECT_EQ(value.GetLength(), c.bits.size());
        ZyrTest::ExpectRoundTrip(value, c.expected);
    }
}

// The last octet, 21, belongs to whatever follows. Decode is given all four octets and must
// consume three, or the next value would be read from the wrong place. Four unused bits leave 1010
// of A0.
TEST(BACnetPrimitiveBitSTRING, DecodesTheBitsInOrder) {
    const Octets input = {0x82, 0x04, 0xA0, 0x21};
    BACnetPrimitiveBitSTRING value;
    BACnetStackErrorContainer error;
    EXPECT_EQ(value.Decode(input.data(), static_cast<std::uint16_t>(input.size()), &error), 3);
    EXPECT_EQ(value.GetLength(), 4u);
    EXPECT_EQ(value.GetValueText(), "b1010");
}

// Each encoding is complete as written. The list covers the short, extended and two-octet lengths
// and the extended tag number, so a cut can fall inside each kind of header as well as in the
// data.
TEST(BACnetPrimitiveBitSTRING, EveryCutShortEncodingIsRefused) {
    constexpr std::uint16_t kNone = BACnetObjectBase::kNoContextTag;
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveBitSTRING>({0x82, 0x05, 0xA0}, kNone);
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveBitSTRING>({0x81, 0x00}, kNone);
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveBitSTRING>(Concat({0x85, 0xFE, 0x00, 0xFF, 0x00}, Octets(254, 0x55)),
                                                            kNone);
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveBitSTRING>({0x1D, 0x06, 0x07, 0x80, 0x80, 0x80, 0x80, 0x80}, 1);
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveBitSTRING>({0xFA, 0x14, 0x05, 0xA0}, 20);
}

TEST(BACnetPrimitiveBitSTRING, DecodeRefusals) {
    // In 82 04 AF the low four bits are declared unused but are set. The length 4294967295 comes
    // after a header of 6 octets; a 32-bit sum of the two wraps to 5, less than the 8 octets
    // given, so a check made by adding would accept it.
    const ZyrTest::DecodeRefusalCase cases[] = {
        {"no octets", {}, {kReject, 0, "Error: Invalid parameters \n"}},
        {"empty with unused bits", {0x81, 0x03}, {kReject, 10, "unusedBits=[3] must be 0 for an empty bit string"}},
        {"unused bits above 7", {0x82, 0x08, 0x00}, {kReject, 10, "unusedBits=[8] exceeds the 0-7 range"}},
        {"unused bits not zero", {0x82, 0x04, 0xAF}, {kReject, 10, "unused bits in the final octet must be zero"}},
        {"last unused bit set", {0x83, 0x01, 0x00, 0x01}, {kReject, 10, "unused bits in the final octet must be zero"}},
        {"no unused-bits octet", {0x80}, {kReject, 4, "BitString truncated - missing unused-bits octet"}},
        {"length 0", {0x80, 0x00}, {kReject, 4, "BitString truncated - missing unused-bits octet"}},
        {"one octet short", {0x83, 0x00, 0xFF}, {kReject, 0, "Not enough bytes to read"}},
        {"application tag 9", {0x91, 0x00}, {kReject, 4, "Invalid application tag"}},
        {"length octet missing", {0x85}, {kReject, 4, "Can not extract Property length \n"}},
        {"length 4294967295", {0x85, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}, {kReject, 0, "Not enough bytes to read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The object starts out valid, with four bits and a context tag, so anything a failed
        // decode leaves behind shows up below.
        BACnetPrimitiveBitSTRING value = Make("1111", 2);
        ZyrTest::ExpectDecodeRefused(value, c.input, c.refusal);
        // The row without octets is left out, as this test claims nothing about the state after
        // that refusal.
        if (!c.input.empty()) {
            EXPECT_FALSE(value.IsValid());
            EXPECT_EQ(value.GetLength(), 0u);
            EXPECT_EQ(value.GetContextTag(), BACnetObjectBase::kNoContextTag);
        }
    }
}

TEST(BACnetPrimitiveBitSTRING, EncodeRefusals) {
    const BACnetPrimitiveBitSTRING neverSet;
    const BACnetPrimitiveBitSTRING three = Make("101");
    // One octet longer than the same bits in the application class, since tag number 20 takes an
    // octet of its own. Three octets of room are therefore enough for one and not for the other.
    const BACnetPrimitiveBitSTRING threeInContext20 = Make("101", 20);
    EXPECT_EQ(threeInContext20.GetEncodedLength(), 4);
    ZyrTest::ExpectEncodeRefusals({
        {"never set", &neverSet, true, 8, {kAbort, 0, "not valid"}},
        {"no buffer", &three, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"capacity 0", &three, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"one octet short", &three, true, 2, {kAbort, 4, "Not enough space to encode this object"}},
        {"extended tag number, one short", &threeInContext20, true, 3,
         {kAbort, 4, "Not enough space to encode this object"}},
    });

    // An empty bit string is a value, while one never set is not and can't be encoded. The null
    // pointer is accepted here because there are no bits to read from it.
    BACnetPrimitiveBitSTRING empty;
    EXPECT_TRUE(empty.SetValue(nullptr, 0));
    ZyrTest::ExpectRoundTrip(empty, Octets{0x81, 0x00});
}

TEST(BACnetPrimitiveBitSTRING, SetValueAndBitAccess) {
    BACnetPrimitiveBitSTRING value = Make("101");
    {
        StackLogCapture log;
        // Null with a count of 3 is refused and makes the object invalid, yet the old bits stay.
        // Text and bit access still answer from them, so a caller has to ask IsValid.
        EXPECT_FALSE(value.SetValue(nullptr, 3));
        EXPECT_TRUE(log.Contains("Error: Value is null parameters"));
    }
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(value.GetValueText(), "b101");

    EXPECT_TRUE(value.GetBit(0));
    EXPECT_FALSE(value.GetBit(1));
    // Past the end GetBit answers false, just as for a clear bit; TryGetBit below is the call that
    // tells them apart. The largest index is tried because adding 1 to it wraps to 0.
    EXPECT_FALSE(value.GetBit(3));
    EXPECT_FALSE(value.GetBit(0xFFFFFFFF));
    bool bit = true;
    EXPECT_TRUE(value.TryGetBit(1, bit));
    EXPECT_FALSE(bit);
    // Set back to true so that a failed call writing to it would be noticed.
    bit = true;
    EXPECT_FALSE(value.TryGetBit(3, bit));
    EXPECT_TRUE(bit);

    // Preset to the opposite of 101, so each element shows whether it was written. With room for 2
    // of the 3 bits nothing is copied, not even the part that would fit.
    bool out[3] = {false, true, false};
    EXPECT_FALSE(value.GetBits(out, 2));
    EXPECT_FALSE(out[0]);
    EXPECT_TRUE(out[1]);
    EXPECT_FALSE(value.GetBits(nullptr, 3));
    EXPECT_TRUE(value.GetBits(out, 3));
    EXPECT_TRUE(out[0]);
    EXPECT_FALSE(out[1]);
    EXPECT_TRUE(out[2]);
    EXPECT_TRUE(Make("").GetBits(out, 0));
}

TEST(BACnetPrimitiveBitSTRING, Rendering) {
    // Context tag 0 must still appear in the attributes, so it can't be treated as having no tag.
    const BACnetPrimitiveBitSTRING value = Make("101", 0);
    EXPECT_EQ(value.GetName(), "BitString");
    EXPECT_EQ(value.GetValueText(), "b101");
    RenderableAttributes attributes;
    EXPECT_TRUE(value.GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{{"context", "0"},
                                                {"datatype", "8"},
                                                {"datatypeLabel", "BitString"},
                                                {"length", "3"},
                                                {"unusedBits", "5"}}));
    attributes.clear();
    Make("11110000").GetAttributes(attributes);
    // A full last octet has no unused bits: the count is 0 and not 8.
    EXPECT_EQ(attributes["unusedBits"], "0");
    // With no bits the text is empty, without the leading \"b\".
    EXPECT_EQ(Make("").GetValueText(), "");
}

TEST(BACnetPrimitiveBitSTRING, EqualityCopyAndClone) {
    // The context tag takes no part in equality, so tag 3 and no tag compare equal. Both 1010 and
    // 10100 pack to A0, which is why the bit count has to be compared along with the octets.
    const BACnetPrimitiveBitSTRING a = Make("1010", 3);
    const BACnetPrimitiveBitSTRING sameBits = Make("1010");
    const BACnetPrimitiveBitSTRING longer = Make("10100");
    EXPECT_TRUE(a.IsEqual(&sameBits));
    EXPECT_FALSE(a.IsEqual(&longer));  // the same octets, one more bit
    EXPECT_FALSE(a.IsEqual(nullptr));

    BACnetPrimitiveBitSTRING assigned;
    assigned = a;
    ZyrTest::ExpectSameAsOriginal(a, assigned);
}

TEST(BACnetPrimitiveBitSTRING, NamedBitStringsAreBitStrings) {
    const BACnetStatusFlags flags = Make<BACnetStatusFlags>("0100");
    const BACnetPrimitiveBitSTRING plain = Make("0100");
    EXPECT_TRUE(flags.IsEqual(&plain));
    EXPECT_TRUE(plain.IsEqual(&flags));
    // Only bit 1 is set in \"0100\", so this also pins the position of kFault.
    EXPECT_TRUE(flags.GetBit(BACnetStatusFlags::kFault));
    EXPECT_EQ(flags.GetName(), "BitString");
    EXPECT_EQ(flags.GetDatatype(), 8);

    // The clone is a plain bit string, not a BACnetStatusFlags. Code that copies values through
    // the base can't cast back to the named class, but the bits and their positions are kept.
    const std::unique_ptr<BACnetObjectBase> clone(flags.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(dynamic_cast<BACnetStatusFlags*>(clone.get()), nullptr);
    EXPECT_NE(dynamic_cast<BACnetPrimitiveBitSTRING*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->IsEqual(&flags));

    // Each decodes its bits through the bit string's codec.
    const Octets days = {0x82, 0x01, 0xFE};
    BACnetDaysOfWeek week;
    BACnetStackErrorContainer error;
    // One unused bit in a single data octet leaves 8 - 1 = 7 bits, all of them set in FE.
    EXPECT_EQ(week.Decode(days.data(), 3, &error), 3);
    EXPECT_EQ(week.GetLength(), 7u);
    EXPECT_TRUE(week.GetBit(BACnetDaysOfWeek::kSunday));
    // Held and destroyed through the rendering interface, which shows that a named bit string can
    // be used where only IRenderable is known.
    std::unique_ptr<IRenderable> owned(new BACnetPriorityFilterBitString());
    EXPECT_EQ(owned->GetName(), "BitString");
}

}  // namespace
}  // namespace ZyrBACnetStack
