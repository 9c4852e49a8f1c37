/*
 * Tests a holder that can keep BACnet values as decoded objects, as encoded octets, or both.
 * Inputs are written as hex text, decoded by the generic, typed or proprietary route, and compared
 * by octets consumed, by the text Shape makes of the content, by the error record and by the log.
 * Encoding, comparison, copying and lookup are then tried on holders filled by decoding or by
 * inserting objects. Limits on nesting and on the number of values are tested on both sides of the
 * bound. Objects handed to a holder belong to it, so the tests delete only what a TakeControl or
 * Clone call returns, through unique_ptr.
 */
#include "stack/encoding/BACnetAbstractSyntaxType.h"

#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackUnknownAPDU.h"
#include "stack/encoding/ILookThroughValue.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FailNothrowAllocations.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::CodecResult;
using ZyrTest::Concat;
using ZyrTest::ExpectLogged;
using ZyrTest::ExpectRecord;
using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::kAbort;
using ZyrTest::kNoRecord;
using ZyrTest::kReject;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

using AST = BACnetAbstractSyntaxType;

// The held values as text: a primitive by its type name, a nested holder as
// "[tag: values]", values separated by blanks.
std::string Shape(const AST& holder) {
    std::string text;
    for (std::size_t i = 0; i < holder.GetNumberOfObjects(); ++i) {
        const BACnetObjectBase* object = holder.GetObjectAtOffset(i);
        if (!text.empty()) {
            text += ' ';
        }
        if (const auto* nested = dynamic_cast<const AST*>(object)) {
            text += '[';
            text += std::to_string(nested->GetContextTag());
            text += ':';
            const std::string inner = Shape(*nested);
            // An empty nested holder closes right after the colon, as "[1:]", so it can be told
            // from one that holds something.
            text += inner.empty() ? "]" : " " + inner + "]";
        } else {
            text += object->GetName();
        }
    }
    return text;
}

// `count` copies of `item`.
Octets Repeat(const Octets& item, std::size_t count) {
    Octets octets;
    octets.reserve(item.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        octets.insert(octets.end(), item.begin(), item.end());
    }
    return octets;
}

// `depth` opening tags 0, a NULL, then `depth` closing tags 0.
Octets Nested(std::size_t depth) {
    // The result has 2 * depth + 1 octets: Nested(2) is 0E 0E 00 0F 0F.
    return Concat(Concat(Octets(depth, 0x0E), {0x00}), Octets(depth, 0x0F));
}

// The decoders take a 16-bit length, so an input over 65535 octets would wrap to a small number
// here. Tests with large inputs must stay within that.
std::uint16_t Size(const Octets& octets) {
    return static_cast<std::uint16_t>(octets.size());
}

// Profiles of the properties the typed decoding is tried on, installed for
// as long as the object lives.
constexpr std::uint16_t kAnalogInput = BACnetObjectType::kAnalogInput;
constexpr std::uint16_t kBinaryInput = BACnetObjectType::kBinaryInput;
constexpr std::uint32_t kPresentValue = BACnetPropertyIdentifier::kPresentValue;
// These three identifiers have entries only in the table below. They share one datatype and differ
// in the last two flags, which decide whether zero or several values are accepted.
constexpr std::uint32_t kScalarProperty = 1000;
constexpr std::uint32_t kListProperty = 1001;
constexpr std::uint32_t kArrayProperty = 1002;

class ProfileTable {
public:
    // UseProfileTable returns the table it replaces, which the destructor puts back. Tests that
    // need these entries must keep a named object alive while they decode.
    ProfileTable() : previous_(BACnetDBPropertyProfile::UseProfileTable(kEntries)) {}
    ~ProfileTable() { BACnetDBPropertyProfile::UseProfileTable(previous_); }
    // A copy would restore the previous table a second time, possibly while another object still
    // relies on its own.
    ProfileTable(const ProfileTable&) = delete;
    ProfileTable& operator=(const ProfileTable&) = delete;

private:
    // Static storage keeps the entries in existence while the installed span points at them.
    static constexpr BACnetDBPropertyProfile::Entry kEntries[] = {
        {kAnalogInput, kScalarProperty, false, false, 2, false, false},
        {kAnalogInput, kListProperty, false, false, 2, false, true},
        {kAnalogInput, kArrayProperty, false, false, 2, true, false},
    };
    std::span<const BACnetDBPropertyProfile::Entry> previous_;
};

// Decodes with context tag 3, so an accepted input opens with 3E and closes with 3F. The defaults
// select the property that takes exactly one value.
CodecResult DecodeTyped(AST& holder, const Octets& input, std::uint8_t datatype,
                        std::uint32_t property = kScalarProperty, std::uint16_t objectType = kAnalogInput) {
    CodecResult result;
    result.octets = holder.DecodeByDatatype(input.empty() ? nullptr : input.data(), Size(input), &result.error, 3,
                                            objectType, property, datatype);
    return result;
}

TEST(BACnetAbstractSyntaxType, StartsEmptyAndNotValid) {
    const AST holder;
    EXPECT_FALSE(holder.IsValid());
    EXPECT_EQ(holder.GetContextTag(), BACnetObjectBase::kNoContextTag);
    EXPECT_EQ(holder.GetDatatype(), BACnetStackDatatype::kAbstractSyntaxType);
    EXPECT_EQ(holder.GetName(), "AbstractSyntaxType");
    EXPECT_EQ(holder.GetNumberOfObjects(), 0u);
    EXPECT_EQ(holder.GetEncodedLength(), 0);

    // Construction with an object takes ownership and makes the holder valid; a null pointer
    // leaves it as invalid as an empty one.
    const AST holding(new BACnetPrimitiveUINT(5));
    EXPECT_TRUE(holding.IsValid());
    EXPECT_EQ(Shape(holding), "UnsignedInteger");
    EXPECT_FALSE(AST(nullptr).IsValid());
}

TEST(BACnetAbstractSyntaxType, GenericDecoding) {
    // A row gives the octets consumed, the resulting content and the error record, where kNoRecord
    // means that none was set. In "21 05" the first octet is application tag 2 with length 1; "1E"
    // and "1F" open and close context tag 1. A closing tag that was not opened inside the input
    // ends the decoding without being consumed, so "21 05 3F" takes 2 octets and leaves 3F to the
    // caller. "22 01" announces two octets but has one.
    const struct Case {
        const char* what;
        const char* input;
        std::uint16_t consumed;
        const char* shape;
        bool valid;
        int kind;
        int code;
        const char* log;  // a fragment of the log; "" for none at all
    } cases[] = {
        {"two primitives", "21 05 91 02", 4, "UnsignedInteger Enumerated", true, kNoRecord, 0, ""},
        {"nested value", "1E 21 01 1F", 4, "[1: UnsignedInteger]", true, kNoRecord, 0, ""},
        {"empty nested value", "1E 1F", 2, "[1:]", true, kNoRecord, 0, ""},
        {"nested in nested", "0E 2E 00 2F 0F 11", 6, "[0: [2: Null]] Boolean", true, kNoRecord, 0, ""},
        {"closing tag of the enclosing value", "21 05 3F", 2, "UnsignedInteger", true, kNoRecord, 0, ""},
        {"closing tag only", "3F", 0, "", true, kNoRecord, 0, ""},
        {"context-tagged item", "09 05", 2, "UnknownAPDU", true, kNoRecord, 0, "PANIC - unknown context when decoding"},
        {"no octets", "", 0, "", false, kReject, 0, "Invalid parameters"},
        {"first tag malformed", "F9 FF", 0, "", false, kNoRecord, 0, "Error decoding the tag"},
        {"later tag malformed", "21 05 F9 FF", 0, "", false, kNoRecord, 0, "Error decoding the tag "},
        {"application tag without a class", "D1 00", 0, "", false, kAbort, 0, "Invalid primitive choice"},
        {"primitive cut short", "22 01", 0, "", false, kReject, 4, "Unable to decode the Primitive"},
        {"nested value that fails", "1E 24 01 1F", 0, "", false, kReject, 4, "FYI: Unable to decode the Primitive"},
        {"nested value not closed", "1E 21 01", 0, "", false, kNoRecord, 0, "Error decoding the tag "},
        {"closed by another number", "1E 21 01 2F", 0, "", false, kNoRecord, 0,
         "Expected a closing tag with tagNumber=[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AST holder;
        CodecResult result;
        StackLogCapture log;
        const Octets input = FromHex(c.input);
        // An empty vector may return any pointer from data(), so the row without octets passes
        // null explicitly.
        result.octets = holder.Decode(input.empty() ? nullptr : input.data(), Size(input), &result.error);
        EXPECT_EQ(result.octets, c.consumed);
        // For the failing rows this also shows that values decoded before the fault are dropped:
        // "21 05 F9 FF" leaves nothing behind.
        EXPECT_EQ(Shape(holder), c.shape);
        EXPECT_EQ(holder.IsValid(), c.valid);
        ExpectRecord(result.error, c.kind, c.code);
        ExpectLogged(log.Text(), c.log);
    }
}

TEST(BACnetAbstractSyntaxType, GenericDecodingTakesValuesAsTheyAre) {
    AST holder;
    // The nested value takes 4 octets and the real 5, which makes 9; 3F C0 00 00 is 1.5 as a
    // 32-bit float.
    ASSERT_EQ(ZyrTest::DecodeValue(holder, "1E 21 07 1F 44 3F C0 00 00").octets, 9);
    const auto* nested = dynamic_cast<const AST*>(holder.GetObjectAtOffset(0));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetContextTag(), 1);
    EXPECT_EQ(dynamic_cast<const BACnetPrimitiveUINT&>(*nested->GetObjectAtOffset(0)).GetValue(), 7u);
    EXPECT_EQ(dynamic_cast<const BACnetPrimitiveREAL&>(*holder.GetObjectAtOffset(1)).GetValue(), 1.5f);
    // A decoding starts afresh.
    ASSERT_EQ(ZyrTest::DecodeValue(holder, "00").octets, 1);
    EXPECT_EQ(Shape(holder), "Null");
}

TEST(BACnetAbstractSyntaxType, GenericDecodingNestsAtMost32OpeningTags) {
    // The starting depth uses up part of the bound: from 20, 12 more opening tags are accepted (25
    // octets) and 13 are refused.
    for (const std::uint8_t start : {std::uint8_t{0}, std::uint8_t{20}}) {
        const std::size_t deepest = 32U - start;
        SCOPED_TRACE(start);
        AST accepted;
        BACnetStackErrorContainer error;
        const Octets fits = Nested(deepest);
        EXPECT_EQ(accepted.DecodeAtNestingDepth(fits.data(), Size(fits), &error, start), fits.size());
        EXPECT_FALSE(error.IsSet());

        AST refused;
        StackLogCapture log;
        const Octets deeper = Nested(deepest + 1);
        EXPECT_EQ(refused.DecodeAtNestingDepth(deeper.data(), Size(deeper), &error, start), 0);
        EXPECT_TRUE(log.Contains("Constructed value nested deeper than [32] opening tags")) << log.Text();
        ExpectRecord(error, kReject, 0);
        EXPECT_FALSE(refused.IsValid());
        EXPECT_EQ(refused.GetNumberOfObjects(), 0u);
    }

    // Decode starts at the depth the container holds.
    BACnetStackErrorContainer deep;
    // With 31 levels already counted, two opening tags would reach 33 and one reaches exactly 32.
    for (int i = 0; i < 31; ++i) {
        deep.IncrementNestingDepth();
    }
    AST holder;
    const Octets two = Nested(2);
    StackLogCapture log;
    EXPECT_EQ(holder.Decode(two.data(), Size(two), &deep), 0);
    const Octets one = Nested(1);
    // This passes only if the refused call above left the container's depth at 31; a level not
    // given back would make one tag too many.
    EXPECT_EQ(holder.Decode(one.data(), Size(one), &deep), one.size());
}

TEST(BACnetAbstractSyntaxType, TypedDecoding) {
    const ProfileTable profiles;
    // The consumed count includes both context tags, so "3E 21 05 3F" gives 4. The same input "3E
    // 3F" is a valid empty list or array but fails for a scalar. Datatype 19 has no class, so the
    // value is decoded by its own tags and a message is logged. With kAnyValue the whole input is
    // consumed although only the first value is kept.
    const struct Case {
        const char* what;
        const char* input;
        std::uint8_t datatype;
        std::uint32_t property;
        std::uint16_t consumed;
        const char* shape;
        bool valid;
        const char* log;  // a fragment of the log; "" for none at all
    } cases[] = {
        {"one unsigned", "3E 21 05 3F", 2, kScalarProperty, 4, "UnsignedInteger", true, ""},
        {"list of three", "3E 21 01 21 02 21 03 3F", 2, kListProperty, 8,
         "UnsignedInteger UnsignedInteger UnsignedInteger", true, ""},
        {"empty list", "3E 3F", 2, kListProperty, 2, "", true, ""},
        {"empty array", "3E 3F", 2, kArrayProperty, 2, "", true, ""},
        {"empty scalar", "3E 3F", 2, kScalarProperty, 0, "", false, "Failed to decode"},
        {"any value keeps the first", "3E 21 05 91 02 3F", BACnetStackDatatype::kAnyValue, kScalarProperty, 6,
         "UnsignedInteger", true, ""},
        {"any constructed value", "3E 0E 21 05 0F 3F", BACnetStackDatatype::kAnyValue, kScalarProperty, 6,
         "[0: UnsignedInteger]", true, ""},
        {"no class: constructed by its tags", "3E 0E 21 01 0F 1E 00 1F 3F", 19, kScalarProperty, 9,
         "[0: UnsignedInteger] [1: Null]", true, "unknown datatype=[19]"},
        {"no class: application tag", "3E 44 3F C0 00 00 3F", 19, kScalarProperty, 7, "Real", true,
         "unknown datatype=[19]"},
        {"no class: context tag", "3E 09 05 3F", 19, kScalarProperty, 4, "UnknownAPDU", true, "unknown datatype=[19]"},
        {"second value of another type", "3E 21 01 91 02 3F", 2, kListProperty, 0, "UnsignedInteger", false,
         "Failed to decode"},
        {"opening tag of another number", "2E 21 05 2F", 2, kScalarProperty, 0, "", false,
         "Error decoding opening tag "},
        {"not closed", "3E 21 05", 2, kScalarProperty, 0, "UnsignedInteger", false, "Error decoding closing tag "},
        {"no class, tag malformed", "3E F9 FF 3F", 19, kScalarProperty, 0, "", false,
         "Error decoding tag for unknown apdu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AST holder;
        StackLogCapture log;
        const CodecResult result = DecodeTyped(holder, FromHex(c.input), c.datatype, c.property);
        EXPECT_EQ(result.octets, c.consumed);
        // Unlike the generic route, a typed failure can leave the values decoded so far in the
        // holder. Callers must therefore look at the result or at IsValid, not at the object
        // count.
        EXPECT_EQ(Shape(holder), c.shape);
        EXPECT_EQ(holder.IsValid(), c.valid);
        // The level taken for the typed value must be given back on success and on failure alike,
        // or later decodings with the same container would hit the bound too early.
        EXPECT_EQ(result.error.GetNestingDepth(), 0);
        ExpectLogged(log.Text(), c.log);
    }
}

TEST(BACnetAbstractSyntaxType, TypedEnumeratedValuesTakeTheClassOfTheProperty) {
    AST binary;
    StackLogCapture quiet;
    // No ProfileTable is installed here, since the lookup needs the regular entry for the present
    // value of a binary input. That entry supplies the names, so 1 reads as "active".
    ASSERT_EQ(DecodeTyped(binary, FromHex("3E 91 01 3F"), 9, kPresentValue, kBinaryInput).octets, 4);
    EXPECT_EQ(quiet.Text(), "");
    EXPECT_EQ(binary.GetObjectAtOffset(0)->GetValueText(), "active");

    // Analog input's present value is no enumeration: a plain enumerated value.
    AST plain;
    StackLogCapture log;
    ASSERT_EQ(DecodeTyped(plain, FromHex("3E 91 02 3F"), 9, kPresentValue, kAnalogInput).octets, 4);
    EXPECT_TRUE(log.Contains("is not an enumeration")) << log.Text();
    const auto* value = dynamic_cast<const BACnetPrimitiveENUM*>(plain.GetObjectAtOffset(0));
    ASSERT_NE(value, nullptr);
    // Without names the number is still decoded and kept; only its text is missing.
    EXPECT_TRUE(value->GetValueNames().empty());
    EXPECT_EQ(value->GetValue(), 2u);
}

TEST(BACnetAbstractSyntaxType, TypedDecodingCountsOneNestingLevel) {
    // Depth 31 leaves room for one typed level; at 32 it is refused.
    for (const int preset : {31, 32}) {
        SCOPED_TRACE(preset);
        BACnetStackErrorContainer error;
        for (int i = 0; i < preset; ++i) {
            error.IncrementNestingDepth();
        }
        AST holder;
        StackLogCapture log;
        const Octets input = FromHex("3E 21 05 3F");
        const std::uint16_t consumed =
            holder.DecodeByDatatype(input.data(), Size(input), &error, 3, kAnalogInput, kScalarProperty, 2);
        // The container returns to its preset depth even when the call was refused.
        EXPECT_EQ(error.GetNestingDepth(), preset);
        if (preset == 31) {
            EXPECT_EQ(consumed, 4);
            EXPECT_FALSE(error.IsSet());
        } else {
            EXPECT_EQ(consumed, 0);
            EXPECT_TRUE(log.Contains("Typed value nested deeper than [32] levels")) << log.Text();
            ExpectRecord(error, kReject, 0);
            EXPECT_FALSE(holder.IsValid());
        }
    }

    // The typed level and the opening tags of a value of any datatype share the bound.
    for (const std::size_t depth : {std::size_t{31}, std::size_t{32}}) {
        SCOPED_TRACE(depth);
        AST holder;
        StackLogCapture log;
        const CodecResult result =
            DecodeTyped(holder, Concat(Concat({0x3E}, Nested(depth)), {0x3F}), BACnetStackDatatype::kAnyValue);
        // A result of 0 octets means refusal, so the comparison covers both depths in one line.
        EXPECT_EQ(result.octets == 0, depth == 32);
        EXPECT_EQ(result.error.GetNestingDepth(), 0);
    }
}

TEST(BACnetAbstractSyntaxType, ProprietaryDecoding) {
    // Context tag 5 is expected, so "5E" opens and "5F" closes, and both count as consumed. Values
    // of different kinds may follow one another, and none at all is accepted. A missing or wrong
    // closing tag keeps the decoded values but leaves the holder invalid, whereas a fault inside a
    // value leaves it empty.
    const struct Case {
        const char* input;
        std::uint16_t consumed;
        const char* shape;
        bool valid;
        const char* log;
    } cases[] = {
        {"5E 21 05 0E 00 0F 5F", 7, "UnsignedInteger [0: Null]", true, ""},
        {"5E 5F", 2, "", true, ""},
        {"5E 21 05", 0, "UnsignedInteger", false, "Error decoding closing tag "},
        {"5E 21 05 4F", 0, "UnsignedInteger", false, "Error decoding closing tag "},
        {"4E 21 05 4F", 0, "", false, "Error decoding opening tag "},
        {"5E 24 01 5F", 0, "", false, "Error decoding the abstract syntax type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        AST holder;
        StackLogCapture log;
        BACnetStackErrorContainer error;
        const Octets input = FromHex(c.input);
        EXPECT_EQ(holder.DecodeProprietaryValue(input.data(), Size(input), 5, &error), c.consumed);
        EXPECT_EQ(Shape(holder), c.shape);
        EXPECT_EQ(holder.IsValid(), c.valid);
        ExpectLogged(log.Text(), c.log);
    }
}

TEST(BACnetAbstractSyntaxType, DecodesAtMost4096ValuesIntoOneHolder) {
    const ProfileTable profiles;
    const Octets item = {0x21, 0x05};
    // The bound itself is accepted and one more value is refused, on both the generic and the
    // typed route.
    for (const std::size_t count : {std::size_t{4096}, std::size_t{4097}}) {
        SCOPED_TRACE(count);
        const Octets values = Repeat(item, count);
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(typed ? "typed" : "generic");
            AST holder;
            StackLogCapture log;
            CodecResult result;
            if (typed) {
                // The list property is needed here, because a scalar one would not take several
                // values.
                result = DecodeTyped(holder, Concat(Concat({0x3E}, values), {0x3F}), 2, kListProperty);
            } else {
                result.octets = holder.Decode(values.data(), Size(values), &result.error);
            }
            if (count == 4096) {
                // The typed form consumes two octets more, for its opening and closing tags.
                EXPECT_EQ(result.octets, values.size() + (typed ? 2 : 0));
                EXPECT_EQ(holder.GetNumberOfObjects(), 4096u);
                EXPECT_FALSE(result.error.IsSet());
            } else {
                EXPECT_EQ(result.octets, 0);
                EXPECT_TRUE(log.Contains("element count exceeds STACK_OPTION_MAX_SEQUENCE_OF_ELEMENTS=[4096]"))
                    << log.Text();
                ExpectRecord(result.error, kAbort, 1);
                // Reaching the bound discards the 4096 values already decoded, so a caller cannot
                // mistake them for the complete list.
                EXPECT_EQ(holder.GetNumberOfObjects(), 0u);
                EXPECT_FALSE(holder.IsValid());
            }
        }
    }
}

TEST(BACnetAbstractSyntaxType, LargeInputsOfSmallItemsAreBounded) {
    // Nested holders of 4000 context-tagged items each: no holder is over the
    // bound, but each item would hold a block of 1497 octets.
    Octets nestedUnknowns;
    // A block has 4002 octets, so the loop stops after 15 blocks with 60030, which still fits a
    // 16-bit length with two more tags around it. The 60000 items pass the bound only when counted
    // across the holders.
    while (nestedUnknowns.size() < 60000) {
        nestedUnknowns = Concat(nestedUnknowns, Concat(Concat({0x0E}, Octets(4000, 0x08)), {0x0F}));
    }
    const struct Case {
        const char* what;
        Octets input;
        bool typed;
        // A typed value of a datatype without a class makes a stand-in
        // first, then the value's own object.
        std::size_t allocationsPerValue;
    } cases[] = {
        {"nulls", Octets(65535, 0x00), false, 1},
        {"unsigned values", Repeat({0x21, 0x05}, 32767), false, 1},
        {"empty constructed values", Repeat({0x0E, 0x0F}, 32767), false, 1},
        {"context-tagged items", Octets(65535, 0x08), false, 1},
        {"nested context-tagged items", nestedUnknowns, false, 1},
        {"typed, unknown datatype", Concat(Concat({0x3E}, Repeat({0x21, 0x05}, 32765)), {0x3F}), true, 2},
        {"typed, nested context-tagged items", Concat(Concat({0x3E}, nestedUnknowns), {0x3F}), true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A longer input would wrap in Size, and the decoder would then see only a small part of
        // it.
        ASSERT_LE(c.input.size(), 65535u);
        AST holder;
        CodecResult result;
        StackLogCapture log;
        // Every value object is allocated without throwing: a few more than
        // the bound may be made, never a number that grows with the input.
        const ZyrTest::FailNothrowAllocations limit(c.allocationsPerValue * AST::kMaxDecodedValues + 64);
        if (c.typed) {
            result = DecodeTyped(holder, c.input, 19);
        } else {
            result.octets = holder.Decode(c.input.data(), Size(c.input), &result.error);
        }
        // Zero refusals show that decoding stopped because of its own count and not because an
        // allocation failed, which would also have returned 0.
        EXPECT_EQ(limit.Refused(), 0u);
        EXPECT_EQ(result.octets, 0);
        ExpectRecord(result.error, kAbort, 1);
        EXPECT_EQ(holder.GetNumberOfObjects(), 0u);
    }
}

TEST(BACnetAbstractSyntaxType, Encode) {
    AST objects;
    objects.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(5));
    objects.InsertObjectAndTakeOwnership(new BACnetPrimitiveENUM(2));
    // The objects are written one after another in the order they were inserted, with no tags
    // around them.
    EXPECT_EQ(ZyrTest::EncodeValue(objects).hex, "21 05 91 02");
    EXPECT_EQ(objects.GetEncodedLength(), 4);

    // The encoded octets win over the objects, and the length says so.
    AST both;
    both.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(5));
    both.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(6));
    // The inserted NULL exists only as the octet 00. The two integers would take 4 octets, but the
    // result and its length are 1.
    ASSERT_TRUE(both.InsertEncodedObjectAndCleanUpMemory(new BACnetPrimitiveNULL()));
    const CodecResult written = ZyrTest::EncodeValue(both);
    EXPECT_EQ(written.hex, "00");
    EXPECT_EQ(both.GetEncodedLength(), written.octets);

    // An empty, valid holder writes nothing and records nothing; in context
    // it is the two tags.
    AST empty;
    // A lone closing tag is the way to an empty holder that is valid: nothing is consumed, yet the
    // decoding succeeds.
    ASSERT_EQ(ZyrTest::DecodeValue(empty, "3F").octets, 0);
    ASSERT_TRUE(empty.IsValid());
    const CodecResult nothing = ZyrTest::EncodeValue(empty);
    EXPECT_EQ(nothing.octets, 0);
    EXPECT_FALSE(nothing.error.IsSet());
    EXPECT_EQ(ZyrTest::EncodeValueWithContext(empty, 2).hex, "2E 2F");

    AST invalidChild;
    // An integer constructed without a value is not valid, and one such object is enough to make
    // the holder refuse to encode.
    invalidChild.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT());
    AST rawOnly;
    rawOnly.InsertEncodedObjectAndCleanUpMemory(new BACnetPrimitiveUINT(5));
    // A row names the object, whether a buffer is passed, the room in it and the expected record.
    // The two integers need 2 octets each, so with 3 the first fits and the failure is reported
    // for offset 1. The raw holder has 2 octets and is offered 1.
    ZyrTest::ExpectEncodeRefusals({
        {"no buffer", &objects, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"no room", &objects, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &invalidChild, true, 8, {kAbort, 0, "this object is invalid"}},
        {"octets do not fit",
         &rawOnly,
         true,
         1,
         {kAbort, 4, "Not enough space to copy encoded buffer, memoryBufferLength=[2], maxBufferLength=[1]"}},
        {"second object does not fit", &objects, true, 3, {kAbort, 4, "Error encoding object at offset=[1]"}},
    });
}

TEST(BACnetAbstractSyntaxType, ConstructedValuesEncodeAsTheyWereDecoded) {
    const char* const unknownContext = "PANIC - unknown context when decoding";
    // A null log means that nothing may be logged. "FE 20" is an opening tag whose number, 32, is
    // too large for the first octet and follows in the second. "0D 06" is a context tag whose
    // length, 6, follows in the same way.
    const struct {
        const char* hex;
        const char* log;
    } cases[] = {
        {"1E 21 01 1F 21 05", nullptr},
        {"0E 2E 00 2F 0F", nullptr},
        {"FE 20 1E 1F FF 20", nullptr},
        // Context-tagged items, which have no class of their own, keep their tag.
        {"09 05", unknownContext},
        {"0E 09 05 0F", unknownContext},
        {"1E 2C 01 02 03 04 1F 21 05", unknownContext},
        {"0D 06 01 02 03 04 05 06", unknownContext},
        {"F9 20 07", unknownContext},
    };
    for (const auto& c : cases) {
        const AST holder = ZyrTest::DecodedWhole<AST>(c.hex, c.log);
        // Decoding and encoding must give back identical octets, which for items without a class
        // works only if their tag number was kept.
        ZyrTest::ExpectRoundTrip(holder, c.hex, c.log);
    }
}

TEST(BACnetAbstractSyntaxType, EncodedLengthSaturates) {
    AST holder;
    for (int i = 0; i < 3; ++i) {
        auto* part = new AST();
        // The octets go straight into the part's buffer, which gives a large encoded length
        // without creating thousands of objects.
        ASSERT_TRUE(part->GetEncodedBuffer().Resize(30000));
        ASSERT_TRUE(part->GetEncodedBuffer().Insert(FromHex(std::string(2 * 30000, '0')).data(), 30000, false));
        holder.InsertObjectAndTakeOwnership(part);
    }
    // Three parts of 30000 make 90000, more than 16 bits can hold. Plain 16-bit addition would
    // wrap to 24464, and a caller would reserve far too little room.
    EXPECT_EQ(holder.GetEncodedLength(), 65535);
}

TEST(BACnetAbstractSyntaxType, IsEqual) {
    // Builds a holder that has only octets. Writing to the buffer directly leaves the holder's
    // state alone, so it is marked valid by hand.
    const auto raw = [](const char* hex) {
        AST holder;
        const Octets octets = FromHex(hex);
        holder.GetEncodedBuffer().Insert(octets.data(), Size(octets), true);
        holder.SetValid(true);
        return holder;
    };
    const AST rawFive = raw("21 05");
    const AST five(new BACnetPrimitiveUINT(5));
    const AST six(new BACnetPrimitiveUINT(6));
    AST fiveAndSix(new BACnetPrimitiveUINT(5));
    fiveAndSix.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(6));
    const AST empty;
    const BACnetPrimitiveUINT primitive(5);
    const AST rawSix = raw("21 06");
    const char* const unknownContext = "PANIC - unknown context when decoding";
    const AST nestedOne = ZyrTest::DecodedWhole<AST>("1E 21 01 1F");
    const AST nestedTwo = ZyrTest::DecodedWhole<AST>("2E 21 01 2F");
    const AST itemOne = ZyrTest::DecodedWhole<AST>("09 05", unknownContext);
    const AST itemTwo = ZyrTest::DecodedWhole<AST>("19 05", unknownContext);
    auto* taggedFive = new BACnetPrimitiveUINT(5);
    taggedFive->SetContextTag(std::uint8_t{8});
    // The holder takes over the tagged integer, so it must not be deleted here.
    const AST fiveUnderTag(taggedFive);

    // The right side is a base pointer, so that a bare primitive can be compared with a holder.
    // Holders match when the octets they would write match, whichever form they keep: raw "21 05"
    // equals an object 5 but not 5 and 6, which write "21 05 21 06". Mixed pairs are tried in both
    // directions.
    const struct Case {
        const char* what;
        const AST* a;
        const BACnetObjectBase* b;
        bool equal;
    } cases[] = {
        {"octets and the object they encode", &rawFive, &five, true},
        {"the object and its octets", &five, &rawFive, true},
        {"octets and another object", &rawFive, &six, false},
        {"octets and a longer encoding", &rawFive, &fiveAndSix, false},
        {"octets and no objects", &rawFive, &empty, false},
        {"same octets", &rawFive, &rawFive, true},
        {"other octets", &rawFive, &rawSix, false},
        {"same objects", &five, &five, true},
        {"other objects", &five, &six, false},
        {"more objects", &five, &fiveAndSix, false},
        {"two empty holders", &empty, &empty, true},
        {"another datatype", &five, &primitive, false},
        // What is written counts, the tags of nested values and items included.
        {"same nested value", &nestedOne, &nestedOne, true},
        {"nested value under another tag", &nestedOne, &nestedTwo, false},
        {"context item under another tag", &itemOne, &itemTwo, false},
        {"a value and the same value under a context tag", &five, &fiveUnderTag, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StackLogCapture log;
        EXPECT_EQ(c.a->IsEqual(c.b), c.equal);
    }
    // Null is a legal argument and counts as different.
    EXPECT_FALSE(five.IsEqual(nullptr));
}

// A priority value for the look-through: datatype 114, wrapping one value.
class FakePriorityValue : public BACnetObjectBase, public ILookThroughValue {
public:
    // Takes ownership of the value, which may be null to stand for a priority value with nothing
    // inside.
    explicit FakePriorityValue(BACnetObjectBase* value) : value_(value) { SetValid(true); }
    std::uint16_t Decode(const std::uint8_t*, std::uint16_t, BACnetStackErrorContainer*) override { return 0; }
    std::uint16_t Encode(std::uint8_t*, std::uint16_t, BACnetStackErrorContainer*) const override { return 0; }
    // Returns null, so a non-null result from the TakeControl call in the test below can only be a
    // copy of the wrapped value.
    BACnetObjectBase* Clone() const override { return nullptr; }
    std::uint8_t GetDatatype() const override { return BACnetStackDatatype::kPriorityValue; }
    std::uint16_t GetEncodedLength() const override { return 0; }
    bool IsEqual(const BACnetObjectBase*) const override { return false; }
    // An empty wrapper reports kNone, so a search for kNone could match it by datatype although
    // there is no object to return.
    std::uint8_t GetDatatypeOfValue() const override {
        return value_ != nullptr ? value_->GetDatatype() : BACnetStackDatatype::kNone;
    }
    BACnetObjectBase* GetValue() const override { return value_.get(); }

private:
    std::unique_ptr<BACnetObjectBase> value_;
};

TEST(BACnetAbstractSyntaxType, FindsObjectsByDatatype) {
    AST holder(new BACnetPrimitiveUINT(5));
    auto* real = new BACnetPrimitiveREAL(1.5f);
    // Offsets from here on: 0 is the bare integer, 1 wraps the real, 2 wraps nothing, and 3 is
    // past the end.
    holder.InsertObjectAndTakeOwnership(new FakePriorityValue(real));
    holder.InsertObjectAndTakeOwnership(new FakePriorityValue(nullptr));

    EXPECT_EQ(holder.GetDatatypeAtOffset(0), 2);
    // Past the end the datatype is 255 and the object null, so a caller may probe an offset
    // without checking the count first.
    EXPECT_EQ(holder.GetDatatypeAtOffset(3), 255);
    EXPECT_EQ(holder.GetObjectAtOffset(3), nullptr);
    EXPECT_EQ(holder.GetObjectByDatatype(2, 0), holder.GetObjectAtOffset(0));
    EXPECT_EQ(holder.GetObjectByDatatype(4, 0), nullptr);
    EXPECT_EQ(holder.GetObjectByDatatype(2, 3), nullptr);
    // A priority value is looked through, never returned itself.
    EXPECT_EQ(holder.GetObjectByDatatype(4, 1), real);
    EXPECT_EQ(holder.GetObjectByDatatype(2, 1), nullptr);
    EXPECT_EQ(holder.GetObjectByDatatype(BACnetStackDatatype::kPriorityValue, 1), nullptr);
    EXPECT_EQ(holder.GetObjectByDatatype(BACnetStackDatatype::kPriorityValue, 2), nullptr);
    // The wrapper at offset 2 does report kNone, yet the answer must be null because it has no
    // value.
    EXPECT_EQ(holder.GetObjectByDatatype(BACnetStackDatatype::kNone, 2), nullptr);

    // Taking control gives a copy.
    const std::unique_ptr<BACnetObjectBase> copy(holder.GetObjectByDatatypeAndTakeControl(4, 1));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), real);
    EXPECT_TRUE(copy->IsEqual(real));
    StackLogCapture log;
    EXPECT_EQ(holder.GetObjectByDatatypeAndTakeControl(7, 0), nullptr);
    EXPECT_TRUE(log.Contains("Failed to get an object with datatype=[7]")) << log.Text();
    EXPECT_EQ(AST().GetObjectByDatatypeAndTakeControl(2, 0), nullptr);
}

TEST(BACnetAbstractSyntaxType, TakesControlOfValuesDecodedFromTheOctets) {
    AST holder;
    const Octets octets = FromHex("21 01 21 02 91 03");
    // Only octets are stored and no objects, so the calls below have to decode before they can
    // return anything.
    holder.GetEncodedBuffer().Insert(octets.data(), Size(octets), true);

    const std::unique_ptr<BACnetObjectBase> second(holder.GetObjectByDatatypeAndTakeControl(2, 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dynamic_cast<const BACnetPrimitiveUINT&>(*second).GetValue(), 2u);
    // Taking a value leaves the stored octets as they were, so it can be taken again.
    EXPECT_EQ(holder.GetEncodedBuffer().GetLength(), octets.size());

    StackLogCapture log;
    // Only two integers come before the enumerated value 91 03, so there is no third one to return
    // for offset 2.
    EXPECT_EQ(holder.GetObjectByDatatypeAndTakeControl(2, 2), nullptr);
    EXPECT_TRUE(log.Contains("Failed to decode an object with datatype=[2]")) << log.Text();
    EXPECT_TRUE(log.Contains("Invalid offset")) << log.Text();
}

TEST(BACnetAbstractSyntaxType, GetsOrDecodesAPrimitive) {
    const AST held(new BACnetPrimitiveUINT(5));
    AST scratch;
    // A held object is returned as it is, by the same pointer; it still belongs to the holder and
    // must not be deleted.
    EXPECT_EQ(held.GetOrDecodePrimitiveByDatatype(2, &scratch), held.GetObjectAtOffset(0));
    EXPECT_EQ(held.GetOrDecodePrimitiveByDatatype(4, &scratch), nullptr);

    AST raw;
    raw.InsertEncodedObjectAndCleanUpMemory(new BACnetPrimitiveREAL(2.5f));
    // Fills the scratch holder beforehand, so that the count of 1 further down proves the old
    // content was replaced and not added to.
    scratch.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(1));
    const BACnetObjectBase* decoded = raw.GetOrDecodePrimitiveByDatatype(4, &scratch);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(dynamic_cast<const BACnetPrimitiveREAL&>(*decoded).GetValue(), 2.5f);
    EXPECT_EQ(scratch.GetNumberOfObjects(), 1u);
    // The decoded value lives in the scratch holder. The pointer is good only until that holder is
    // changed or destroyed, so it is not used after the next call that passes the scratch holder.
    EXPECT_EQ(scratch.GetObjectAtOffset(0), decoded);

    StackLogCapture log;
    // Without a scratch holder there is nowhere to keep a decoded value, so the result is null.
    EXPECT_EQ(raw.GetOrDecodePrimitiveByDatatype(4, nullptr), nullptr);
    EXPECT_EQ(raw.GetOrDecodePrimitiveByDatatype(2, &scratch), nullptr);
    // A date and time is not a primitive, so it is refused whatever the octets contain.
    EXPECT_EQ(raw.GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kDateTime, &scratch), nullptr);
}

TEST(BACnetAbstractSyntaxType, Inserts) {
    AST holder;
    // A refused insertion must not make the holder valid.
    EXPECT_FALSE(holder.InsertObjectAndTakeOwnership(nullptr));
    EXPECT_FALSE(holder.IsValid());

    std::string log =
        ZyrTest::CaptureStackLog([&] { EXPECT_FALSE(holder.InsertEncodedObjectAndCleanUpMemory(nullptr)); });
    EXPECT_TRUE(ZyrTest::Contains(log, "Object does not exist")) << log;
    // Deleted although it cannot be encoded.
    log = ZyrTest::CaptureStackLog(
        [&] { EXPECT_FALSE(holder.InsertEncodedObjectAndCleanUpMemory(new BACnetPrimitiveUINT())); });
    EXPECT_TRUE(ZyrTest::Contains(log, "Failed to insert encoded object")) << log;
    // Two failed insertions have been made by now, and neither may leave the holder looking
    // usable.
    EXPECT_FALSE(holder.IsValid());

    ASSERT_TRUE(holder.InsertEncodedObjectAndCleanUpMemory(new BACnetPrimitiveUINT(5)));
    ASSERT_TRUE(holder.InsertEncodedObjectAndCleanUpMemory(new BACnetPrimitiveNULL()));
    EXPECT_TRUE(holder.IsValid());
    // Encoded insertions append: the integer gives 21 05 and the NULL adds 00 behind it.
    EXPECT_EQ(Hex(holder.GetEncodedBuffer().GetData(), holder.GetEncodedBuffer().GetLength()), "21 05 00");
}

TEST(BACnetAbstractSyntaxType, KeepObjectRange) {
    // The objects hold 1 to 4 at offsets 0 to 3, so keeping 2 from offset 1 leaves the values 2
    // and 3. A range may end at the last object but not beyond: 4 + 0 is accepted and empties the
    // holder, while 3 + 2 and 5 + 0 are refused and change nothing.
    const struct Case {
        std::size_t first;
        std::size_t count;
        bool kept;
        std::vector<std::uint32_t> left;
    } cases[] = {
        {1, 2, true, {2, 3}},        {0, 4, true, {1, 2, 3, 4}},  {4, 0, true, {}},
        {3, 2, false, {1, 2, 3, 4}}, {5, 0, false, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.count));
        AST holder;
        for (std::uint32_t value = 1; value <= 4; ++value) {
            holder.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(value));
        }
        StackLogCapture log;
        EXPECT_EQ(holder.KeepObjectRange(c.first, c.count), c.kept);
        // The message must appear exactly when the range is refused.
        EXPECT_EQ(log.Contains("is outside the 4 objects held"), !c.kept) << log.Text();
        std::vector<std::uint32_t> left;
        for (std::size_t i = 0; i < holder.GetNumberOfObjects(); ++i) {
            left.push_back(dynamic_cast<const BACnetPrimitiveUINT&>(*holder.GetObjectAtOffset(i)).GetValue());
        }
        EXPECT_EQ(left, c.left);
        // The holder stays valid after a refusal and also when nothing is left in it.
        EXPECT_TRUE(holder.IsValid());
    }
}

TEST(BACnetAbstractSyntaxType, CopiesAreDeep) {
    AST original;
    ASSERT_EQ(ZyrTest::DecodeValue(original, "1E 21 01 1F 21 05").octets, 6);
    original.SetContextTag(4);
    // Adds octets beside the two objects, so that the copies have to carry over both forms as well
    // as the context tag.
    original.InsertEncodedObjectAndCleanUpMemory(new BACnetPrimitiveNULL());

    AST assigned;
    assigned = original;
    const std::unique_ptr<BACnetObjectBase> clone(original.Clone());
    ASSERT_NE(clone, nullptr);
    for (const AST* copy : {static_cast<const AST*>(&assigned), dynamic_cast<const AST*>(clone.get())}) {
        EXPECT_EQ(Shape(*copy), "[1: UnsignedInteger] UnsignedInteger");
        // Equal content at a different address shows that the objects were cloned and not shared,
        // which would delete them twice.
        EXPECT_NE(copy->GetObjectAtOffset(1), original.GetObjectAtOffset(1));
        EXPECT_EQ(copy->GetContextTag(), 4);
        EXPECT_TRUE(copy->IsValid());
        EXPECT_TRUE(copy->IsEqual(&original));
        EXPECT_EQ(copy->GetEncodedBuffer().GetLength(), 1);
    }
    const AST& self = assigned;
    // An assignment that cleared its target before reading the source would lose the values here.
    assigned = self;
    EXPECT_EQ(Shape(assigned), "[1: UnsignedInteger] UnsignedInteger");
}

TEST(BACnetAbstractSyntaxType, ACopyThatRunsOutOfMemoryIsEmpty) {
    AST original(new BACnetPrimitiveUINT(1));
    original.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(2));
    original.InsertEncodedObjectAndCleanUpMemory(new BACnetPrimitiveNULL());
    // The first clone succeeds, the second does not; then the octets fail.
    for (const std::size_t succeed : {std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(succeed);
        // The target starts with a value of its own, so an empty result shows that neither the old
        // content nor half of the new one survives.
        AST copy(new BACnetPrimitiveREAL(1.0f));
        StackLogCapture log;
        {
            // The inner block lifts the limit right after the assignment, before the results are
            // checked.
            const ZyrTest::FailNothrowAllocations failing(succeed);
            copy = original;
        }
        EXPECT_TRUE(log.Contains(succeed == 1 ? "failed to clone a child object (out of memory)"
                                              : "failed to copy the encoded value (out of memory)"))
            << log.Text();
        EXPECT_EQ(copy.GetNumberOfObjects(), 0u);
        EXPECT_EQ(copy.GetEncodedBuffer().GetLength(), 0);
        EXPECT_FALSE(copy.IsValid());
        StackLogCapture cloneLog;
        // Clone needs one allocation more, for the new holder itself, so the limit is raised by
        // one to fail at the same step. It then returns null instead of an incomplete copy.
        const ZyrTest::FailNothrowAllocations failing(succeed + 1);
        EXPECT_EQ(original.Clone(), nullptr);
    }
}

TEST(BACnetAbstractSyntaxType, RendersOneElementPerObject) {
    AST holder;
    ASSERT_EQ(ZyrTest::DecodeValue(holder, "1E 21 01 1F 21 05").octets, 6);
    RenderableElementList elements;
    EXPECT_TRUE(holder.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    // The elements point at the holder's own objects, so the list must not be used after the
    // holder is changed or destroyed.
    EXPECT_EQ(elements.GetElements()[0].value, holder.GetObjectAtOffset(0));
    EXPECT_EQ(elements.GetElements()[1].value, holder.GetObjectAtOffset(1));
    EXPECT_EQ(elements.GetElements()[1].contextTag, RenderableElement::kNoContextTag);
    // The holder has no text of its own; what there is to show comes from its elements.
    EXPECT_EQ(holder.GetValueText(), "");

    RenderableElementList none;
    // Having nothing to render still counts as success, so callers must look at the count to see
    // that the list is empty.
    EXPECT_TRUE(AST().GetElements(none));
    EXPECT_EQ(none.GetCount(), 0u);
}

}  // namespace
}  // namespace ZyrBACnetStack
