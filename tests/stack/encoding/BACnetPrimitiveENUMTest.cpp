#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

std::uint16_t Size(const Octets& octets) {
    return static_cast<std::uint16_t>(octets.size());
}

Octets EncodeToOctets(const BACnetPrimitiveENUM& value) {
    std::array<std::uint8_t, 16> out{};
    BACnetStackErrorContainer error;
    const std::uint16_t written = value.Encode(out.data(), static_cast<std::uint16_t>(out.size()), &error);
    EXPECT_FALSE(error.IsSet());
    return Octets(out.begin(), out.begin() + written);
}

TEST(BACnetPrimitiveENUM, EncodesInTheFewestOctetsAndDecodesBack) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "91 00"},           {255, "91 FF"},          {256, "92 01 00"},
        {65535, "92 FF FF"},    {65536, "93 01 00 00"},  {16777215, "93 FF FF FF"},
        {16777216, "94 01 00 00 00"}, {4294967295, "94 FF FF FF FF"},
    };
    for (const auto& [number, hex] : cases) {
        SCOPED_TRACE(number);
        ZyrTest::ExpectRoundTrip(BACnetPrimitiveENUM(number), hex);
    }
}

TEST(BACnetPrimitiveENUM, ValueReceivedInTooManyOctetsGoesOutInTheFewest) {
    struct Case {
        Octets in;
        std::uint32_t value;
        Octets out;
    } cases[] = {
        {{0x92, 0x00, 0x05}, 5, {0x91, 0x05}},
        {{0x94, 0x00, 0x00, 0x01, 0x00}, 256, {0x92, 0x01, 0x00}},
        {{0x95, 0x02, 0x00, 0x07}, 7, {0x91, 0x07}},  // length in the extended form
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.in));
        BACnetPrimitiveENUM value;
        BACnetStackErrorContainer error;
        EXPECT_EQ(value.Decode(c.in.data(), Size(c.in), &error), c.in.size());
        EXPECT_EQ(value.GetValue(), c.value);
        EXPECT_EQ(Hex(EncodeToOctets(value)), Hex(c.out));
    }
}

TEST(BACnetPrimitiveENUM, ContextForm) {
    BACnetPrimitiveENUM value(5);
    value.SetContextTag(1);
    std::array<std::uint8_t, 8> out{};
    BACnetStackErrorContainer error;
    ASSERT_EQ(value.EncodeWithContext(out.data(), 8, &error, 1), 2);
    EXPECT_EQ(Hex(out.data(), 2), "19 05");

    const Octets wide = {0xFB, 0x14, 0x01, 0x00, 0x00};  // context tag 20, three octets
    BACnetPrimitiveENUM decoded;
    EXPECT_EQ(decoded.DecodeWithContext(wide.data(), Size(wide), &error, 20, false), 5);
    EXPECT_EQ(decoded.GetValue(), 65536u);
    EXPECT_EQ(decoded.GetContextTag(), 20);
    EXPECT_EQ(Hex(EncodeToOctets(decoded)), Hex(wide));

    // A context tag of any number decodes through Decode itself.
    const Octets context = {0x09, 0x07};
    EXPECT_EQ(decoded.Decode(context.data(), Size(context), &error), 2);
    EXPECT_EQ(decoded.GetValue(), 7u);
    EXPECT_EQ(decoded.GetContextTag(), 0);
    EXPECT_FALSE(error.IsSet());
}

TEST(BACnetPrimitiveENUM, DecodeRefusals) {
    struct Case {
        const char* what;
        Octets octets;
        const char* log;
    } cases[] = {
        {"no octets", {}, "Invalid parameters "},
        {"header cut short", {0x95}, "Can not extract Property length "},
        {"extended tag number 255", {0xF9, 0xFF}, "Can not extract Property length "},
        {"application Unsigned", {0x21, 0x05}, "Invalid application tag"},
        {"length 0", {0x90}, "Tag value out of range"},
        {"length 5", {0x95, 0x05, 0x01, 0x02, 0x03, 0x04, 0x05}, "Tag value out of range"},
        {"largest length", {0x95, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "Tag value out of range"},
        {"context opening tag", {0x1E, 0x1F}, "Tag value out of range"},
        {"one octet of two", {0x92, 0x01}, "Message is too short. "},
        {"three octets of four", {0x94, 0x01, 0x02, 0x03}, "Message is too short. "},
        {"extended length 4, two octets", {0x95, 0x04, 0x01, 0x02}, "Message is too short. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetPrimitiveENUM value(99);
        value.SetContextTag(3);
        BACnetStackErrorContainer error;
        // Exact-size heap storage, so that a read past the end is caught.
        const auto octets = std::make_unique<std::uint8_t[]>(c.octets.size());
        std::copy(c.octets.begin(), c.octets.end(), octets.get());
        StackLogCapture log;
        EXPECT_EQ(value.Decode(octets.get(), Size(c.octets), &error), 0);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kReject);
        EXPECT_EQ(error.GetCode(), c.octets.empty() ? 0 : 4);
        // Left reset: no value, application tag 9.
        EXPECT_FALSE(value.IsValid());
        EXPECT_EQ(value.GetValue(), 0u);
        EXPECT_EQ(value.GetContextTag(), BACnetObjectBase::kNoContextTag);
        EXPECT_EQ(value.GetTag().GetTagNumber(), 9);
    }

    BACnetPrimitiveENUM value;
    BACnetStackErrorContainer error;
    EXPECT_EQ(value.Decode(nullptr, 4, &error), 0);
    EXPECT_EQ(error.GetCode(), 0);
}

TEST(BACnetPrimitiveENUM, EncodeRefusals) {
    struct Case {
        const char* what;
        bool valid;
        bool nullBuffer;
        std::uint16_t capacity;
        const char* log;
        std::uint8_t reason;
    } cases[] = {
        {"no buffer", true, true, 8, "Invalid parameters", 0},
        {"no room", true, false, 0, "Out of buffer space, segmentation not supported", 4},
        {"not valid", false, false, 8, "Invalid primitive enum object", 0},
        {"one octet short", true, false, 2, "Not enough space to encode this object", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetPrimitiveENUM value;
        if (c.valid) {
            value.SetValue(256);
        }
        std::array<std::uint8_t, 8> out{};
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_EQ(value.Encode(c.nullBuffer ? nullptr : out.data(), c.capacity, &error), 0);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
        EXPECT_EQ(error.GetCode(), c.reason);
    }
}

TEST(BACnetPrimitiveENUM, CopiesAndComparisons) {
    BACnetPrimitiveENUM original(300);
    original.SetContextTag(4);
    const std::unique_ptr<BACnetObjectBase> clone(original.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsValid());
    EXPECT_EQ(clone->GetContextTag(), 4);
    EXPECT_TRUE(clone->IsEqual(&original));

    BACnetPrimitiveENUM assigned;
    assigned = original;
    EXPECT_EQ(assigned.GetValue(), 300u);
    EXPECT_EQ(assigned.GetContextTag(), 4);

    // Validity and tags play no part in the comparison.
    BACnetPrimitiveENUM same(300);
    BACnetPrimitiveENUM other(301);
    BACnetPrimitiveENUM invalid;
    BACnetPrimitiveENUM zero(0);
    const BACnetPrimitiveUINT unsigned300(300);
    EXPECT_FALSE(same.IsEqual(&unsigned300));
    EXPECT_FALSE(unsigned300.IsEqual(&same));
    EXPECT_TRUE(same.IsEqual(&original));
    EXPECT_FALSE(other.IsEqual(&original));
    EXPECT_FALSE(same.IsEqual(nullptr));
    EXPECT_TRUE(invalid.IsEqual(&zero));
}

TEST(BACnetPrimitiveENUM, RendersEveryValueWithoutAName) {
    BACnetPrimitiveENUM value(42);
    EXPECT_EQ(value.GetName(), "Enumerated");
    EXPECT_EQ(value.GetValueText(), "Unknown Enumeration Value (42)");
    EXPECT_TRUE(value.GetValueNames().empty());

    RenderableAttributes attributes;
    EXPECT_TRUE(value.GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{{"datatype", "9"}, {"datatypeLabel", "Enumerated"}, {"value", "42"}}));
    value.SetContextTag(2);
    attributes.clear();
    value.GetAttributes(attributes);
    EXPECT_EQ(attributes["context"], "2");
}

TEST(BACnetPrimitiveENUM, EnumValueToString) {
    const BACnetValueNameMap names = {{0, "zero"}, {7, "seven"}};
    EXPECT_EQ(BACnetPrimitiveENUM::EnumValueToString(7, names), "seven");
    EXPECT_EQ(BACnetPrimitiveENUM::EnumValueToString(1, names), "Unknown Enumeration Value (1)");
    EXPECT_EQ(BACnetPrimitiveENUM::EnumValueToString(4294967295u, {}), "Unknown Enumeration Value (4294967295)");
}

TEST(StringToUInt, ReadsOnlyAWholeUnsignedDecimalNumber) {
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t value;
    } cases[] = {
        {"42", true, 42},
        {"+42", true, 42},
        {"007", true, 7},
        {"4294967295", true, 4294967295u},
        {"4294967296", false, 0},
        {"", false, 0},
        {" 42", false, 0},
        {"\t42", false, 0},
        {"-1", false, 0},
        {"-0", false, 0},
        {"42a", false, 0},
        {"42 ", false, 0},
        {"+", false, 0},
        {"++4", false, 0},
        {"+-4", false, 0},
        {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint32_t value = 99;
        EXPECT_EQ(StringToUInt(c.text, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
