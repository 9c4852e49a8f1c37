#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectFactoryRegistry.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetStackCommon.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;
namespace Datatype = BACnetStackDatatype;

// A stand-in for the date-time class until it is registered: an
// application-tagged date followed by an application-tagged time.
class DateTimeStandIn : public BACnetObjectBase {
public:
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        const std::uint16_t date = date_.Decode(buffer, length, errorContainer);
        const std::uint16_t time =
            date == 0 ? 0 : time_.Decode(buffer + date, static_cast<std::uint16_t>(length - date), errorContainer);
        SetValid(time != 0);
        return time == 0 ? 0 : static_cast<std::uint16_t>(date + time);
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        const std::uint16_t date = date_.Encode(buffer, capacity, errorContainer);
        const std::uint16_t time =
            date == 0 ? 0 : time_.Encode(buffer + date, static_cast<std::uint16_t>(capacity - date), errorContainer);
        return time == 0 ? 0 : static_cast<std::uint16_t>(date + time);
    }
    BACnetObjectBase* Clone() const override { return new DateTimeStandIn(*this); }
    std::uint8_t GetDatatype() const override { return Datatype::kDateTime; }
    std::uint16_t GetEncodedLength() const override { return 10; }
    bool IsEqual(const BACnetObjectBase*) const override { return false; }

private:
    BACnetPrimitiveDATE date_;
    BACnetPrimitiveTIME time_;
};

// The date-time texts need a class for datatype 27; the real one wins when
// it is there.
void EnsureDateTimeClass() {
    if (BACnetObjectFactoryRegistry::Find(Datatype::kDateTime) == nullptr) {
        BACnetObjectFactoryRegistry::Register(Datatype::kDateTime,
                                              [] { return static_cast<BACnetObjectBase*>(new DateTimeStandIn()); });
    }
}

// `lead` (unless 0) and `count` copies of `digit`.
std::string Digits(std::size_t count, char digit, char lead = 0) {
    std::string text;
    if (lead != 0) {
        text += lead;
    }
    return text.append(count, digit);
}

// One compact value string: accepted with the encoding of the value made,
// or refused with a fragment of the log ("" when only DecodeString logs;
// every refusal has its line).
struct TextCase {
    std::uint8_t datatype;
    std::string text;
    const char* encoding;  // hex of the value made; nullptr when refused
    const char* log;       // refused: a fragment of the log
};

TEST(BACnetCompactValueString, Grammar) {
    EnsureDateTimeClass();
    const TextCase cases[] = {
        {Datatype::kNull, "", "00", nullptr},
        {Datatype::kNull, "anything", "00", nullptr},
        {Datatype::kBoolean, "1", "11", nullptr},
        {Datatype::kBoolean, "0", "10", nullptr},
        {Datatype::kBoolean, "01", "11", nullptr},
        {Datatype::kBoolean, "+1", "11", nullptr},
        {Datatype::kBoolean, "true", nullptr, "Failed to extract boolean from string"},
        {Datatype::kBoolean, "2", nullptr, "Failed to extract boolean from string"},
        {Datatype::kBoolean, " 1", nullptr, "Failed to extract boolean from string"},
        {Datatype::kBoolean, "1 ", nullptr, "Failed to extract boolean from string"},
        {Datatype::kBoolean, "-0", nullptr, "Failed to extract boolean from string"},
        {Datatype::kUnsignedInteger, "4294967295", "24 FF FF FF FF", nullptr},
        {Datatype::kUnsignedInteger, "+7", "21 07", nullptr},
        {Datatype::kUnsignedInteger, "4294967296", nullptr, "Failed to extract unsigned integer from string"},
        {Datatype::kUnsignedInteger, "-1", nullptr, "Failed to extract unsigned integer from string"},
        {Datatype::kUnsignedInteger, "0x10", nullptr, "Failed to extract unsigned integer from string"},
        {Datatype::kUnsignedInteger, "1e3", nullptr, "Failed to extract unsigned integer from string"},
        {Datatype::kSignedInteger, "-2147483648", "34 80 00 00 00", nullptr},
        {Datatype::kSignedInteger, "+2147483647", "34 7F FF FF FF", nullptr},
        {Datatype::kSignedInteger, "2147483648", nullptr, "Failed to extract signed integer from string"},
        {Datatype::kSignedInteger, "+-5", nullptr, "Failed to extract signed integer from string"},
        {Datatype::kSignedInteger, " 5", nullptr, "Failed to extract signed integer from string"},
        {Datatype::kReal, "1.5", "44 3F C0 00 00", nullptr},
        {Datatype::kReal, "-2", "44 C0 00 00 00", nullptr},
        {Datatype::kReal, "3e2", "44 43 96 00 00", nullptr},
        {Datatype::kReal, "+.5E+1", "44 40 A0 00 00", nullptr},
        {Datatype::kReal, "1.5f", nullptr, "Failed to extract real from string"},
        {Datatype::kReal, "inf", nullptr, "Failed to extract real from string"},
        {Datatype::kReal, "nan", nullptr, "Failed to extract real from string"},
        {Datatype::kReal, "1e39", nullptr, "Failed to extract real from string"},
        {Datatype::kReal, " 1", nullptr, "Failed to extract real from string"},
        {Datatype::kDouble, "1.5", "55 08 3F F8 00 00 00 00 00 00", nullptr},
        {Datatype::kDouble, "1e39", "55 08 48 07 82 87 F4 9C 4A 1D", nullptr},
        {Datatype::kDouble, "1e309", nullptr, "Failed to extract double from string"},
        {Datatype::kOctetString, "x0A0b", "62 0A 0B", nullptr},
        {Datatype::kOctetString, "x", "60", nullptr},
        {Datatype::kOctetString, Digits(512, 'F', 'x'), "65 FE 01 00", nullptr},
        {Datatype::kOctetString, "x0A0", nullptr, "must have an even number of characters"},
        {Datatype::kOctetString, "0A0B", nullptr, "Value is not an octstring"},
        {Datatype::kOctetString, "x0G0A", nullptr, "Failed to extract oct string"},
        {Datatype::kOctetString, Digits(513, 'F', 'x'), nullptr, "must have an even number of characters"},
        {Datatype::kOctetString, Digits(514, 'F', 'x'), nullptr, "Octstring is too large to store"},
        {Datatype::kCharacterString, "hi", "73 00 68 69", nullptr},
        {Datatype::kCharacterString, Digits(255, 'a'), "75 FE 01 00", nullptr},
        {Datatype::kCharacterString, Digits(256, 'a'), nullptr,
         "Character string of [256] octets is longer than [255]"},
        {Datatype::kBitString, "b101", "82 05 A0", nullptr},
        {Datatype::kBitString, Digits(256, '1', 'b'), "85 21 00", nullptr},
        {Datatype::kBitString, "b", nullptr, "Bitstring has no payload after 'b'"},
        {Datatype::kBitString, "b102", nullptr, "non-binary character='[2]' at index=[2]"},
        {Datatype::kBitString, "101", nullptr, "Value is not a bitstring"},
        {Datatype::kBitString, Digits(257, '1', 'b'), nullptr, "Bitstring is too large to store"},
        {Datatype::kEnumerated, "2", "91 02", nullptr},
        {Datatype::kEnumerated, "active", nullptr, "Failed to extract enumerated value from string"},
        {Datatype::kDate, "2024-03-05 (2)", "A4 7C 03 05 02", nullptr},
        {Datatype::kDate, "2154-12-31 (7)", "A4 FE 0C 1F 07", nullptr},
        {Datatype::kDate, "1900-001-001 (001)", "A4 00 01 01 01", nullptr},
        {Datatype::kDate, "255-255-255 (255)", "A4 FF FF FF FF", nullptr},
        {Datatype::kDate, "2024-03-05 - (2)", "A4 7C 03 05 02", nullptr},
        {Datatype::kDate, "2155-01-01 (1)", nullptr, "Year is out of range"},
        {Datatype::kDate, "1899-01-01 (1)", nullptr, "Year is out of range"},
        {Datatype::kDate, "999-01-01 (1)", nullptr, "Year is out of range"},
        {Datatype::kDate, "24-03-05 (2)", nullptr, "Year field is malformed"},
        {Datatype::kDate, "2024-13-05 (2)", nullptr, "Month field is malformed or out of range"},
        {Datatype::kDate, "2024-14-05 (2)", nullptr, "Month field is malformed or out of range"},
        {Datatype::kDate, "2024-03-32 (2)", nullptr, "Day field is malformed or out of range"},
        {Datatype::kDate, "2024-03-05 (8)", nullptr, "Weekday field is malformed or out of range"},
        {Datatype::kDate, "2024-03-05 ()", nullptr, "Weekday field is malformed or out of range"},
        {Datatype::kDate, "2024-03-05 (2) ", nullptr, "Date has trailing characters after the weekday"},
        {Datatype::kDate, "2024-03-05", nullptr, "Date is missing the day/weekday separator"},
        {Datatype::kDate, "2024-03-05 2)", nullptr, "Date is missing the weekday opening parenthesis"},
        {Datatype::kDate, "2024-03-05 (2", nullptr, "Date is missing the weekday closing parenthesis"},
        {Datatype::kDate, "2024", nullptr, "Date is missing the year/month separator"},
        {Datatype::kDate, "2024-03", nullptr, "Date is missing the month/day separator"},
        {Datatype::kDate, "2024/03/05 (2)", nullptr, ""},
        {Datatype::kTime, "23:59:59.99", "B4 17 3B 3B 63", nullptr},
        {Datatype::kTime, "0:0:0.0", "B4 00 00 00 00", nullptr},
        {Datatype::kTime, "255:255:255.255", "B4 FF FF FF FF", nullptr},
        {Datatype::kTime, "24:00:00.00", nullptr, "Hour field is malformed or out of range"},
        {Datatype::kTime, "12:60:00.00", nullptr, "Minute field is malformed or out of range"},
        {Datatype::kTime, "12:00:60.00", nullptr, "Second field is malformed or out of range"},
        {Datatype::kTime, "12:00:00.100", nullptr, "Hundredths field is malformed or out of range"},
        {Datatype::kTime, "12:00:00.", nullptr, "Hundredths field is malformed or out of range"},
        {Datatype::kTime, "0012:00:00.00", nullptr, "Hour field is malformed or out of range"},
        {Datatype::kTime, "12:00:00", nullptr, "Time is missing the second/hundredths separator"},
        {Datatype::kTime, "12:00", nullptr, "Time is missing the minute/second separator"},
        {Datatype::kTime, "12", nullptr, "Time is missing the hour/minute separator"},
        {Datatype::kTime, "12:00:00.0a", nullptr, ""},
        {Datatype::kObjectIdentifier, "8,1234", "C4 02 00 04 D2", nullptr},
        {Datatype::kObjectIdentifier, "1023,4194303", "C4 FF FF FF FF", nullptr},
        {Datatype::kObjectIdentifier, "1024,1", nullptr, "Failed to extract a valid object type"},
        {Datatype::kObjectIdentifier, ",5", nullptr, "Failed to extract a valid object type"},
        {Datatype::kObjectIdentifier, "8,4194304", nullptr, "Failed to extract a valid object instance"},
        {Datatype::kObjectIdentifier, "8,1,2", nullptr, "Failed to extract a valid object instance"},
        {Datatype::kObjectIdentifier, "8", nullptr, "ObjectIdentifier string must be 'objectType,objectInstance'"},
        {Datatype::kDateTime, "2024-03-05 (2);13:05:00.00", "A4 7C 03 05 02 B4 0D 05 00 00", nullptr},
        {Datatype::kDateTime, "2024-03-05 (2) 13:05:00.00", nullptr, "DateTime string must be '<date>;<time>'"},
        {Datatype::kDateTime, "2155-03-05 (2);13:05:00.00", nullptr, "Failed to extract date from DateTime string"},
        {Datatype::kDateTime, "2024-03-05 (2);13:05:00", nullptr, "Failed to extract time from DateTime string"},
        {Datatype::kUnsignedInteger, "", nullptr, "value to decode does not exist"},
        {Datatype::kAbstractSyntaxType, "1", nullptr, "Unknown or non-primitive datatype, cannot decode string"},
        {13, "1", nullptr, "Unknown or non-primitive datatype, cannot decode string"},
        {Datatype::kTimeStamp, "1", nullptr, "Unknown or non-primitive datatype, cannot decode string"},
        {Datatype::kNone, "", nullptr, "value to decode does not exist"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.datatype) + " \"" + c.text.substr(0, 40) + "\"");
        BACnetAbstractSyntaxType holder;
        // Values already held stay; a refused text changes nothing.
        ASSERT_TRUE(holder.DecodeString(Datatype::kNull, nullptr, 0));
        StackLogCapture log;
        const bool accepted = holder.DecodeString(c.datatype, c.text.data(), static_cast<std::uint32_t>(c.text.size()));
        const std::string logged = log.Text();
        EXPECT_TRUE(holder.IsValid());
        if (c.encoding != nullptr) {
            EXPECT_TRUE(accepted);
            EXPECT_EQ(logged, "");
            ASSERT_EQ(holder.GetNumberOfObjects(), 2u);
            const BACnetObjectBase& made = *holder.GetObjectAtOffset(1);
            EXPECT_EQ(made.GetDatatype(), c.datatype);
            Octets encoded(made.GetEncodedLength());
            BACnetStackErrorContainer error;
            const std::string hex =
                Hex(encoded.data(), made.Encode(encoded.data(), static_cast<std::uint16_t>(encoded.size()), &error));
            EXPECT_EQ(hex.substr(0, std::string(c.encoding).size()), c.encoding);
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(holder.GetNumberOfObjects(), 1u);
            EXPECT_TRUE(ZyrTest::Contains(logged, c.log)) << logged;
            if (std::string(c.log).empty()) {
                // A character the form does not allow is refused without a line of its own.
                EXPECT_FALSE(ZyrTest::Contains(logged, "BACnetStackCommon")) << logged;
            }
            EXPECT_TRUE(ZyrTest::Contains(logged, "BACnetAbstractSyntaxType::DecodeString")) << logged;
        }
    }
}

TEST(BACnetCompactValueString, ReadsOnlyTheGivenLength) {
    BACnetAbstractSyntaxType holder;
    const char text[] = "12345";
    ASSERT_TRUE(holder.DecodeString(Datatype::kUnsignedInteger, text, 2));
    EXPECT_EQ(ZyrTest::EncodeValue(holder).hex, "21 0C");
}

TEST(BACnetStackCommon, DateAndTimeFieldsAreWrittenAsTheyPass) {
    std::array<std::uint8_t, 4> f = {9, 9, 9, 9};
    StackLogCapture log;
    EXPECT_FALSE(BACnetStackCommon::StringToDate("2024-03-32 (2)", &f[0], &f[1], &f[2], &f[3]));
    EXPECT_EQ(f, (std::array<std::uint8_t, 4>{124, 3, 9, 9}));
    f = {9, 9, 9, 9};
    EXPECT_FALSE(BACnetStackCommon::StringToTime("12:30:99.00", &f[0], &f[1], &f[2], &f[3]));
    EXPECT_EQ(f, (std::array<std::uint8_t, 4>{12, 30, 9, 9}));
    EXPECT_FALSE(BACnetStackCommon::StringToDate("2024-03-05 (2)", &f[0], nullptr, &f[2], &f[3]));
    EXPECT_FALSE(BACnetStackCommon::StringToTime("", &f[0], &f[1], &f[2], &f[3]));
    EXPECT_TRUE(log.Contains("Parameters to store the data are null")) << log.Text();
}

TEST(BACnetStackCommon, OctetAndBitOutputsAreCheckedFirst) {
    std::array<std::uint8_t, 4> octets{};
    std::array<bool, 4> bits{};
    std::uint32_t length = 7;
    const struct Case {
        const char* what;
        bool (*call)(std::uint8_t*, bool*, std::uint32_t*);
        const char* log;
    } cases[] = {
        {"empty octet text",
         [](std::uint8_t* o, bool*, std::uint32_t* n) { return BACnetStackCommon::StringToOctstring("", o, n, 4); },
         "Value is empty"},
        {"no octet output",
         [](std::uint8_t*, bool*, std::uint32_t* n) {
             return BACnetStackCommon::StringToOctstring("x00", nullptr, n, 4);
         },
         "Buffer to store result does not exist"},
        {"no octet room",
         [](std::uint8_t* o, bool*, std::uint32_t* n) { return BACnetStackCommon::StringToOctstring("x00", o, n, 0); },
         "Buffer to store result does not exist"},
        {"no length output",
         [](std::uint8_t* o, bool*, std::uint32_t*) {
             return BACnetStackCommon::StringToOctstring("x00", o, nullptr, 4);
         },
         "Buffer to store result does not exist"},
        {"empty bit text",
         [](std::uint8_t*, bool* b, std::uint32_t* n) { return BACnetStackCommon::StringToBitstring("", b, n, 4); },
         "Value is empty"},
        {"no count output",
         [](std::uint8_t*, bool* b, std::uint32_t*) {
             return BACnetStackCommon::StringToBitstring("b1", b, nullptr, 4);
         },
         "Bitstring pointer is NULL or has no length"},
        {"no bit room",
         [](std::uint8_t*, bool* b, std::uint32_t* n) { return BACnetStackCommon::StringToBitstring("b1", b, n, 0); },
         "Bitstring pointer is NULL or has no length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StackLogCapture log;
        EXPECT_FALSE(c.call(octets.data(), bits.data(), &length));
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_EQ(length, 7u);
    }
}

TEST(BACnetStackCommon, OctetsAndNumbers) {
    std::string text = "unchanged";
    EXPECT_TRUE(BACnetStackCommon::OctstringToString(Octets{0x0A, 0xFF}.data(), 2, text));
    EXPECT_EQ(text, "x0aff");
    std::array<std::uint8_t, 2> octets{};
    std::uint32_t length = 0;
    ASSERT_TRUE(BACnetStackCommon::StringToOctstring(text, octets.data(), &length, 2));
    EXPECT_EQ(Hex(octets.data(), length), "0A FF");
    {
        StackLogCapture log;
        EXPECT_FALSE(BACnetStackCommon::OctstringToString(octets.data(), 0, text));
        EXPECT_TRUE(log.Contains("Octstring does not exist")) << log.Text();
        EXPECT_EQ(text, "x0aff");
    }

    const struct Case {
        std::uint32_t value;
        std::uint8_t capacity;
        std::uint8_t written;
        const char* hex;
    } cases[] = {
        {0, 4, 1, "00"},
        {255, 1, 1, "FF"},
        {256, 4, 2, "01 00"},
        {65535, 2, 2, "FF FF"},
        {65536, 4, 3, "01 00 00"},
        {16777216, 4, 4, "01 00 00 00"},
        {4294967295, 4, 4, "FF FF FF FF"},
        {65536, 2, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::array<std::uint8_t, 4> out{};
        StackLogCapture log;
        EXPECT_EQ(BACnetStackCommon::ConvertUIntToByteArray(c.value, out.data(), c.capacity), c.written);
        EXPECT_EQ(Hex(out.data(), c.written), c.hex);
        EXPECT_EQ(log.Contains("not enough room to store byteArray"), c.written == 0) << log.Text();
    }
    StackLogCapture log;
    EXPECT_EQ(BACnetStackCommon::ConvertUIntToByteArray(1, nullptr, 4), 0);
    EXPECT_TRUE(log.Contains("buffer to store the byteArray does not exist")) << log.Text();
}

TEST(BACnetStackCommon, BoundedCopy) {
    std::array<std::uint8_t, 6> area = {1, 2, 3, 4, 5, 6};
    std::array<std::uint8_t, 4> small = {0, 0, 0, 0};
    EXPECT_EQ(BACnetStackCommon::BoundedCopy(small.data(), small.size(), area.data(), 5), -1);
    EXPECT_EQ(small, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(BACnetStackCommon::BoundedCopy(nullptr, 4, area.data(), 1), -1);
    EXPECT_EQ(BACnetStackCommon::BoundedCopy(small.data(), 4, nullptr, 1), -1);
    EXPECT_EQ(BACnetStackCommon::BoundedCopy(small.data(), small.size(), area.data(), 4), 1);
    EXPECT_EQ(small, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    // Overlapping areas.
    EXPECT_EQ(BACnetStackCommon::BoundedCopy(area.data() + 1, 5, area.data(), 5), 1);
    EXPECT_EQ(area, (std::array<std::uint8_t, 6>{1, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace ZyrBACnetStack
