#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::Concat;
using ZyrTest::kAbort;
using ZyrTest::kReject;
using ZyrTest::Counting;
using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::Refusal;
using ZyrTest::StackLogCapture;

constexpr int kApplication = -1;

BACnetPrimitiveOctSTRING Make(const Octets& octets, int contextTag) {
    BACnetPrimitiveOctSTRING value(octets.data(), static_cast<std::uint16_t>(octets.size()));
    if (contextTag != kApplication) {
        value.SetContextTag(static_cast<std::uint8_t>(contextTag));
    }
    return value;
}

TEST(BACnetPrimitiveOctSTRING, EncodesAndDecodesTheVectors) {
    struct Case {
        const char* what;
        Octets value;
        int contextTag;
        Octets expected;
    } cases[] = {
        {"two octets", {0x01, 0x02}, kApplication, {0x62, 0x01, 0x02}},
        {"empty", {}, kApplication, {0x60}},
        {"four octets", Counting(4), kApplication, Concat({0x64}, Counting(4))},
        {"five octets", Counting(5), kApplication, Concat({0x65, 0x05}, Counting(5))},
        {"253 octets", Counting(253), kApplication, Concat({0x65, 0xFD}, Counting(253))},
        {"254 octets", Counting(254), kApplication, Concat({0x65, 0xFE, 0x00, 0xFE}, Counting(254))},
        {"300 octets", Counting(300), kApplication, Concat({0x65, 0xFE, 0x01, 0x2C}, Counting(300))},
        {"six octets, context 1", Counting(6), 1, Concat({0x1D, 0x06}, Counting(6))},
        {"seven octets, context 1", Counting(7), 1, Concat({0x1D, 0x07}, Counting(7))},
        {"empty, context 0", {}, 0, {0x08}},
        {"three octets, context 20", Counting(3), 20, Concat({0xFB, 0x14}, Counting(3))},
        {"254 octets, context 20", Counting(254), 20, Concat({0xFD, 0x14, 0xFE, 0x00, 0xFE}, Counting(254))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BACnetPrimitiveOctSTRING value = Make(c.value, c.contextTag);
        ASSERT_TRUE(value.IsValid());
        EXPECT_EQ(value.GetLength(), c.value.size());
        ZyrTest::ExpectRoundTrip(value, c.expected);
    }
}

TEST(BACnetPrimitiveOctSTRING, ContextTagBeforeOrAfterTheValue) {
    const Octets six = Counting(6);
    BACnetPrimitiveOctSTRING tagFirst;
    tagFirst.SetContextTag(1);
    tagFirst.SetValue(six.data(), 6);
    BACnetPrimitiveOctSTRING valueFirst(six.data(), 6);
    valueFirst.SetContextTag(1);
    for (const auto* value : {&tagFirst, &valueFirst}) {
        ZyrTest::ExpectRoundTrip(*value, Concat({0x1D, 0x06}, six));
    }
}

TEST(BACnetPrimitiveOctSTRING, NeverSetEncodesAsTheEmptyString) {
    BACnetPrimitiveOctSTRING value;
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(value.GetValue(), nullptr);
    std::uint8_t out[2] = {};
    BACnetStackErrorContainer error;
    EXPECT_EQ(value.Encode(out, 2, &error), 1);
    EXPECT_EQ(out[0], 0x60);
    EXPECT_EQ(value.GetValueText(), "");
}

TEST(BACnetPrimitiveOctSTRING, EveryCutShortEncodingIsRefused) {
    constexpr std::uint16_t kNone = BACnetObjectBase::kNoContextTag;
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveOctSTRING>({0x62, 0x01, 0x02}, kNone);
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveOctSTRING>(Concat({0x65, 0xFE, 0x01, 0x2C}, Counting(300)), kNone);
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveOctSTRING>(Concat({0x1D, 0x06}, Counting(6)), 1);
    ZyrTest::ExpectEveryCutRefused<BACnetPrimitiveOctSTRING>(Concat({0xFD, 0x14, 0xFE, 0x00, 0xFE}, Counting(254)), 20);
}

TEST(BACnetPrimitiveOctSTRING, DecodeRefusals) {
    const ZyrTest::DecodeRefusalCase cases[] = {
        {"no octets", {}, {kReject, 0, "Invalid parameters"}},
        {"one octet missing", {0x62, 0x01}, {kReject, 0, "Not enough bytes to read"}},
        {"application tag 7", {0x71, 0x00}, {kReject, 4, "Invalid application tag"}},
        {"length octet missing", {0x65}, {kReject, 4, "Could not extract BACnet Tag"}},
        {"two-octet length cut short", {0x65, 0xFE, 0x01}, {kReject, 4, "Could not extract BACnet Tag"}},
        {"length 65535, ten octets", Concat({0x65, 0xFE, 0xFF, 0xFF}, Counting(10)),
         {kReject, 0, "Not enough bytes to read"}},
        {"length 4294967295", {0x65, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, {kReject, 0, "Not enough bytes to read"}},
        {"context length beyond the buffer", {0x1D, 0x06, 0x00}, {kReject, 0, "Not enough bytes to read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetPrimitiveOctSTRING value = Make({0xAA, 0xBB}, 3);
        ZyrTest::ExpectDecodeRefused(value, c.input, c.refusal);
        if (!c.input.empty()) {
            // Left reset: invalid, no octets, application tag 6 again.
            EXPECT_FALSE(value.IsValid());
            EXPECT_EQ(value.GetLength(), 0u);
            EXPECT_EQ(value.GetContextTag(), BACnetObjectBase::kNoContextTag);
            EXPECT_EQ(value.GetEncodedLength(), 1);
        }
    }
}

TEST(BACnetPrimitiveOctSTRING, DecodeReadsOnlyItsOwnOctets) {
    const Octets input = {0x62, 0x01, 0x02, 0x21, 0x05};
    BACnetPrimitiveOctSTRING value;
    BACnetStackErrorContainer error;
    EXPECT_EQ(value.Decode(input.data(), static_cast<std::uint16_t>(input.size()), &error), 3);
    EXPECT_EQ(Hex(value.GetValue(), value.GetLength()), "01 02");
}

TEST(BACnetPrimitiveOctSTRING, EncodeRefusals) {
    const BACnetPrimitiveOctSTRING three = Make(Counting(3), kApplication);
    const BACnetPrimitiveOctSTRING threeInContext20 = Make(Counting(3), 20);
    EXPECT_EQ(threeInContext20.GetEncodedLength(), 5);
    ZyrTest::ExpectEncodeRefusals({
        {"no buffer", &three, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"capacity 0", &three, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"one octet short", &three, true, 3, {kAbort, 4, "Not enough space to encode this object"}},
        {"extended tag number, one short", &threeInContext20, true, 4,
         {kAbort, 4, "Not enough space to encode this object"}},
    });
}

TEST(BACnetPrimitiveOctSTRING, SetValue) {
    const Octets two = {0x0A, 0x0B};
    BACnetPrimitiveOctSTRING value(two.data(), 2);
    {
        StackLogCapture log;
        EXPECT_FALSE(value.SetValue(nullptr, 3));
        EXPECT_TRUE(log.Contains("Error: Value is null parameters"));
    }
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(Hex(value.GetValue(), value.GetLength()), "0A 0B");

    EXPECT_TRUE(value.SetValue(nullptr, 0));
    EXPECT_TRUE(value.IsValid());
    EXPECT_EQ(value.GetLength(), 0u);

    // A part of its own octets.
    const Octets five = Counting(5);
    value.SetValue(five.data(), 5);
    EXPECT_TRUE(value.SetValue(value.GetValue() + 2, 3));
    EXPECT_EQ(Hex(value.GetValue(), value.GetLength()), "02 03 04");
    ZyrTest::ExpectRoundTrip(value, Octets{0x63, 0x02, 0x03, 0x04});
}

TEST(BACnetPrimitiveOctSTRING, EqualityCopyAndClone) {
    const BACnetPrimitiveOctSTRING a = Make({0x41, 0x42}, 5);
    const BACnetPrimitiveOctSTRING sameOctets = Make({0x41, 0x42}, kApplication);
    EXPECT_TRUE(a.IsEqual(&sameOctets));  // the tag plays no part
    EXPECT_FALSE(a.IsEqual(nullptr));
    const BACnetPrimitiveOctSTRING shorter = Make({0x41}, kApplication);
    EXPECT_FALSE(a.IsEqual(&shorter));
    const BACnetPrimitiveOctSTRING neverSet;
    EXPECT_TRUE(Make({}, kApplication).IsEqual(&neverSet));

    // A class derived from the octet string, as the week-n-day is, compares by datatype and octets.
    class DerivedOctets : public BACnetPrimitiveOctSTRING {
        using BACnetPrimitiveOctSTRING::BACnetPrimitiveOctSTRING;
    };
    const std::uint8_t ab[] = {0x41, 0x42};
    const DerivedOctets derived(ab, 2);
    EXPECT_TRUE(a.IsEqual(&derived));
    EXPECT_TRUE(derived.IsEqual(&a));
    const BACnetPrimitiveCharSTRING text("AB");
    EXPECT_FALSE(a.IsEqual(&text));

    BACnetPrimitiveOctSTRING assigned;
    assigned = a;
    ZyrTest::ExpectSameAsOriginal(a, assigned);
    const BACnetPrimitiveOctSTRING& self = assigned;
    assigned = self;
    EXPECT_TRUE(assigned.IsEqual(&a));
}

TEST(BACnetPrimitiveOctSTRING, Rendering) {
    const BACnetPrimitiveOctSTRING value = Make({0x00, 0xAB}, 2);
    EXPECT_EQ(value.GetName(), "OctetString");
    EXPECT_EQ(value.GetValueText(), "0x00AB");
    RenderableAttributes attributes;
    EXPECT_TRUE(value.GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{
                              {"context", "2"}, {"datatype", "6"}, {"datatypeLabel", "OctetString"}, {"length", "2"}}));
    EXPECT_EQ(Make({}, kApplication).GetValueText(), "");
}

}  // namespace
}  // namespace ZyrBACnetStack
