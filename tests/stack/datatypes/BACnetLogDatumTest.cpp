/*
 * Checks the log datum, a choice whose context tag, 0 to 10, tells which kind of value was logged.
 * A datum is reached in four ways here: by decoding, by typed constructors, by setters, and from
 * an abstract value whose content decides the arm. Each way is confirmed through the encoded
 * octets. A limit of 256 bits holds for bit strings that are decoded or taken from an abstract
 * value, but not for those given to a setter.
 */
#include "stack/datatypes/BACnetLogDatum.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// A holder of the given objects, which it takes over.
BACnetAbstractSyntaxType Holding(std::initializer_list<BACnetObjectBase*> objects) {
    BACnetAbstractSyntaxType value;
    // With an empty list nothing is inserted, and the holder comes back without a value; one test
    // below depends on that.
    for (BACnetObjectBase* object : objects) {
        value.InsertObjectAndTakeOwnership(object);
    }
    return value;
}

// A context-tagged bit string of `bits` bits, all clear, under tag `tagNumber`.
Octets BitStringOctets(std::uint8_t tagNumber, std::uint32_t bits) {
    // For 300 bits: (300 + 7) / 8 = 38 data octets, a length of 38 + 1 = 39 because the count of
    // unused bits is included, and 38 * 8 - 300 = 4 unused bits. The 0x0D is the context class bit
    // with a length code of 5, meaning that the length follows in the next octet. That form suits
    // 25 to 2016 bits: shorter strings carry their length in the tag octet, longer ones need a
    // wider length field.
    const std::uint32_t dataOctets = (bits + 7) / 8;
    Octets octets(3 + dataOctets, 0);
    octets[0] = static_cast<std::uint8_t>(tagNumber << 4 | 0x0D);
    octets[1] = static_cast<std::uint8_t>(dataOctets + 1);
    octets[2] = static_cast<std::uint8_t>(dataOctets * 8 - bits);
    return octets;
}

TEST(BACnetLogDatum, EveryArm) {
    const struct {
        const char* hex;
        std::uint8_t choice;
        const char* element;
        const char* decodeLog;
    } cases[] = {
        {"0A 05 40", BACnetLogDatum::kLogStatus, "LogStatus", nullptr},  // buffer-purged
        {"19 01", BACnetLogDatum::kBooleanValue, "BooleanValue", nullptr},
        {"2C 42 C8 00 00", BACnetLogDatum::kRealValue, "RealValue", nullptr},
        {"39 05", BACnetLogDatum::kEnumeratedValue, "EnumeratedValue", nullptr},
        {"4A 01 2C", BACnetLogDatum::kUnsignedValue, "UnsignedValue", nullptr},
        {"59 FF", BACnetLogDatum::kIntegerValue, "IntegerValue", nullptr},
        {"6A 04 F0", BACnetLogDatum::kBitstringValue, "BitstringValue", nullptr},
        {"78", BACnetLogDatum::kNullValue, "NullValue", nullptr},
        {"8E 91 02 91 20 8F", BACnetLogDatum::kFailure, "Failure", nullptr},  // property, unknown-property
        {"9C BF 80 00 00", BACnetLogDatum::kTimeChange, "TimeChange", nullptr},
        {"AE 73 00 61 62 AF", BACnetLogDatum::kAnyValue, "AnyValue", nullptr},
        {"AE 21 01 21 02 AF", BACnetLogDatum::kAnyValue, "AnyValue", nullptr},
        {"AE AF", BACnetLogDatum::kAnyValue, "AnyValue", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        const auto datum = DecodedWhole<BACnetLogDatum>(c.hex, c.decodeLog);
        EXPECT_EQ(datum.GetChoice(), c.choice);
        ExpectRoundTrip(datum, c.hex);
        ExpectEveryCutRefused<BACnetLogDatum>(FromHex(c.hex), BACnetObjectBase::kNoContextTag, kAnyKind);
        BACnetLogDatum copy;
        // Assigned to an existing default object, so this goes through operator= and not the copy
        // constructor.
        copy = datum;
        ExpectSameAsOriginal(datum, copy);
        RenderableElementList elements;
        EXPECT_TRUE(datum.GetElements(elements));
        ASSERT_EQ(elements.GetCount(), 1u);
        EXPECT_EQ(elements.GetElements()[0].name, c.element);
        // The choice constant is also the context tag on the wire, so one column of the table
        // serves both checks.
        EXPECT_EQ(elements.GetElements()[0].contextTag, c.choice);
        EXPECT_EQ(elements.GetElements()[0].annotation, "context");
    }
}

TEST(BACnetLogDatum, TheSettersMakeTheArmsTheyName) {
    const bool status[] = {false, true, false};
    const bool bits[] = {true, true, true, true};
    const struct {
        BACnetLogDatum datum;
        const char* hex;
    } cases[] = {
        {BACnetLogDatum(status, 3, BACnetLogDatum::kLogStatus), "0A 05 40"},
        {BACnetLogDatum(bits, 4, BACnetLogDatum::kBitstringValue), "6A 04 F0"},
        {BACnetLogDatum(100.0f, BACnetLogDatum::kRealValue), "2C 42 C8 00 00"},
        {BACnetLogDatum(-1.0f, BACnetLogDatum::kTimeChange), "9C BF 80 00 00"},
        {BACnetLogDatum(2u, 32u), "8E 91 02 91 20 8F"},
        {BACnetLogDatum(0xFFFFFFFFu, 70000u), "8E 94 FF FF FF FF 93 01 11 70 8F"},  // any class and code
    };
    // A failure is written as two enumerated values between the tags 8E and 8F, each as short as
    // its number allows: 70000 is 01 11 70 and takes three octets, 0xFFFFFFFF takes four.
    // GetEncodedLength has to agree with what is really written, tags included.
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeValue(c.datum).hex, c.hex);
        EXPECT_EQ(c.datum.GetEncodedLength(), FromHex(c.hex).size());
    }
    // One object goes through all the setters in turn, so each encoding also shows that nothing of
    // the previous arm is left.
    BACnetLogDatum datum;
    ASSERT_TRUE(datum.SetEnumeratedValue(5));
    EXPECT_EQ(EncodeValue(datum).hex, "39 05");
    ASSERT_TRUE(datum.SetUnsignedValue(300));
    EXPECT_EQ(EncodeValue(datum).hex, "4A 01 2C");
    ASSERT_TRUE(datum.SetIntegerValue(-1));
    EXPECT_EQ(EncodeValue(datum).hex, "59 FF");
    ASSERT_TRUE(datum.SetBooleanValue(false));
    EXPECT_EQ(EncodeValue(datum).hex, "19 00");
    ASSERT_TRUE(datum.SetNullValue());
    EXPECT_EQ(EncodeValue(datum).hex, "78");
    // A setter takes a bit string of any length.
    const auto many = std::make_unique<bool[]>(300);
    ASSERT_TRUE(datum.SetBitstringValue(many.get(), 300));
    EXPECT_EQ(EncodeValue(datum).hex, Hex(BitStringOctets(6, 300)));
}

TEST(BACnetLogDatum, TheValueConstructorChoosesTheArm) {
    // A single real, bit string or enumerated value goes to the arm of its own type. A type
    // without an arm, such as a character string or a double, ends up in anyValue, and so do two
    // values, even if each alone would have an arm. An empty bit string still encodes one octet,
    // the count of unused bits: 69 00.
    const struct {
        BACnetAbstractSyntaxType value;
        std::uint8_t choice;
        const char* hex;
    } cases[] = {
        {Holding({new BACnetPrimitiveREAL(1.0f)}), BACnetLogDatum::kRealValue, "2C 3F 80 00 00"},
        {Holding({new BACnetPrimitiveBitSTRING()}), BACnetLogDatum::kBitstringValue, "69 00"},
        {Holding({new BACnetPrimitiveENUM(3)}), BACnetLogDatum::kEnumeratedValue, "39 03"},
        {Holding({new BACnetPrimitiveCharSTRING("ab")}), BACnetLogDatum::kAnyValue, "AE 73 00 61 62 AF"},
        {Holding({new BACnetPrimitiveDOUBLE(1.0)}), BACnetLogDatum::kAnyValue, "AE 55 08 3F F0 00 00 00 00 00 00 AF"},
        {Holding({new BACnetPrimitiveENUM(1), new BACnetPrimitiveENUM(2)}), BACnetLogDatum::kAnyValue,
         "AE 91 01 91 02 AF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        const BACnetLogDatum datum(c.value);
        EXPECT_EQ(datum.GetChoice(), c.choice);
        EXPECT_EQ(EncodeValue(datum).hex, c.hex);
    }
    // Nothing read is no value: the datum is not valid.
    const BACnetLogDatum nothing(Holding({}));
    EXPECT_EQ(nothing.GetChoice(), BACnetLogDatum::kAnyValue);
    EXPECT_FALSE(nothing.IsValid());

    StackLogCapture log;
    const auto many = std::make_unique<bool[]>(257);
    // One bit more than the limit of 256. The bits come from the heap and are copied nowhere by
    // the test, so `many` has to outlive this statement.
    const BACnetLogDatum tooLong(Holding({new BACnetPrimitiveBitSTRING(many.get(), 257)}));
    EXPECT_TRUE(log.Contains("could not get the bitstring from the value"));
    EXPECT_FALSE(tooLong.IsValid());
    // The choice of a datum that failed to build reads kLogStatus, so check IsValid before
    // trusting GetChoice.
    EXPECT_EQ(tooLong.GetChoice(), BACnetLogDatum::kLogStatus);
}

TEST(BACnetLogDatum, Refusals) {
    // B8 is context tag 11, one past the last arm. In 8E 91 02 8F the failure has a class but no
    // code. A9 01 has the right tag number for any value, but as a primitive, where an opening tag
    // AE is required.
    ExpectDecodeRefusals<BACnetLogDatum>({
        {"", 0, "Invalid parameters"},
        {"21 01", 4, "tag is not a context tag as expected"},
        {"B8", 4, "invalid context tag"},
        {"F8", 4, "Failed to decode tag"},
        {"0E 0F", 4, "failed to decode the log status"},
        {"8E 91 02 8F", 4, "failed to decode the failure"},
        {"A9 01", 0, "failed to decode any value"},
    });
    for (const std::uint8_t tag : {std::uint8_t{0}, std::uint8_t{6}}) {
        BACnetLogDatum datum;
        // Tags 0 and 6 are the two arms that hold bit strings. They share the limit but have
        // separate messages, so both are tried with 257 bits.
        ExpectDecodeRefused(datum, BitStringOctets(tag, 257),
                            {kAbort, 0,
                             tag == 0 ? "failed to extract bitstring from log status"
                                      : "failed to extract bitstring from bitstring value"});
        EXPECT_FALSE(datum.IsValid());
    }
    // Exactly 256 bits still decode, which fixes the limit to the bit.
    EXPECT_EQ(DecodedWhole<BACnetLogDatum>(Hex(BitStringOctets(6, 256))).GetChoice(), BACnetLogDatum::kBitstringValue);

    StackLogCapture realLog;
    // A float fits two arms, realValue and timeChange, and the argument has to name one of them.
    // The refused datum stays invalid and serves as the "not valid" case below.
    const BACnetLogDatum wrongType(1.0f, BACnetLogDatum::kUnsignedValue);
    EXPECT_TRUE(realLog.Contains("invalid logDatumType for real value, need either realValue or timeChange"));
    StackLogCapture bitsLog;
    const bool bits[] = {true};
    const BACnetLogDatum wrongBits(bits, 1, BACnetLogDatum::kRealValue);
    EXPECT_TRUE(bitsLog.Contains("invalid logDatumType for bitstring value, need either logStatus or bitstringValue"));
    EXPECT_FALSE(wrongBits.IsValid());
    const auto failure = DecodedWhole<BACnetLogDatum>("8E 91 02 91 20 8F");
    // The failure takes six octets. With five, both enumerated values fit and only the closing tag
    // does not, yet the encoding as a whole is refused.
    ExpectEncodeRefusals({
        {"no buffer", &failure, false, 6, {kAbort, 0, "Invalid parameters"}},
        {"no room", &failure, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &wrongType, true, 6, {kAbort, 0, "Invalid BACnetLogDatum object"}},
        {"cut short", &failure, true, 5, {kAbort, 4, "failed to encode failure"}},
    });
}

TEST(BACnetLogDatum, EqualityNeedsTheSameArm) {
    // The same 1.0 in two arms is not the same datum; only the tag tells them apart.
    const BACnetLogDatum real(1.0f, BACnetLogDatum::kRealValue);
    const BACnetLogDatum timeChange(1.0f, BACnetLogDatum::kTimeChange);
    EXPECT_FALSE(real.IsEqual(&timeChange));
    const BACnetLogDatum sameReal(1.0f, BACnetLogDatum::kRealValue);
    EXPECT_TRUE(real.IsEqual(&sameReal));
    const auto enumerated = DecodedWhole<BACnetLogDatum>("39 05");
    // 39 05 and 49 05 carry the same content octet, five, once as enumerated and once as unsigned.
    const auto unsignedFive = DecodedWhole<BACnetLogDatum>("49 05");
    EXPECT_FALSE(enumerated.IsEqual(&unsignedFive));
    EXPECT_EQ(BACnetLogDatum().GetName(), "LogDatum");
}

}  // namespace
}  // namespace ZyrBACnetStack
