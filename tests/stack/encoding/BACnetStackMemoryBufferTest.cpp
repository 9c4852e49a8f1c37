#include "stack/encoding/BACnetStackMemoryBuffer.h"

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/stack/support/FailNothrowAllocations.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FailNothrowAllocations;
using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

Octets Pattern(std::size_t count, std::uint8_t first = 1) {
    Octets octets(count);
    for (std::size_t i = 0; i < count; ++i) {
        octets[i] = static_cast<std::uint8_t>(first + i);
    }
    return octets;
}

Octets Contents(const BACnetStackMemoryBuffer& buffer) {
    return Octets(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

// Every octet between the length and the capacity is zero.
bool TailIsZero(const BACnetStackMemoryBuffer& buffer) {
    return std::all_of(buffer.GetData() + buffer.GetLength(), buffer.GetData() + buffer.GetCapacity(),
                       [](std::uint8_t octet) { return octet == 0; });
}

// A buffer of that capacity with the first `length` octets of a pattern in use.
void Fill(BACnetStackMemoryBuffer& buffer, std::uint16_t capacity, std::uint16_t length) {
    ASSERT_TRUE(buffer.Resize(capacity));
    const Octets octets = Pattern(length);
    ASSERT_TRUE(buffer.Insert(octets.data(), length, false));
}

// A value whose encoding takes `needed` octets while GetEncodedLength claims
// `claimed`; with less room it asks for more (abort reason 4), as encoders do.
class FakeValue : public BACnetObjectBase {
public:
    FakeValue(std::uint16_t needed, std::uint16_t claimed) : needed_(needed), claimed_(claimed) { SetValid(true); }

    std::uint16_t Decode(const std::uint8_t*, std::uint16_t, BACnetStackErrorContainer*) override { return 0; }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        roomsTried.push_back(capacity);
        if (failWith >= 0) {
            errorContainer->SetAbort(static_cast<std::uint8_t>(failWith));
            return 0;
        }
        if (capacity < needed_) {
            std::fill(buffer, buffer + capacity, std::uint8_t{0xEE});  // partial output left behind
            errorContainer->SetAbort(4);
            return 0;
        }
        const Octets octets = Pattern(needed_, 0x40);
        std::copy(octets.begin(), octets.end(), buffer);
        return needed_;
    }
    BACnetObjectBase* Clone() const override { return new (std::nothrow) FakeValue(*this); }
    std::uint8_t GetDatatype() const override { return 200; }
    std::uint16_t GetEncodedLength() const override { return claimed_; }
    bool IsEqual(const BACnetObjectBase* other) const override { return other == this; }

    mutable std::vector<std::uint16_t> roomsTried;
    int failWith = -1;

private:
    std::uint16_t needed_;
    std::uint16_t claimed_;
};

TEST(BACnetStackMemoryBuffer, InsertGrowsByHalfUpTo65535) {
    struct Case {
        const char* what;
        std::uint16_t capacity;
        std::uint16_t length;
        std::uint16_t insert;
        bool allowGrow;
        bool inserted;
        std::uint16_t capacityAfter;
        const char* log;  // nullptr: nothing logged
    } cases[] = {
        {"into an empty buffer", 0, 0, 10, true, true, 10, nullptr},
        {"one more octet", 10, 10, 1, true, true, 15, nullptr},
        {"more than half again", 10, 10, 20, true, true, 30, nullptr},
        {"fits without growing", 8, 5, 3, false, true, 8, nullptr},
        {"growth cut at the limit", 50000, 50000, 100, true, true, 65535, nullptr},
        {"exactly to the limit", 65000, 65000, 535, true, true, 65535, nullptr},
        {"beyond the limit", 60000, 60000, 6000, true, false, 60000,
         "Cannot grow buffer to 66000 bytes (exceeds uint16_t capacity)"},
        {"a full buffer", 65535, 65535, 1, true, false, 65535,
         "Cannot grow buffer to 65536 bytes (exceeds uint16_t capacity)"},
        {"no growth allowed", 8, 5, 5, false, false, 8, "Not enough space (3 remaining) in the buffer to insert 5 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetStackMemoryBuffer buffer;
        Fill(buffer, c.capacity, c.length);
        const Octets added = Pattern(c.insert, 0x80);
        StackLogCapture log;
        EXPECT_EQ(buffer.Insert(added.data(), c.insert, c.allowGrow), c.inserted);
        if (c.log == nullptr) {
            EXPECT_EQ(log.Text(), "");
        } else {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
        EXPECT_EQ(buffer.GetCapacity(), c.capacityAfter);
        Octets expected = Pattern(c.length);
        if (c.inserted) {
            expected.insert(expected.end(), added.begin(), added.end());
        }
        EXPECT_EQ(Contents(buffer), expected);
        EXPECT_TRUE(TailIsZero(buffer));
    }
}

TEST(BACnetStackMemoryBuffer, InsertOfNothingChangesNothing) {
    BACnetStackMemoryBuffer buffer;
    const std::uint8_t octet = 1;
    EXPECT_TRUE(buffer.Insert(nullptr, 5, false));
    EXPECT_TRUE(buffer.Insert(&octet, 0, false));
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetCapacity(), 0);
}

TEST(BACnetStackMemoryBuffer, InsertFromItsOwnBlockSurvivesTheReallocation) {
    BACnetStackMemoryBuffer buffer;
    Fill(buffer, 8, 8);
    ASSERT_TRUE(buffer.Insert(buffer.GetData() + 2, 4, true));
    EXPECT_EQ(buffer.GetCapacity(), 12);
    EXPECT_EQ(Hex(Contents(buffer)), "01 02 03 04 05 06 07 08 03 04 05 06");

    // Overlapping source and destination without a reallocation.
    ASSERT_TRUE(buffer.Resize(20));
    ASSERT_TRUE(buffer.Insert(buffer.GetData() + 4, 8, false));
    EXPECT_EQ(Hex(Contents(buffer)), "01 02 03 04 05 06 07 08 03 04 05 06 05 06 07 08 03 04 05 06");
}

TEST(BACnetStackMemoryBuffer, Resize) {
    BACnetStackMemoryBuffer buffer;
    Fill(buffer, 10, 10);
    ASSERT_TRUE(buffer.Resize(4));
    EXPECT_EQ(Hex(Contents(buffer)), "01 02 03 04");
    EXPECT_EQ(buffer.GetCapacity(), 4);

    ASSERT_TRUE(buffer.Resize(9));
    EXPECT_EQ(buffer.GetLength(), 4);
    EXPECT_TRUE(TailIsZero(buffer));

    {
        FailNothrowAllocations fail;
        StackLogCapture log;
        EXPECT_FALSE(buffer.Resize(100));
        EXPECT_TRUE(log.Contains("Out of memory when resizing a buffer to new length=[100]")) << log.Text();
    }
    EXPECT_EQ(buffer.GetCapacity(), 9);
    EXPECT_EQ(Hex(Contents(buffer)), "01 02 03 04");

    {
        FailNothrowAllocations fail;
        const Octets more = Pattern(10);
        StackLogCapture log;
        EXPECT_FALSE(buffer.Insert(more.data(), 10, true));
        EXPECT_TRUE(log.Contains("Failed to resize the buffer")) << log.Text();
    }
    EXPECT_EQ(Hex(Contents(buffer)), "01 02 03 04");

    ASSERT_TRUE(buffer.Resize(0));
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetLength(), 0);
    EXPECT_EQ(buffer.GetCapacity(), 0);
}

TEST(BACnetStackMemoryBuffer, InsertValueRetriesWithMoreRoom) {
    FakeValue value(100, 10);
    BACnetStackMemoryBuffer buffer;
    ASSERT_TRUE(buffer.Insert(&value, false));
    EXPECT_EQ(value.roomsTried, (std::vector<std::uint16_t>{64, 160}));
    // The scratch block of the successful try becomes the buffer's own.
    EXPECT_EQ(buffer.GetCapacity(), 160);
    EXPECT_EQ(Contents(buffer), Pattern(100, 0x40));
    EXPECT_TRUE(TailIsZero(buffer));

    // A second value goes after the first, growing the block.
    FakeValue second(100, 100);
    ASSERT_TRUE(buffer.Insert(&second, true));
    EXPECT_EQ(buffer.GetLength(), 200);
    EXPECT_EQ(buffer.GetCapacity(), 240);
    EXPECT_TRUE(TailIsZero(buffer));
}

TEST(BACnetStackMemoryBuffer, InsertValueTriesEveryRoomUpTo65535) {
    FakeValue value(65535, 0);
    BACnetStackMemoryBuffer buffer;
    ASSERT_TRUE(buffer.Insert(&value, true));
    const std::vector<std::uint16_t> rooms = {64,   160,   304,   520,   844,   1330,  2059,  3152,
                                              4792, 7252, 10942, 16477, 24779, 37232, 55912, 65535};
    EXPECT_EQ(value.roomsTried, rooms);
    EXPECT_EQ(buffer.GetLength(), 65535);

    // One octet more than the stack can ever hold.
    value.roomsTried.clear();
    value.failWith = 4;
    BACnetStackMemoryBuffer other;
    StackLogCapture log;
    EXPECT_FALSE(other.Insert(&value, true));
    EXPECT_EQ(value.roomsTried, rooms);
    EXPECT_TRUE(log.Contains("Failed to encode the object"));
    EXPECT_EQ(other.GetData(), nullptr);
}

TEST(BACnetStackMemoryBuffer, InsertValueRefusals) {
    BACnetStackMemoryBuffer buffer;
    {
        StackLogCapture log;
        EXPECT_FALSE(buffer.Insert(static_cast<const BACnetObjectBase*>(nullptr), true));
        EXPECT_TRUE(log.Contains("Object does not exist"));
    }
    {
        const BACnetPrimitiveDATE unset;
        StackLogCapture log;
        EXPECT_FALSE(buffer.Insert(&unset, true));
        EXPECT_TRUE(log.Contains("Object is not valid"));
    }
    {
        FakeValue value(10, 10);
        value.failWith = 0;
        StackLogCapture log;
        EXPECT_FALSE(buffer.Insert(&value, true));
        EXPECT_EQ(value.roomsTried.size(), 1u);
        EXPECT_TRUE(log.Contains("Failed to encode the object"));
    }
    {
        FakeValue value(10, 10);
        FailNothrowAllocations fail;
        StackLogCapture log;
        EXPECT_FALSE(buffer.Insert(&value, true));
        EXPECT_TRUE(log.Contains("Out of memory when creating temporary buffer"));
    }
    {
        // No growth: the encoding is made but does not fit the free room.
        Fill(buffer, 12, 10);
        FakeValue value(5, 5);
        StackLogCapture log;
        EXPECT_FALSE(buffer.Insert(&value, false));
        EXPECT_TRUE(log.Contains("Not enough space (2 remaining) in the buffer to insert 5 bytes")) << log.Text();
        EXPECT_EQ(Contents(buffer), Pattern(10));
        EXPECT_TRUE(TailIsZero(buffer));
    }
}

TEST(BACnetStackMemoryBuffer, InsertValueEncodesStraightIntoFreeRoom) {
    BACnetStackMemoryBuffer buffer;
    Fill(buffer, 16, 2);
    const BACnetPrimitiveDATE date(124, 3, 15, 5);
    FailNothrowAllocations fail;
    ASSERT_TRUE(buffer.Insert(&date, false));
    EXPECT_EQ(fail.Refused(), 0u);
    EXPECT_EQ(Hex(Contents(buffer)), "01 02 A4 7C 03 0F 05");

    // An encoder that claims too little and fails in place leaves no trace.
    FakeValue value(12, 4);
    EXPECT_FALSE(buffer.Insert(&value, false));
    EXPECT_EQ(Hex(Contents(buffer)), "01 02 A4 7C 03 0F 05");
    EXPECT_TRUE(TailIsZero(buffer));
}

TEST(BACnetStackMemoryBuffer, CopiesDuplicateTheOctets) {
    BACnetStackMemoryBuffer source;
    Fill(source, 12, 5);
    BACnetStackMemoryBuffer copy(source);
    EXPECT_NE(copy.GetData(), source.GetData());
    EXPECT_EQ(copy.GetCapacity(), 12);
    EXPECT_EQ(Contents(copy), Contents(source));
    EXPECT_TRUE(copy.IsValid());

    BACnetStackMemoryBuffer target;
    Fill(target, 40, 30);
    target = source;
    EXPECT_EQ(target.GetCapacity(), 12);
    EXPECT_EQ(Contents(target), Pattern(5));

    const std::uint8_t* before = target.GetData();
    BACnetStackMemoryBuffer& self = target;
    target = self;
    EXPECT_EQ(target.GetData(), before);
    EXPECT_EQ(Contents(target), Pattern(5));

    target = BACnetStackMemoryBuffer();
    EXPECT_EQ(target.GetData(), nullptr);
    EXPECT_TRUE(target.IsValid());
}

TEST(BACnetStackMemoryBuffer, ACopyThatGetsNoBlockIsNotValid) {
    BACnetStackMemoryBuffer source;
    Fill(source, 12, 5);
    BACnetStackMemoryBuffer target;
    Fill(target, 4, 4);
    {
        FailNothrowAllocations fail;
        StackLogCapture log;
        target = source;
        EXPECT_TRUE(log.Contains("Out of memory when resizing a buffer to new length=[12]")) << log.Text();
    }
    EXPECT_FALSE(target.IsValid());
    EXPECT_EQ(target.GetLength(), 0);

    // A copy of it is not valid either; emptying it makes it valid again.
    BACnetStackMemoryBuffer copyOfFailed(target);
    EXPECT_FALSE(copyOfFailed.IsValid());
    target.Release();
    EXPECT_TRUE(target.IsValid());
    target = source;
    EXPECT_TRUE(target.IsValid());
    EXPECT_EQ(Contents(target), Pattern(5));
}

TEST(BACnetStackMemoryBuffer, AdoptAndPrependMovesTheBlockWhenThePrefixFits) {
    const Octets prefix = {0xA1, 0xA2, 0xA3};
    BACnetStackMemoryBuffer source;
    Fill(source, 20, 10);
    const std::uint8_t* block = source.GetData();
    BACnetStackMemoryBuffer buffer;
    Fill(buffer, 8, 8);  // replaced by the adoption

    FailNothrowAllocations fail;
    ASSERT_TRUE(buffer.AdoptAndPrepend(prefix.data(), 3, source));
    EXPECT_EQ(fail.Refused(), 0u);
    EXPECT_EQ(buffer.GetData(), block);
    EXPECT_EQ(buffer.GetLength(), 13);
    EXPECT_EQ(buffer.GetCapacity(), 20);
    EXPECT_EQ(Hex(Contents(buffer)), "A1 A2 A3 01 02 03 04 05 06 07 08 09 0A");
    EXPECT_TRUE(TailIsZero(buffer));
    EXPECT_EQ(source.GetData(), nullptr);
    EXPECT_EQ(source.GetLength(), 0);
    EXPECT_EQ(source.GetCapacity(), 0);
}

TEST(BACnetStackMemoryBuffer, AdoptAndPrepend) {
    struct Case {
        const char* what;
        std::uint16_t prefixLength;
        bool nullPrefix;
        std::uint16_t sourceCapacity;
        std::uint16_t sourceLength;
        bool failAllocation;
        bool adopted;
        std::uint16_t capacityAfter;
        bool sourceEmptied;
        const char* log;  // nullptr: nothing logged
    } cases[] = {
        {"source full: a new block", 3, false, 10, 10, false, true, 13, true, nullptr},
        {"no prefix", 0, true, 10, 10, false, true, 10, true, nullptr},
        {"empty source: the prefix alone", 4, false, 0, 0, false, true, 4, false, nullptr},
        {"source with a block but no octets", 4, false, 16, 0, false, true, 4, false, nullptr},
        {"empty source, no prefix", 0, false, 0, 0, false, true, 0, false, nullptr},
        {"prefix missing", 3, true, 20, 10, false, false, 8, false,
         "prefixBytes does not exist but prefixLength=[3] is nonzero"},
        {"beyond 65535", 1, false, 65535, 65535, false, false, 0, false,
         "Cannot adopt: prefixLength=[1] + src length=[65535] exceeds uint16_t capacity"},
        {"no memory for the new block", 3, false, 10, 10, true, false, 0, false,
         "Failed to allocate a buffer to adopt src into (fallback path)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Octets prefix = Pattern(c.prefixLength, 0xA0);
        BACnetStackMemoryBuffer source;
        Fill(source, c.sourceCapacity, c.sourceLength);
        BACnetStackMemoryBuffer buffer;
        Fill(buffer, 8, 8);

        StackLogCapture log;
        bool adopted = false;
        {
            FailNothrowAllocations fail(c.failAllocation ? 0 : 1000);
            adopted = buffer.AdoptAndPrepend(c.nullPrefix ? nullptr : prefix.data(), c.prefixLength, source);
        }
        EXPECT_EQ(adopted, c.adopted);
        if (c.log == nullptr) {
            EXPECT_EQ(log.Text(), "");
        } else {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
        EXPECT_EQ(buffer.GetCapacity(), c.capacityAfter);
        if (c.adopted) {
            Octets expected = prefix;
            const Octets content = Pattern(c.sourceLength);
            expected.insert(expected.end(), content.begin(), content.end());
            EXPECT_EQ(Contents(buffer), expected);
        }
        EXPECT_EQ(source.GetCapacity(), c.sourceEmptied ? 0 : c.sourceCapacity);
        EXPECT_EQ(Contents(source), c.sourceEmptied ? Octets{} : Pattern(c.sourceLength));
    }
}

TEST(BACnetStackMemoryBuffer, AdoptAndPrependWithItselfOrItsOwnOctets) {
    // The buffer as its own source: the prefix goes in front in place.
    BACnetStackMemoryBuffer buffer;
    Fill(buffer, 10, 4);
    const Octets prefix = {0xA1, 0xA2};
    ASSERT_TRUE(buffer.AdoptAndPrepend(prefix.data(), 2, buffer));
    EXPECT_EQ(Hex(Contents(buffer)), "A1 A2 01 02 03 04");
    ASSERT_TRUE(buffer.AdoptAndPrepend(prefix.data(), 2, buffer));
    ASSERT_TRUE(buffer.AdoptAndPrepend(prefix.data(), 2, buffer));
    EXPECT_EQ(buffer.GetCapacity(), 10);
    // Past its capacity it moves into a new block of its own.
    ASSERT_TRUE(buffer.AdoptAndPrepend(prefix.data(), 2, buffer));
    EXPECT_EQ(buffer.GetCapacity(), 12);
    EXPECT_EQ(Hex(Contents(buffer)), "A1 A2 A1 A2 A1 A2 A1 A2 01 02 03 04");

    // The prefix taken from the adopting buffer's own block, on every path.
    for (const std::uint16_t sourceCapacity : {std::uint16_t{0}, std::uint16_t{6}, std::uint16_t{40}}) {
        SCOPED_TRACE(sourceCapacity);
        BACnetStackMemoryBuffer header;
        Fill(header, 3, 3);
        BACnetStackMemoryBuffer source;
        if (sourceCapacity != 0) {
            ASSERT_TRUE(source.Resize(sourceCapacity));
            const Octets content = Pattern(6, 0x10);
            ASSERT_TRUE(source.Insert(content.data(), 6, false));
        }
        ASSERT_TRUE(header.AdoptAndPrepend(header.GetData(), header.GetLength(), source));
        EXPECT_EQ(Hex(Contents(header)), sourceCapacity == 0 ? "01 02 03" : "01 02 03 10 11 12 13 14 15");
    }

    // A prefix that lies inside the source's block is copied before it moves.
    BACnetStackMemoryBuffer source;
    Fill(source, 20, 4);
    BACnetStackMemoryBuffer target;
    ASSERT_TRUE(target.AdoptAndPrepend(source.GetData() + 2, 2, source));
    EXPECT_EQ(Hex(Contents(target)), "03 04 01 02 03 04");
}

}  // namespace
}  // namespace ZyrBACnetStack
