/*
 * Drives the primitive base through a small fake, so that the checks made by DecodeWithContext and
 * EncodeWithContext can be told from those of a real codec. The base looks at parameters, tag and
 * validity, then leaves the octets to the fake's Decode or Encode, and records an error if that
 * fails without giving a reason. The fake's public switches choose its datatype and whether it
 * records a reason of its own. Tag handling, attributes and the number-to-text helpers are checked
 * as well.
 */
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <new>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

// A one-octet primitive under application tag 2 or any context tag, enough to
// drive the primitive base.
class FakeOctetPrimitive : public BACnetPrimitiveBase {
public:
    // A virtual call in a constructor goes to this class's own Reset, which gives every new object
    // application tag 2.
    FakeOctetPrimitive() { Reset(); }
    // Delegates first, so the reset is over before the value is set. The length must be 1 because
    // the encoded tag announces one content octet.
    explicit FakeOctetPrimitive(std::uint8_t value) : FakeOctetPrimitive() {
        value_ = value;
        tag_.SetLengthValueType(1);
        SetValid(true);
    }

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* error) override {
        // Clearing first means that a failed decode leaves no earlier value or context tag behind.
        Reset();
        const std::uint16_t header = tag_.Decode(buffer, length, error);
        // A header of 0 is tested first, as the tag then holds nothing to judge. The length test
        // guards the read below: the single octet 39 gives header 1 and length 1, so buffer[1]
        // would lie past the end. Any context number passes here; matching it is left to
        // DecodeWithContext.
        if (header == 0 || tag_.GetLengthValueType() != 1 || length <= header ||
            (!tag_.IsContextSpecific() && tag_.GetTagNumber() != 2)) {
            // Off by default, so the base has to supply the reason for a failure; when on, the
            // fake's own reason 6 is already there.
            if (rejectOwnFailures) {
                error->SetReject(6);
            }
            SetValid(false);
            return 0;
        }
        value_ = buffer[header];
        SetValid(true);
        return static_cast<std::uint16_t>(header + 1);
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* error) const override {
        const std::uint16_t header = tag_.Encode(buffer, capacity, error);
        // With capacity 1 the tag fits and the value does not. The fake adds no error for that,
        // which leaves the base to record one.
        if (header == 0 || header >= capacity) {
            return 0;
        }
        buffer[header] = value_;
        return static_cast<std::uint16_t>(header + 1);
    }
    // The caller owns the copy, and gets null if there is no memory.
    BACnetObjectBase* Clone() const override { return new (std::nothrow) FakeOctetPrimitive(*this); }
    // Reads a public field so that a test can try the label of any datatype without another class.
    std::uint8_t GetDatatype() const override { return datatype; }
    std::uint16_t GetEncodedLength() const override { return static_cast<std::uint16_t>(tag_.GetEncodedLength() + 1); }
    bool IsEqual(const BACnetObjectBase* other) const override { return other != nullptr; }
    void Reset() override {
        // The base is reset first so that the tag number set after it stands.
        BACnetPrimitiveBase::Reset();
        tag_.SetTagNumber(2);
        value_ = 0;
    }

    std::uint8_t datatype = 2;
    bool rejectOwnFailures = false;

private:
    std::uint8_t value_ = 0;
};

// Context tag 2 has the same number as the fake's application tag, so only the class bit differs:
// the octet is 29 and not 21. Setting the context keeps the length of 1, which the encoding relies
// on.
TEST(BACnetPrimitiveBase, ContextTagFollowsTheTag) {
    FakeOctetPrimitive value(7);
    EXPECT_EQ(value.GetContextTag(), BACnetObjectBase::kNoContextTag);
    value.SetContextTag(2);
    EXPECT_EQ(value.GetContextTag(), 2);
    EXPECT_EQ(value.GetTag().GetLengthValueType(), 1u);

    std::array<std::uint8_t, 4> out{};
    BACnetStackErrorContainer error;
    EXPECT_EQ(value.EncodeWithContext(out.data(), 4, &error, 2), 2);
    EXPECT_EQ(Hex(out.data(), 2), "29 07");

    FakeOctetPrimitive copy;
    copy = value;
    EXPECT_TRUE(copy.IsValid());
    EXPECT_TRUE(copy.GetTag().IsValid());
    EXPECT_EQ(copy.GetContextTag(), 2);

    value.Reset();
    EXPECT_FALSE(value.IsValid());
    EXPECT_FALSE(value.GetTag().IsValid());
    EXPECT_EQ(value.GetContextTag(), BACnetObjectBase::kNoContextTag);
}

TEST(BACnetPrimitiveBase, AttributesNameTheDatatypeAndContext) {
    FakeOctetPrimitive value(1);
    // The old entry shows that GetAttributes overwrites a key that is already in the map.
    RenderableAttributes attributes{{"datatype", "old"}};
    EXPECT_TRUE(value.GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{{"datatype", "2"}, {"datatypeLabel", "UnsignedInteger"}}));

    value.SetContextTag(12);
    value.datatype = 12;
    attributes.clear();
    value.GetAttributes(attributes);
    EXPECT_EQ(attributes, (RenderableAttributes{
                              {"context", "12"}, {"datatype", "12"}, {"datatypeLabel", "BACnetObjectIdentifier"}}));

    // A number without a label leaves the key out instead of adding an empty text. The map is
    // cleared before the call, or the label of 12 would still be in it.
    value.datatype = 13;
    attributes.clear();
    value.GetAttributes(attributes);
    EXPECT_EQ(attributes, (RenderableAttributes{{"context", "12"}, {"datatype", "13"}}));
}

TEST(BACnetPrimitiveBase, DecodeWithContext) {
    // Zero octets consumed can mean absent or broken, and only the error container tells which. 49
    // is context tag 4 where 3 is expected: an error if required, silent if optional. 3D promises
    // a length octet that is missing, so no tag can be read at all, and that is an error even for
    // an optional value.
    struct Case {
        const char* what;
        Octets input;
        bool optional;
        std::uint16_t consumed;
        const char* log;        // nullptr: nothing logged
        int reason;             // -1: nothing recorded
    } cases[] = {
        {"context tag 3", {0x39, 0x05}, false, 2, nullptr, -1},
        {"required, no octets", {}, false, 0, "Missing required parameter", 5},
        {"optional, no octets", {}, true, 0, nullptr, -1},
        {"required, other tag", {0x49, 0x05}, false, 0, "Invalid Tag Number", 4},
        {"optional, other tag", {0x49, 0x05}, true, 0, nullptr, -1},
        {"application tag", {0x21, 0x05}, false, 0, "Invalid Tag Number", 4},
        {"required, opening tag", {0x3E, 0x3F}, false, 0, "decoded an opening or closing tag when this is a primitive", 4},
        {"optional, closing tag", {0x3F}, true, 0, nullptr, -1},
        {"undecodable tag, optional", {0x3D}, true, 0, "Could not decode the tag", 4},
        {"content missing", {0x39}, false, 0, "Could not decode the primitive", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeOctetPrimitive value;
        BACnetStackErrorContainer error;
        StackLogCapture log;
        // The data pointer of an empty vector may be null, so the rows without octets may pass
        // null with length 0.
        EXPECT_EQ(value.DecodeWithContext(c.input.data(), static_cast<std::uint16_t>(c.input.size()), &error, 3,
                                          c.optional),
                  c.consumed);
        if (c.log == nullptr) {
            EXPECT_EQ(log.Text(), "");
        } else {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
        EXPECT_EQ(error.IsSet(), c.reason >= 0);
        if (c.reason >= 0) {
            EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kReject);
            EXPECT_EQ(error.GetCode(), c.reason);
        }
        EXPECT_EQ(value.IsValid(), c.consumed != 0);
    }
}

// The same input gives reason 0 in the table above. Here the decoder has recorded 6 first, and the
// base must not write over it.
TEST(BACnetPrimitiveBase, DecodeWithContextKeepsTheValueDecodersReason) {
    FakeOctetPrimitive value;
    value.rejectOwnFailures = true;
    const Octets input = {0x39};
    BACnetStackErrorContainer error;
    EXPECT_EQ(value.DecodeWithContext(input.data(), 1, &error, 3, false), 0);
    EXPECT_EQ(error.GetCode(), 6);
}

TEST(BACnetPrimitiveBase, EncodeWithContextRefusals) {
    // The row still in the application class shows that the tag argument doesn't tag the value:
    // SetContextTag has to be called before EncodeWithContext. In the last row the tag 39 fills
    // the one octet of room, the fake returns 0, and the base records the abort.
    struct Case {
        const char* what;
        bool valid;
        bool contextTagged;
        bool nullBuffer;
        std::uint16_t capacity;
        const char* log;
        std::uint8_t reason;
    } cases[] = {
        {"no buffer", true, true, true, 4, "Invalid parameters", 0},
        {"no room", true, true, false, 0, "Out of buffer space, segmentation not supported", 4},
        {"not valid", false, true, false, 4, "Invalid primitive", 0},
        {"still application class", true, false, false, 4, "Invalid tag", 0},
        {"value does not fit", true, true, false, 1, "Error encoding primitive", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeOctetPrimitive value(9);
        if (c.contextTagged) {
            value.SetContextTag(3);
        }
        // Set after construction and tagging, so the invalid row differs from a good value in this
        // flag alone.
        value.SetValid(c.valid);
        std::array<std::uint8_t, 4> out{};
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_EQ(value.EncodeWithContext(c.nullBuffer ? nullptr : out.data(), c.capacity, &error, 3), 0);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
        EXPECT_EQ(error.GetCode(), c.reason);
    }
}

// The smallest 32-bit integer has no positive counterpart in its type, so a conversion that
// negates first would overflow. The largest unsigned value would come out negative if it passed
// through a signed type.
TEST(NumberText, IntAndUIntToString) {
    EXPECT_EQ(IntToString(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(-7), "-7");
    EXPECT_EQ(UIntToString(std::numeric_limits<std::uint32_t>::max()), "4294967295");
    EXPECT_EQ(UIntToString(10), "10");
}

}  // namespace
}  // namespace ZyrBACnetStack
