#include "stack/datatypes/BACnetOptionalUnsigned.h"
#include "stack/datatypes/BACnetOptionalValues.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "tests/stack/support/CloneUnderFailingAllocations.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
namespace Datatype = BACnetStackDatatype;
using Owned = std::unique_ptr<BACnetObjectBase>;

Owned Make(std::uint8_t datatype) {
    return Owned(BACnetAbstractSyntaxType::ObjectFactory(datatype));
}

// A wrapper of `datatype` made by the factory, decoded whole from `hex`.
Owned Decoded(std::uint8_t datatype, const std::string& hex) {
    Owned value = Make(datatype);
    const Octets octets = FromHex(hex);
    EXPECT_EQ(DecodeValue(*value, octets).octets, octets.size()) << hex;
    return value;
}

// What ExpectRoundTrip checks, for a wrapper the factory makes: the octets
// decode whole and encode back in exactly their room and not in one octet
// less, the encoded length and a clone agree, and every cut is refused.
void ExpectFactoryRoundTrip(std::uint8_t datatype, const std::string& hex) {
    SCOPED_TRACE(hex);
    const Octets octets = FromHex(hex);
    const auto size = static_cast<std::uint16_t>(octets.size());
    const Owned value = Decoded(datatype, hex);
    ASSERT_TRUE(value->IsValid());
    EXPECT_EQ(value->GetDatatype(), datatype);
    EXPECT_EQ(EncodeValue(*value, size).hex, Hex(octets));
    EXPECT_EQ(value->GetEncodedLength(), size);
    CodecResult cramped;
    CaptureStackLog([&] { cramped = EncodeValue(*value, static_cast<std::uint16_t>(size - 1)); });
    EXPECT_EQ(cramped.octets, 0);
    const Owned clone(value->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(value.get()));
    EXPECT_TRUE(value->IsEqual(clone.get()));
    EXPECT_EQ(EncodeValue(*clone, size).hex, Hex(octets));
    for (std::size_t cut = 1; cut < octets.size(); ++cut) {
        const Owned partial = Make(datatype);
        CodecResult result;
        CaptureStackLog(
            [&] { result = DecodeValue(*partial, Octets(octets.begin(), octets.begin() + std::ptrdiff_t(cut))); });
        EXPECT_EQ(result.octets, 0) << "cut to " << cut;
        EXPECT_FALSE(partial->IsValid());
        EXPECT_TRUE(result.error.IsSet());
    }
}

const struct Wrapper {
    std::uint8_t datatype;
    const char* name;
    const char* valueArm;  // the octets of a value in the value arm
    const char* element;   // its element name
} kWrappers[] = {
    {Datatype::kOptionalCharacterString, "OptionalCharacterString", "73 00 61 62", "CharacterString"},
    {Datatype::kOptionalReal, "OptionalReal", "44 3F 80 00 00", "Value"},
    {Datatype::kOptionalDouble, "OptionalDouble", "55 08 3F F0 00 00 00 00 00 00", "Value"},
    {Datatype::kOptionalInteger, "OptionalInteger", "31 FF", "Value"},
    {Datatype::kOptionalDate, "OptionalDate", "A4 7B 0B 0E 02", "Value"},
    {Datatype::kOptionalDatePattern, "OptionalDatePattern", "A4 FF FF 20 FF", "Value"},
    {Datatype::kOptionalTimePattern, "OptionalTimePattern", "B4 0C FF FF FF", "Value"},
    {Datatype::kOptionalBinaryPV, "OptionalBinaryPV", "91 01", "Value"},
    {Datatype::kOptionalBinaryLightingPV, "OptionalBinaryLightingPV", "91 02", "Value"},
    {Datatype::kOptionalDoorValue, "OptionalDoorValue", "91 03", "Value"},
    {Datatype::kOptionalBitString, "OptionalBitString", "82 06 80", "Value"},
    {Datatype::kOptionalOctetString, "OptionalOctetString", "62 01 02", "Value"},
    {Datatype::kOptionalPriorityFilter, "OptionalPriorityFilter", "83 00 80 01", "Value"},
    {Datatype::kOptionalDateTime, "OptionalDateTime", "1E A4 7B 0B 0E 02 B4 0C 00 00 00 1F", "DateTime"},
    {Datatype::kOptionalDateTimePattern, "OptionalDateTimePattern", "1E A4 FF FF FF FF B4 FF FF FF FF 1F",
     "DateTimePattern"},
    {Datatype::kOptionalAny, "OptionalAny", "0E 21 05 0F", "Any"},
    {Datatype::kOptionalUnsigned, "OptionalUnsigned", "21 05", "Unsigned"},
};

// The wrappers whose two arms are both application-tagged and chosen by a
// choice octet.
bool IsChoicePattern(const Wrapper& wrapper) {
    return wrapper.datatype != Datatype::kOptionalUnsigned && wrapper.datatype != Datatype::kOptionalDateTime &&
           wrapper.datatype != Datatype::kOptionalDateTimePattern && wrapper.datatype != Datatype::kOptionalAny;
}

TEST(BACnetOptionalValues, EachWrapperTakesNullOrItsValue) {
    for (const Wrapper& wrapper : kWrappers) {
        SCOPED_TRACE(wrapper.name);
        const Owned made = Make(wrapper.datatype);
        EXPECT_EQ(made->GetName(), wrapper.name);
        EXPECT_FALSE(made->IsValid());

        ExpectFactoryRoundTrip(wrapper.datatype, "00");
        const Owned null = Decoded(wrapper.datatype, "00");
        EXPECT_EQ(null->GetEncodedLength(), 1);
        EXPECT_EQ(ElementNames(*null),
                  std::vector<std::string>{wrapper.datatype == Datatype::kOptionalUnsigned ? "NULL" : "Null"});

        ExpectFactoryRoundTrip(wrapper.datatype, wrapper.valueArm);
        const Owned value = Decoded(wrapper.datatype, wrapper.valueArm);
        EXPECT_EQ(ElementNames(*value), std::vector<std::string>{wrapper.element});
        ExpectNoValidPartialClone(*value);
        EXPECT_FALSE(value->IsEqual(null.get()));
        EXPECT_FALSE(null->IsEqual(value.get()));
        const Owned otherNull = Decoded(wrapper.datatype, "00");
        EXPECT_TRUE(null->IsEqual(otherNull.get()));

        // Only what follows the arm is left to the caller.
        const Octets twice = FromHex(std::string(wrapper.valueArm) + " 00");
        const Owned first = Make(wrapper.datatype);
        EXPECT_EQ(DecodeValue(*first, twice).octets, twice.size() - 1);
    }
}

TEST(BACnetOptionalValues, TagsThatSelectNoArm) {
    for (const Wrapper& wrapper : kWrappers) {
        if (!IsChoicePattern(wrapper)) {
            continue;
        }
        SCOPED_TRACE(wrapper.name);
        const std::string name = std::string("BACnet") + wrapper.name;
        const Owned value = Make(wrapper.datatype);
        // A context tag is refused before any arm is tried.
        ExpectDecodeRefused(*value, FromHex("08"),
                            {kReject, 4, (name + " variants are application-tagged, got a context tag").c_str()});
        EXPECT_FALSE(value->IsValid());
        ExpectDecodeRefused(*value, FromHex("F8"), {kReject, 0, "Failed to decode the choice tag"});
        ExpectDecodeRefused(
            *value, FromHex("21 02"),
            {kReject, 4,
             (wrapper.datatype == Datatype::kOptionalReal ? "Invalid BACnetOptionalReal application tag=[2]"
                                                          : "application tag=[2]")});
        ExpectDecodeRefused(*value, FromHex("01"), {kReject, 4, "Failed to decode null"});
    }
    // The value arm's own decoder has the last word.
    ExpectDecodeRefused(*Make(Datatype::kOptionalDoorValue), FromHex("91 04"), {kReject, 6, "Failed to decode value"});
    ExpectDecodeRefused(*Make(Datatype::kOptionalCharacterString), FromHex("73"),
                        {kReject, 4, "Failed to decode characterstring"});

    const BACnetOptionalUnsigned unsignedValue = DecodedWhole<BACnetOptionalUnsigned>("21 02");
    EXPECT_EQ(unsignedValue.GetUnsigned().GetValue(), 2u);
    ExpectDecodeRejected<BACnetOptionalUnsigned>(
        "09 02", 4, "Error: BACnetOptionalUnsigned variants are application-tagged, got a context tag");
    ExpectDecodeRejected<BACnetOptionalUnsigned>("44 3F 80 00 00", 4, "Error: Failed to decode tag");
    ExpectDecodeRejected<BACnetOptionalUnsigned>("22 00", 4, "Error: Failed to decode unsigned integer");

    ExpectDecodeRejected<BACnetOptionalDateTime>("19 05", 0, "Error: decode datetime");
    ExpectDecodeRejected<BACnetOptionalDateTime>("2E 2F", 4, nullptr);
    ExpectDecodeRejected<BACnetOptionalDateTime>("21 05", 4, "Error: decode null");
    ExpectDecodeRejected<BACnetOptionalDateTimePattern>("1E A4 FF FF FF FF 1F", 4, "Error: decode datetimepattern");
    ExpectDecodeRejected<BACnetOptionalAny>("09 05", 0, "Error: decode any");
    ExpectDecodeRejected<BACnetOptionalDateTime>("", 0, nullptr);
}

TEST(BACnetOptionalValues, EmptyWrappers) {
    // Two empty wrappers of the choice pattern are not equal; the others
    // compare their reset value members.
    for (const Wrapper& wrapper : kWrappers) {
        SCOPED_TRACE(wrapper.name);
        const Owned a = Make(wrapper.datatype);
        const Owned b = Make(wrapper.datatype);
        EXPECT_EQ(a->IsEqual(b.get()), !IsChoicePattern(wrapper));
        EXPECT_EQ(a->GetEncodedLength(), 0);
        const Owned clone(a->Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_FALSE(clone->IsValid());
    }
    EXPECT_TRUE(ElementNames(BACnetOptionalReal()).empty());
    EXPECT_EQ(ElementNames(BACnetOptionalUnsigned()), std::vector<std::string>{"Unsigned"});
    EXPECT_EQ(ElementNames(BACnetOptionalAny()), std::vector<std::string>{"Null"});
    // An empty Unsigned is not the Unsigned 0.
    const BACnetOptionalUnsigned zero = DecodedWhole<BACnetOptionalUnsigned>("21 00");
    EXPECT_FALSE(BACnetOptionalUnsigned().IsEqual(&zero));

    ExpectEncodeRefusals({
        {"choice, no buffer", Make(Datatype::kOptionalReal).get(), false, 8, {kAbort, 0, "Invalid parameters"}},
    });
    const BACnetOptionalReal real;
    const BACnetOptionalDateTime dateTime;
    const BACnetOptionalAny any;
    const BACnetOptionalUnsigned optionalUnsigned;
    const auto null = DecodedWhole<BACnetOptionalDateTime>("00");
    ExpectEncodeRefusals({
        {"choice, not valid", &real, true, 8, {kAbort, 0, "Invalid BACnetOptionalReal object"}},
        {"choice, no room", &real, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"constructed, not valid", &dateTime, true, 16, {kAbort, 0, "Invalid BACnetOptionalDateTime"}},
        {"constructed, no buffer", &null, false, 16, {kAbort, 0, nullptr}},
        {"constructed, no room", &null, true, 0, {kAbort, 4, nullptr}},
        {"any, not valid", &any, true, 16, {kAbort, 0, "Invalid BACnetOptionalAny"}},
        {"unsigned, not valid", &optionalUnsigned, true, 8, {kAbort, 0, "Invalid OptionalUnsigned object"}},
    });
}

}  // namespace
}  // namespace ZyrBACnetStack
