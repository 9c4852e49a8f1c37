#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <new>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

// A constructed value whose contents are a fixed run of octets; an empty run
// stands for an empty list, which is valid.
class FakeConstructed : public BACnetObjectBase {
public:
    FakeConstructed(std::uint8_t datatype, Octets contents) : datatype_(datatype), contents_(std::move(contents)) {
        SetValid(true);
    }

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* error) override {
        if (contents_.size() > length || (buffer == nullptr && !contents_.empty())) {
            error->SetReject(4);
            return 0;
        }
        SetValid(true);
        return static_cast<std::uint16_t>(contents_.size());
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* error) const override {
        if (contents_.size() > capacity) {
            if (!contents_.empty()) {
                error->SetAbort(4);
            }
            return 0;
        }
        std::copy(contents_.begin(), contents_.end(), buffer);
        return static_cast<std::uint16_t>(contents_.size());
    }
    BACnetObjectBase* Clone() const override { return new (std::nothrow) FakeConstructed(*this); }
    std::uint8_t GetDatatype() const override { return datatype_; }
    std::uint16_t GetEncodedLength() const override { return static_cast<std::uint16_t>(contents_.size()); }
    bool IsEqual(const BACnetObjectBase* other) const override {
        return other != nullptr && other->GetDatatype() == datatype_;
    }
    void Reset() override {
        BACnetObjectBase::Reset();
        ++resets;
    }

    int resets = 0;

private:
    std::uint8_t datatype_;
    Octets contents_;
};

constexpr std::uint8_t kSequenceOf = BACnetStackDatatype::kSequenceOf;
constexpr std::uint8_t kTimeStamp = BACnetStackDatatype::kTimeStamp;

TEST(BACnetObjectBase, DefaultsOfANewValue) {
    FakeConstructed value(kTimeStamp, {});
    EXPECT_EQ(value.GetContextTag(), BACnetObjectBase::kNoContextTag);
    value.SetContextTag(4);
    EXPECT_EQ(value.GetContextTag(), 4);
    const FakeConstructed other(kTimeStamp, {0x21, 0x01});
    const FakeConstructed stranger(kSequenceOf, {});
    EXPECT_EQ(value.IsSameListEntry(&other), value.IsEqual(&other));
    EXPECT_EQ(value.IsSameListEntry(&stranger), value.IsEqual(&stranger));
    EXPECT_FALSE(value.IsSameListEntry(nullptr));
    EXPECT_TRUE(value.IgnoreIdenticalOnAdd());
    EXPECT_TRUE(value.SatisfiesValueConstraint());
    EXPECT_EQ(value.GetName(), "");
    EXPECT_EQ(value.GetValueText(), "");
    RenderableAttributes attributes;
    EXPECT_FALSE(value.GetAttributes(attributes));
    EXPECT_TRUE(attributes.empty());

    value.Reset();
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(value.GetContextTag(), BACnetObjectBase::kNoContextTag);
}

TEST(BACnetObjectBase, DecodeWithContextTakesTheWrappedValue) {
    struct Case {
        const char* what;
        Octets contents;
        Octets input;
        std::uint8_t tag;
        std::uint16_t consumed;
    } cases[] = {
        {"empty list under tag 3", {}, {0x3E, 0x3F}, 3, 2},
        {"two octets under tag 0", {0x21, 0x05}, {0x0E, 0x21, 0x05, 0x0F, 0x99}, 0, 4},
        {"under tag 20", {0x10}, {0xFE, 0x14, 0x10, 0xFF, 0x14}, 20, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeConstructed value(kTimeStamp, c.contents);
        BACnetStackErrorContainer error;
        EXPECT_EQ(value.DecodeWithContext(c.input.data(), static_cast<std::uint16_t>(c.input.size()), &error, c.tag,
                                          false),
                  c.consumed);
        EXPECT_TRUE(value.IsValid());
        EXPECT_EQ(value.resets, 1);
        EXPECT_FALSE(error.IsSet());
    }
}

TEST(BACnetObjectBase, DecodeWithContextRefusals) {
    struct Case {
        const char* what;
        Octets contents;
        Octets input;
        bool optional;
        const char* log;
        bool recorded;  // reject 0 unless the inner decoder recorded its own
        std::uint16_t code;
    } cases[] = {
        {"no octets", {}, {}, false, "Invalid parameters (tagNumber=[3], datatype=[17])", true, 0},
        {"other tag first", {}, {0x4E, 0x4F}, false, "Error Decoding opening tag ", false, 0},
        {"closing tag missing", {0x21}, {0x3E, 0x21}, false, "Error Decoding closing tag ", false, 0},
        {"wrong closing tag", {}, {0x3E, 0x4F}, false, "Error Decoding closing tag ", false, 0},
        {"value cut short", {0x21, 0x05, 0x00}, {0x3E, 0x21, 0x05}, false, "Error decoding the wrapped value", true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeConstructed value(kTimeStamp, c.contents);
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_EQ(value.DecodeWithContext(c.input.data(), static_cast<std::uint16_t>(c.input.size()), &error, 3,
                                          c.optional),
                  0);
        EXPECT_FALSE(value.IsValid());
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_EQ(error.IsSet(), c.recorded);
        if (c.recorded) {
            EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kReject);
            EXPECT_EQ(error.GetCode(), c.code);
        }
    }
}

TEST(BACnetObjectBase, OptionalValueThatIsAbsentClearsTheContainer) {
    const Octets otherTag = {0x4E, 0x4F};
    for (const std::uint16_t length : {std::uint16_t{0}, std::uint16_t{2}}) {
        FakeConstructed value(kTimeStamp, {});
        BACnetStackErrorContainer error;
        ASSERT_TRUE(error.IncrementNestingDepth());
        error.SetReject(9);
        StackLogCapture log;
        EXPECT_EQ(value.DecodeWithContext(otherTag.data(), length, &error, 3, true), 0);
        EXPECT_FALSE(value.IsValid());
        EXPECT_FALSE(error.IsSet());
        EXPECT_EQ(error.GetNestingDepth(), 1);
        if (length != 0) {
            // The probe of the tag codec still says why.
            EXPECT_TRUE(log.Contains("Not an opening tag with the correct tag number=[3]"));
        }
    }
}

TEST(BACnetObjectBase, EncodeWithContextWrapsTheValue) {
    struct Case {
        const char* what;
        std::uint8_t datatype;
        Octets contents;
        std::uint8_t tag;
        Octets out;
    } cases[] = {
        {"value under tag 1", kTimeStamp, {0x21, 0x05}, 1, {0x1E, 0x21, 0x05, 0x1F}},
        {"empty list under tag 3", kSequenceOf, {}, 3, {0x3E, 0x3F}},
        {"empty any value under tag 20", BACnetStackDatatype::kAbstractSyntaxType, {}, 20, {0xFE, 0x14, 0xFF, 0x14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FakeConstructed value(c.datatype, c.contents);
        std::array<std::uint8_t, 16> out{};
        BACnetStackErrorContainer error;
        const auto written = value.EncodeWithContext(out.data(), static_cast<std::uint16_t>(out.size()), &error, c.tag);
        EXPECT_EQ(Hex(out.data(), written), Hex(c.out));
        EXPECT_FALSE(error.IsSet());
    }
}

TEST(BACnetObjectBase, EncodeWithContextRefusals) {
    struct Case {
        const char* what;
        std::uint8_t datatype;
        Octets contents;
        bool valid;
        bool nullBuffer;
        std::uint16_t capacity;
        std::uint8_t tag;
        const char* log;
        std::uint8_t reason;
    } cases[] = {
        {"no buffer", kTimeStamp, {0x00}, true, true, 8, 1, "Invalid parameters", 0},
        {"no room", kTimeStamp, {0x00}, true, false, 0, 1, "Out of buffer space, segmentation not supported", 4},
        {"not valid", kTimeStamp, {0x00}, false, false, 8, 1, "Invalid constructed object", 0},
        {"opening tag 20 in one octet", kTimeStamp, {0x00}, true, false, 1, 20,
         "Error encoding opening tag for context=20", 4},
        {"tag number 255", kTimeStamp, {0x00}, true, false, 8, 255, "cannot be set", 0},
        {"empty value of a plain class", kTimeStamp, {}, true, false, 8, 1, "Error encoding the constructed object", 0},
        {"value does not fit", kTimeStamp, {0x21, 0x05}, true, false, 2, 1, "Error encoding the constructed object", 4},
        {"closing tag does not fit", kTimeStamp, {0x21, 0x05}, true, false, 3, 1,
         "Error encoding closing tag for context=1", 4},
        {"list with no room for the closing tag", kSequenceOf, {}, true, false, 2, 20,
         "Error encoding closing tag for context=20", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeConstructed value(c.datatype, c.contents);
        value.SetValid(c.valid);
        std::array<std::uint8_t, 16> out{};
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_EQ(value.EncodeWithContext(c.nullBuffer ? nullptr : out.data(), c.capacity, &error, c.tag), 0);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
        EXPECT_EQ(error.GetCode(), c.reason);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
