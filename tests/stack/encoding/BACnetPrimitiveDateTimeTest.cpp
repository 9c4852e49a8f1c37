#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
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

using Fields = std::array<std::uint8_t, 4>;
constexpr int kNoContext = -1;
// A field out of its range: parameter-out-of-range.
constexpr int kOutOfRange = 6;

BACnetPrimitiveDATE MakeDate(const Fields& f) {
    return BACnetPrimitiveDATE(f[0], f[1], f[2], f[3]);
}
BACnetPrimitiveTIME MakeTime(const Fields& f) {
    return BACnetPrimitiveTIME(f[0], f[1], f[2], f[3]);
}
Fields FieldsOf(const BACnetPrimitiveDATE& d) {
    return {d.GetYear(), d.GetMonth(), d.GetDay(), d.GetWeekday()};
}
Fields FieldsOf(const BACnetPrimitiveTIME& t) {
    return {t.GetHour(), t.GetMinute(), t.GetSecond(), t.GetHundredths()};
}

struct CodecCase {
    const char* what;
    Fields fields;
    int contextTag;
    Octets octets;
};

// The value of the case's fields, under its context tag, round-trips
// through the case's octets, and those decode to the fields again.
template <typename Value, typename Make>
void CheckRoundTrip(const CodecCase& c, Make make) {
    SCOPED_TRACE(c.what);
    Value value = make(c.fields);
    ASSERT_TRUE(value.IsValid());
    if (c.contextTag != kNoContext) {
        value.SetContextTag(static_cast<std::uint8_t>(c.contextTag));
    }
    ZyrTest::ExpectRoundTrip(value, c.octets);
    EXPECT_EQ(FieldsOf(ZyrTest::DecodedWhole<Value>(Hex(c.octets))), c.fields);
}

TEST(BACnetPrimitiveDATE, RoundTrip) {
    const CodecCase cases[] = {
        {"15 March 2024, Friday", {124, 3, 15, 5}, kNoContext, {0xA4, 0x7C, 0x03, 0x0F, 0x05}},
        {"all unspecified", {255, 255, 255, 255}, kNoContext, {0xA4, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"odd months, last day", {124, 13, 32, 255}, kNoContext, {0xA4, 0x7C, 0x0D, 0x20, 0xFF}},
        {"even months, even days", {0, 14, 34, 7}, kNoContext, {0xA4, 0x00, 0x0E, 0x22, 0x07}},
        {"context tag 1", {124, 3, 15, 5}, 1, {0x1C, 0x7C, 0x03, 0x0F, 0x05}},
        {"context tag 20", {254, 12, 31, 1}, 20, {0xFC, 0x14, 0xFE, 0x0C, 0x1F, 0x01}},
    };
    for (const auto& c : cases) {
        CheckRoundTrip<BACnetPrimitiveDATE>(c, MakeDate);
    }
}

TEST(BACnetPrimitiveTIME, RoundTrip) {
    const CodecCase cases[] = {
        {"13:05:09.07", {13, 5, 9, 7}, kNoContext, {0xB4, 0x0D, 0x05, 0x09, 0x07}},
        {"all unspecified", {255, 255, 255, 255}, kNoContext, {0xB4, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"last moment of the day", {23, 59, 59, 99}, kNoContext, {0xB4, 0x17, 0x3B, 0x3B, 0x63}},
        {"context tag 0", {0, 0, 0, 0}, 0, {0x0C, 0x00, 0x00, 0x00, 0x00}},
        {"context tag 254", {7, 255, 0, 0}, 254, {0xFC, 0xFE, 0x07, 0xFF, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        CheckRoundTrip<BACnetPrimitiveTIME>(c, MakeTime);
    }
}

struct DecodeCase {
    const char* what;
    Octets input;
    std::uint16_t consumed;
    const char* log;  // nullptr: nothing logged
    int reason;       // reject reason, or kNoRecord
};

template <typename Value>
void CheckDecode(const DecodeCase& c) {
    SCOPED_TRACE(c.what);
    Value value;
    ExpectDecode(value, c.input, c.consumed, c.log, c.reason);
}

TEST(BACnetPrimitiveDATE, DecodeEdgesAndRefusals) {
    const DecodeCase cases[] = {
        {"trailing octets are left alone", {0xA4, 0x7C, 0x03, 0x0F, 0x05, 0x21}, 5, nullptr, kNoRecord},
        {"length in the extended form", {0xA5, 0x04, 0x7C, 0x03, 0x0F, 0x05}, 6, nullptr, kNoRecord},
        {"no octets", {}, 0, nullptr, 0},
        {"only four octets", {0xA4, 0x7C, 0x03, 0x0F}, 0, nullptr, 0},
        {"length 3", {0xA3, 0x7C, 0x03, 0x0F, 0x00}, 0, nullptr, 4},
        {"opening tag", {0x1E, 0x7C, 0x03, 0x0F, 0x05}, 0, nullptr, 4},
        {"a time's tag", {0xB4, 0x0D, 0x05, 0x09, 0x07}, 0, "Invalid application tag", 4},
        {"reserved tag number", {0xF9, 0xFF, 0x00, 0x00, 0x00}, 0, "Could not extract BACnet Tag", 0},
        {"content cut short", {0xFC, 0x14, 0x7C, 0x03, 0x0F}, 0, "Message is too short. ", 4},
        {"huge length", {0xA5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, nullptr, 4},
        {"month 0", {0xA4, 0x7C, 0x00, 0x0F, 0x05}, 0, nullptr, kOutOfRange},
        {"month 15", {0xA4, 0x7C, 0x0F, 0x0F, 0x05}, 0, nullptr, kOutOfRange},
        {"day 0", {0xA4, 0x7C, 0x03, 0x00, 0x05}, 0, nullptr, kOutOfRange},
        {"day 35", {0xA4, 0x7C, 0x03, 0x23, 0x05}, 0, nullptr, kOutOfRange},
        {"weekday 0", {0xA4, 0x7C, 0x03, 0x0F, 0x00}, 0, nullptr, kOutOfRange},
        {"weekday 8", {0xA4, 0x7C, 0x03, 0x0F, 0x08}, 0, nullptr, kOutOfRange},
    };
    for (const auto& c : cases) {
        CheckDecode<BACnetPrimitiveDATE>(c);
    }
}

TEST(BACnetPrimitiveTIME, DecodeRefusals) {
    const DecodeCase cases[] = {
        {"a date's tag", {0xA4, 0x0D, 0x05, 0x09, 0x07}, 0, "Invalid application tag", 4},
        {"length 5", {0xB5, 0x05, 0x0D, 0x05, 0x09, 0x07, 0x00}, 0, nullptr, 4},
        {"closing tag", {0x0F, 0x0D, 0x05, 0x09, 0x07}, 0, nullptr, 4},
        {"hour 24", {0xB4, 0x18, 0x05, 0x09, 0x07}, 0, nullptr, kOutOfRange},
        {"minute 60", {0xB4, 0x0D, 0x3C, 0x09, 0x07}, 0, nullptr, kOutOfRange},
        {"second 60", {0xB4, 0x0D, 0x05, 0x3C, 0x07}, 0, nullptr, kOutOfRange},
        {"hundredths 100", {0xB4, 0x0D, 0x05, 0x09, 0x64}, 0, nullptr, kOutOfRange},
    };
    for (const auto& c : cases) {
        CheckDecode<BACnetPrimitiveTIME>(c);
    }
}

TEST(BACnetPrimitiveDATE, OutOfRangeFieldUnderAContextTagIsRejectedByThePrimitiveBase) {
    const Octets input = {0x2C, 0x7C, 0x00, 0x0F, 0x05};
    BACnetPrimitiveDATE date;
    BACnetStackErrorContainer error;
    StackLogCapture log;
    EXPECT_EQ(date.DecodeWithContext(input.data(), 5, &error, 2, false), 0);
    EXPECT_TRUE(log.Contains("Could not decode the primitive"));
    EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kReject);
    EXPECT_EQ(error.GetCode(), kOutOfRange);
}

TEST(BACnetPrimitiveDATE, EncodeRefusals) {
    struct Case {
        const char* what;
        bool valid;
        int contextTag;
        bool nullBuffer;
        std::uint16_t capacity;
        const char* log;
        std::uint8_t reason;
    } cases[] = {
        {"no buffer", true, kNoContext, true, 8, "Invalid parameters", 0},
        {"no room", true, kNoContext, false, 0, "Out of buffer space, segmentation not supported", 4},
        {"never set", false, kNoContext, false, 8, "Invalid primitive date object", 0},
        {"one octet short", true, kNoContext, false, 4, "Not enough space to encode this object", 4},
        {"extended context tag, one octet short", true, 20, false, 5, "Not enough space to encode this object", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetPrimitiveDATE date;
        if (c.valid) {
            date.SetValue(124, 3, 15, 5);
        }
        if (c.contextTag != kNoContext) {
            date.SetContextTag(static_cast<std::uint8_t>(c.contextTag));
        }
        std::array<std::uint8_t, 8> out{};
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_EQ(date.Encode(c.nullBuffer ? nullptr : out.data(), c.capacity, &error), 0);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
        EXPECT_EQ(error.GetCode(), c.reason);
    }
}

TEST(BACnetPrimitiveTIME, DefaultTimeIsRefusedByEncode) {
    BACnetPrimitiveTIME time;
    std::array<std::uint8_t, 8> out{};
    BACnetStackErrorContainer error;
    StackLogCapture log;
    EXPECT_EQ(time.Encode(out.data(), 8, &error), 0);
    EXPECT_TRUE(log.Contains("Invalid primitive time object"));
    EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
    EXPECT_EQ(error.GetCode(), 0);
}

struct SetValueCase {
    Fields fields;
    bool accepted;
};

template <typename Value, std::size_t N>
void CheckSetValue(const SetValueCase (&cases)[N]) {
    for (const auto& c : cases) {
        Value value;
        EXPECT_EQ(value.SetValue(c.fields[0], c.fields[1], c.fields[2], c.fields[3]), c.accepted)
            << Hex(c.fields.data(), 4);
        EXPECT_EQ(value.IsValid(), c.accepted);
    }
}

TEST(BACnetPrimitiveDATE, SetValueStopsAtTheFirstRefusedField) {
    const SetValueCase cases[] = {
        {{0, 1, 1, 1}, true},     {{255, 255, 255, 255}, true}, {{124, 14, 34, 7}, true},
        {{124, 0, 15, 5}, false}, {{124, 15, 15, 5}, false},    {{124, 3, 0, 5}, false},
        {{124, 3, 35, 5}, false}, {{124, 3, 15, 0}, false},     {{124, 3, 15, 8}, false},
        {{124, 254, 15, 5}, false},
    };
    CheckSetValue<BACnetPrimitiveDATE>(cases);

    BACnetPrimitiveDATE date(124, 3, 15, 5);
    EXPECT_FALSE(date.SetValue(100, 2, 40, 1));
    EXPECT_FALSE(date.IsValid());
    EXPECT_EQ(FieldsOf(date), (Fields{100, 2, 15, 5}));
}

TEST(BACnetPrimitiveTIME, SetValueChecksEachField) {
    const SetValueCase cases[] = {
        {{0, 0, 0, 0}, true},    {{23, 59, 59, 99}, true}, {{255, 255, 255, 255}, true},
        {{24, 0, 0, 0}, false},  {{0, 60, 0, 0}, false},   {{0, 0, 60, 0}, false},
        {{0, 0, 0, 100}, false}, {{254, 0, 0, 0}, false},
    };
    CheckSetValue<BACnetPrimitiveTIME>(cases);
}

TEST(BACnetPrimitiveDATE, ValueText) {
    const struct {
        Fields fields;
        const char* text;
    } cases[] = {
        {{124, 3, 15, 5}, "March, 15, 2024, Friday"},
        {{255, 255, 255, 255}, "Unspecified Month, Unspecified Day, Unspecified Year, Unspecified Day of Week"},
        {{124, 13, 32, 255}, "Odd Months, 32, 2024, Unspecified Day of Week"},
        {{124, 14, 33, 1}, "Even Months, Odd days of month, 2024, Monday"},
        {{0, 12, 34, 7}, "December, Even days of month, 1900, Sunday"},
        {{254, 1, 1, 2}, "January, 1, 2154, Tuesday"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeDate(c.fields).GetValueText(), c.text);
    }
    EXPECT_EQ(BACnetPrimitiveDATE().GetValueText(), "Invalid Month");

    // A refused weekday leaves the default 0 behind.
    BACnetPrimitiveDATE date;
    date.SetValue(124, 3, 15, 9);
    EXPECT_EQ(date.GetValueText(), "Invalid Day of Week");
}

TEST(BACnetPrimitiveTIME, ValueText) {
    EXPECT_EQ(MakeTime({13, 5, 9, 7}).GetValueText(), "13:05:09.07");
    EXPECT_EQ(MakeTime({7, 5, 0, 0}).GetValueText(), "07:05:00.00");
    EXPECT_EQ(MakeTime({255, 255, 255, 255}).GetValueText(), "255:255:255.255");
    EXPECT_EQ(BACnetPrimitiveTIME().GetValueText(), "00:00:00.00");
}

TEST(BACnetPrimitiveDateTime, Attributes) {
    BACnetPrimitiveDATE date(124, 3, 15, 5);
    date.SetContextTag(2);
    RenderableAttributes attributes;
    EXPECT_TRUE(date.GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{{"context", "2"},
                                                {"datatype", "10"},
                                                {"datatypeLabel", "Date"},
                                                {"day", "15"},
                                                {"month", "3"},
                                                {"weekday", "5"},
                                                {"year", "124"},
                                                {"yearFull", "2024"}}));

    attributes.clear();
    MakeDate({255, 255, 255, 255}).GetAttributes(attributes);
    EXPECT_EQ(attributes.count("yearFull"), 0u);
    EXPECT_EQ(attributes["year"], "255");

    attributes.clear();
    EXPECT_TRUE(MakeTime({13, 5, 9, 7}).GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{{"datatype", "11"},
                                                {"datatypeLabel", "Time"},
                                                {"hour", "13"},
                                                {"hundredthSeconds", "7"},
                                                {"minute", "5"},
                                                {"second", "9"}}));
    EXPECT_EQ(date.GetName(), "Date");
    EXPECT_EQ(BACnetPrimitiveTIME().GetName(), "Time");
}

TEST(BACnetPrimitiveDateTime, Patterns) {
    const struct {
        Fields fields;
        bool pattern;
    } dates[] = {
        {{124, 3, 15, 5}, false},  {{124, 3, 15, 255}, false}, {{255, 3, 15, 5}, true},
        {{124, 255, 15, 5}, true}, {{124, 3, 255, 5}, true},   {{124, 13, 1, 1}, true},
        {{124, 14, 1, 1}, true},   {{124, 3, 32, 5}, true},    {{124, 3, 33, 5}, true},
        {{124, 3, 34, 5}, true},   {{124, 3, 31, 5}, false},
    };
    for (const auto& c : dates) {
        EXPECT_EQ(MakeDate(c.fields).IsPattern(), c.pattern) << Hex(c.fields.data(), 4);
    }
    EXPECT_FALSE(MakeTime({23, 59, 59, 99}).IsPattern());
    for (std::size_t i = 0; i < 4; ++i) {
        Fields fields = {1, 2, 3, 4};
        fields[i] = 255;
        EXPECT_TRUE(MakeTime(fields).IsPattern()) << i;
    }
}

TEST(BACnetPrimitiveDateTime, OrderingAndEquality) {
    const BACnetPrimitiveDATE march14(124, 3, 14, 7);
    const BACnetPrimitiveDATE march15(124, 3, 15, 1);
    const BACnetPrimitiveDATE march15Friday(124, 3, 15, 5);
    const BACnetPrimitiveDATE anyYear(255, 1, 1, 255);
    EXPECT_TRUE(march14 < march15);
    EXPECT_FALSE(march15 < march14);
    EXPECT_FALSE(march15 < march15Friday);
    EXPECT_FALSE(march15Friday < march15);
    EXPECT_TRUE(march15 < anyYear);
    EXPECT_TRUE(MakeDate({254, 12, 31, 255}) < anyYear);

    EXPECT_TRUE(MakeTime({7, 5, 0, 0}) < MakeTime({7, 5, 0, 1}));
    EXPECT_TRUE(MakeTime({6, 59, 59, 99}) < MakeTime({7, 0, 0, 0}));
    EXPECT_FALSE(MakeTime({7, 0, 0, 0}) < MakeTime({7, 0, 0, 0}));
    EXPECT_TRUE(MakeTime({23, 0, 0, 0}) < MakeTime({255, 0, 0, 0}));

    // Equality looks at the class and all four octets, the weekday too, but never at the tag.
    BACnetPrimitiveDATE tagged(124, 3, 15, 5);
    tagged.SetContextTag(4);
    EXPECT_TRUE(tagged.IsEqual(&march15Friday));
    EXPECT_FALSE(march15.IsEqual(&march15Friday));
    EXPECT_FALSE(march15.IsEqual(nullptr));
    const BACnetPrimitiveTIME time(12, 3, 15, 1);
    EXPECT_FALSE(march15.IsEqual(&time));
    EXPECT_FALSE(time.IsEqual(&march15));
}

TEST(BACnetPrimitiveDateTime, CopiesAndClonesKeepValueFlagAndTag) {
    BACnetPrimitiveDATE date(124, 3, 15, 5);
    date.SetContextTag(3);
    std::unique_ptr<BACnetObjectBase> clone(date.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsValid());
    EXPECT_EQ(clone->GetContextTag(), 3);
    EXPECT_TRUE(clone->IsEqual(&date));

    BACnetPrimitiveTIME time(13, 5, 9, 7);
    BACnetPrimitiveTIME copy(time);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_TRUE(copy.IsEqual(&time));

    // A copy of a value that is not valid is a faithful copy too: the target
    // does not keep fields of its own past the first one the source lacks.
    BACnetPrimitiveDATE partial;
    partial.SetValue(124, 0, 15, 5);
    BACnetPrimitiveDATE target(100, 6, 20, 4);
    target = partial;
    EXPECT_FALSE(target.IsValid());
    EXPECT_EQ(FieldsOf(target), FieldsOf(partial));
    target = BACnetPrimitiveDATE();
    EXPECT_FALSE(target.IsValid());
    EXPECT_EQ(FieldsOf(target), (Fields{0, 0, 0, 0}));
}

TEST(BACnetPrimitiveDateTime, ResetGoesBackToTheDefault) {
    BACnetPrimitiveDATE date(124, 3, 15, 5);
    date.SetContextTag(1);
    date.Reset();
    EXPECT_FALSE(date.IsValid());
    EXPECT_EQ(date.GetContextTag(), BACnetObjectBase::kNoContextTag);
    EXPECT_EQ(date.GetTag().GetTagNumber(), 10);
    EXPECT_EQ(FieldsOf(date), (Fields{0, 0, 0, 0}));

    BACnetPrimitiveTIME time(13, 5, 9, 7);
    time.Reset();
    EXPECT_EQ(time.GetTag().GetTagNumber(), 11);
    EXPECT_EQ(time.GetEncodedLength(), 5);
}

}  // namespace
}  // namespace ZyrBACnetStack
