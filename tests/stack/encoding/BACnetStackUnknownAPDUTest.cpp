#include "stack/encoding/BACnetStackUnknownAPDU.h"

#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::ExpectDecode;
using ZyrTest::Hex;
using ZyrTest::kNoRecord;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

// A context tag 0 with the length in two octets, followed by that many octets.
Octets LongItem(std::uint16_t contentLength) {
    Octets octets(4U + contentLength, 0x5A);
    octets[0] = 0x0D;
    octets[1] = 0xFE;
    octets[2] = static_cast<std::uint8_t>(contentLength >> 8);
    octets[3] = static_cast<std::uint8_t>(contentLength & 0xFF);
    return octets;
}

Octets Content(const BACnetStackUnknownAPDU& value) {
    return Octets(value.GetBuffer(), value.GetBuffer() + value.GetLength());
}

TEST(BACnetStackUnknownAPDU, Decode) {
    struct Case {
        const char* what;
        Octets input;
        std::uint16_t consumed;
        Octets content;
        const char* log;  // nullptr: nothing logged
        int reason;       // reject reason, or kNoRecord
    } cases[] = {
        {"application unsigned", {0x21, 0x05}, 2, {0x05}, nullptr, kNoRecord},
        {"context tag 0, four octets", {0x0C, 0x01, 0x02, 0x03, 0x04, 0x99}, 5, {0x01, 0x02, 0x03, 0x04}, nullptr,
         kNoRecord},
        {"no content", {0x08, 0x21}, 1, {}, nullptr, kNoRecord},
        {"closing tag", {0x3F, 0x21}, 1, {}, nullptr, kNoRecord},
        {"largest content", LongItem(1497), 1501, Octets(1497, 0x5A), nullptr, kNoRecord},
        {"no octets", {}, 0, {}, "Invalid parameters", 0},
        {"reserved tag number", {0xF9, 0xFF}, 0, {}, "Error decoding tag", kNoRecord},
        {"length octets cut short", {0x0D, 0xFE, 0x01}, 0, {}, "Error decoding tag", kNoRecord},
        {"one content octet missing", {0x24, 0x01, 0x02}, 0, {}, "not enough bytes", kNoRecord},
        {"length near 4 GiB", {0x0D, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 0, {}, "not enough bytes", kNoRecord},
        {"content too long to hold", LongItem(1498), 0, {}, "failed to set the buffer", kNoRecord},
        {"opening tag", {0x1E, 0x21, 0x05, 0x21, 0x06, 0x1F, 0x00}, 0, {}, "starts a constructed value", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetStackUnknownAPDU value;
        ExpectDecode(value, c.input, c.consumed, c.log, c.reason);
        EXPECT_EQ(Content(value), c.content);
        // What was taken is written back, tag and content, in exactly its room.
        EXPECT_EQ(value.GetEncodedLength(), c.consumed);
        if (c.consumed > 0) {
            Octets out(c.consumed, 0);
            BACnetStackErrorContainer error;
            EXPECT_EQ(Hex(out.data(), value.Encode(out.data(), c.consumed, &error)),
                      Hex(c.input.data(), c.consumed));
        }
    }
}

TEST(BACnetStackUnknownAPDU, DecodeKeepsTheTag) {
    BACnetStackUnknownAPDU value;
    const Octets input = {0x21, 0x05};
    ASSERT_EQ(value.Decode(input.data(), 2, nullptr), 2);
    EXPECT_TRUE(value.GetTag().IsValid());
    EXPECT_EQ(value.GetTag().GetTagNumber(), 2);
    EXPECT_FALSE(value.GetTag().IsContextSpecific());
    EXPECT_EQ(value.GetTag().GetLengthValueType(), 1u);

    const Octets overflow = LongItem(1498);
    StackLogCapture log;
    EXPECT_EQ(value.Decode(overflow.data(), static_cast<std::uint16_t>(overflow.size()), nullptr), 0);
    EXPECT_TRUE(log.Contains("buffer overflow"));
    EXPECT_TRUE(log.Contains("failed to set the buffer"));
}

TEST(BACnetStackUnknownAPDU, UnderAContextTag) {
    const Octets input = {0x2E, 0x21, 0x05, 0x91, 0x02, 0x2F};
    BACnetStackUnknownAPDU value;
    BACnetStackErrorContainer error;
    // Only the first item is held; the closing tag must follow it.
    StackLogCapture log;
    EXPECT_EQ(value.DecodeWithContext(input.data(), 6, &error, 2, false), 0);
    EXPECT_TRUE(log.Contains("Error Decoding closing tag"));

    const Octets single = {0x2E, 0x21, 0x05, 0x2F};
    EXPECT_EQ(value.DecodeWithContext(single.data(), 4, &error, 2, false), 4);
    EXPECT_EQ(Hex(Content(value)), "05");
}

TEST(BACnetStackUnknownAPDU, EncodingWritesTheItemBackUnderItsTag) {
    BACnetStackUnknownAPDU value;
    const Octets input = {0x09, 0x05};
    ASSERT_EQ(value.Decode(input.data(), 2, nullptr), 2);
    std::array<std::uint8_t, 16> out{};
    BACnetStackErrorContainer error;
    EXPECT_EQ(Hex(out.data(), value.Encode(out.data(), 2, &error)), "09 05");
    EXPECT_EQ(Hex(out.data(), value.EncodeWithContext(out.data(), 16, &error, 3)), "3E 09 05 3F");
    EXPECT_FALSE(error.IsSet());
    {
        StackLogCapture log;
        EXPECT_EQ(value.Encode(out.data(), 1, &error), 0);
        EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
        EXPECT_EQ(error.GetCode(), 4);
    }
    // Content set without a tag has none to write.
    BACnetStackUnknownAPDU untagged;
    ASSERT_TRUE(untagged.SetBuffer(input.data(), 2));
    for (const std::uint8_t tag : {std::uint8_t{0xFF}, std::uint8_t{3}}) {
        BACnetStackErrorContainer refused;
        StackLogCapture log;
        EXPECT_EQ(tag == 0xFF ? untagged.Encode(out.data(), 16, &refused)
                              : untagged.EncodeWithContext(out.data(), 16, &refused, tag),
                  0);
        EXPECT_TRUE(log.Contains("PANIC - attempted to Encode an UnknownAPDU object"));
        EXPECT_EQ(refused.GetKind(), BACnetStackErrorContainer::kAbort);
        EXPECT_EQ(refused.GetCode(), 0);
    }
}

TEST(BACnetStackUnknownAPDU, EqualityComparesTheTagAndTheContent) {
    const Octets application = {0x24, 0x01, 0x02, 0x03, 0x04};
    const Octets context = {0x5C, 0x01, 0x02, 0x03, 0x04};
    const Octets shorter = {0x23, 0x01, 0x02, 0x03};
    const Octets other = {0x24, 0x01, 0x02, 0x03, 0x05};
    BACnetStackUnknownAPDU a;
    BACnetStackUnknownAPDU same;
    BACnetStackUnknownAPDU b;
    BACnetStackUnknownAPDU c;
    BACnetStackUnknownAPDU d;
    BACnetStackUnknownAPDU untagged;
    a.Decode(application.data(), 5, nullptr);
    same.Decode(application.data(), 5, nullptr);
    b.Decode(context.data(), 5, nullptr);
    c.Decode(shorter.data(), 4, nullptr);
    d.Decode(other.data(), 5, nullptr);
    untagged.SetBuffer(application.data() + 1, 4);
    EXPECT_TRUE(a.IsEqual(&same));
    EXPECT_TRUE(a.IsSameListEntry(&same));
    EXPECT_FALSE(a.IsEqual(&b)) << "the same content under another tag is written differently";
    EXPECT_FALSE(a.IsEqual(&untagged));
    EXPECT_FALSE(a.IsEqual(&c));
    EXPECT_FALSE(a.IsEqual(&d));
    EXPECT_FALSE(a.IsEqual(nullptr));
    const BACnetPrimitiveDATE date(1, 2, 3, 4);
    EXPECT_FALSE(a.IsEqual(&date));
}

TEST(BACnetStackUnknownAPDU, SetBufferResetAndClone) {
    BACnetStackUnknownAPDU value;
    const Octets content = {0x01, 0x02, 0x03};
    ASSERT_TRUE(value.SetBuffer(content.data(), 3));
    EXPECT_TRUE(value.IsValid());
    {
        StackLogCapture log;
        EXPECT_FALSE(value.SetBuffer(nullptr, 3));
        EXPECT_TRUE(log.Contains("invalid buffer"));
    }
    {
        const Octets large(1498, 0x11);
        StackLogCapture log;
        EXPECT_FALSE(value.SetBuffer(large.data(), 1498));
        EXPECT_TRUE(log.Contains("buffer overflow"));
    }
    EXPECT_EQ(Content(value), content);

    // Its own octets, shorter: the rest is cleared, not the part kept.
    ASSERT_TRUE(value.SetBuffer(value.GetBuffer() + 1, 2));
    EXPECT_EQ(Hex(Content(value)), "02 03");
    EXPECT_EQ(value.GetBuffer()[2], 0);

    const Octets input = {0x1A, 0x12, 0x34};
    ASSERT_EQ(value.Decode(input.data(), 3, nullptr), 3);
    std::unique_ptr<BACnetObjectBase> clone(value.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsValid());
    EXPECT_TRUE(clone->IsEqual(&value));
    EXPECT_TRUE(static_cast<BACnetStackUnknownAPDU&>(*clone).GetTag().IsContextTag(1));

    value.Reset();
    EXPECT_TRUE(value.IsValid());
    EXPECT_EQ(value.GetLength(), 0u);
    EXPECT_EQ(value.GetBuffer()[0], 0);
    EXPECT_FALSE(value.GetTag().IsValid());
}

// A generic decoding makes one unknown value per context item, thousands
// from as many octets: each must cost about its content, not the largest
// content it could hold.
TEST(BACnetStackUnknownAPDU, HoldsNoMoreThanItsContent) {
    EXPECT_LT(sizeof(BACnetStackUnknownAPDU), 128U);

    BACnetStackUnknownAPDU value;
    EXPECT_EQ(value.GetBuffer()[0], 0);
    EXPECT_TRUE(value.IsEqual(std::unique_ptr<BACnetObjectBase>(value.Clone()).get()));
    const Octets longest = LongItem(1497);
    for (const Octets& item : {Octets{0x09, 0x07}, longest, Octets{0x0A, 0x01, 0x02}}) {
        SCOPED_TRACE(Hex(item));
        const auto length = static_cast<std::uint16_t>(item.size());
        ASSERT_EQ(value.Decode(item.data(), length, nullptr), length);
        const Octets content(item.begin() + (length > 3 ? 4 : 1), item.end());
        EXPECT_EQ(Content(value), content);
        const std::unique_ptr<BACnetObjectBase> clone(value.Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(Content(static_cast<const BACnetStackUnknownAPDU&>(*clone)), content);
        EXPECT_TRUE(clone->IsEqual(&value));
    }
    // Shorter content after the longest: the rest of the block is cleared.
    EXPECT_EQ(value.GetBuffer()[2], 0);
    EXPECT_EQ(value.GetBuffer()[1496], 0);
}

TEST(BACnetStackUnknownAPDU, Identity) {
    const BACnetStackUnknownAPDU value;
    EXPECT_EQ(value.GetDatatype(), 191);
    EXPECT_EQ(value.GetName(), "UnknownAPDU");
    EXPECT_EQ(value.GetValueText(), "");
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(value.GetContextTag(), BACnetObjectBase::kNoContextTag);
    RenderableAttributes attributes;
    EXPECT_FALSE(value.GetAttributes(attributes));
    RenderableElementList elements;
    EXPECT_FALSE(value.GetElements(elements));
}

}  // namespace
}  // namespace ZyrBACnetStack
