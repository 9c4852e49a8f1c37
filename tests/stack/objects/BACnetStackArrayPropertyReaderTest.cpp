/*
 * Runs the array reader over short vectors of plain numbers and checks its answers. Index 0 yields
 * the element count, an index from 1 yields that one element, and a read without an index yields
 * the whole list. Elements become BACnet objects through a maker function handed to the read, so
 * an element that does not come out right fails the read. Results go into a caller's container and
 * refusals into an optional error container.
 */
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Reader = BACnetStackArrayPropertyReader;

// A door value (0 to 3) from the stored number; a larger one cannot be made.
BACnetObjectBase* DoorValue(std::uint32_t number) {
    // The outcome of SetValue is not looked at here, so a number such as 9 still gives a non-null
    // pointer; it is the read that has to fail on it.
    auto* value = new (std::nothrow) BACnetDoorValue();
    if (value != nullptr) {
        value->SetValue(number);
    }
    return value;
}

// The cast is unchecked, so the index must name an element that exists and is an Unsigned.
std::uint32_t UnsignedAt(const BACnetAbstractSyntaxType& value, std::size_t index) {
    return static_cast<const BACnetPrimitiveUINT*>(value.GetObjectAtOffset(index))->GetValue();
}

TEST(BACnetStackArrayPropertyReader, ReadsByTheArrayRules) {
    const std::vector<std::uint32_t> members = {1, 3, 0};
    const auto read = [&](bool useArrayIndex, std::uint32_t arrayIndex, BACnetStackErrorContainer* error,
                          BACnetAbstractSyntaxType& value) {
        return Reader::Read(useArrayIndex, arrayIndex, std::span<const std::uint32_t>(members), error, &value,
                            DoorValue);
    };
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType count;
    ASSERT_TRUE(read(true, 0, &error, count));
    EXPECT_EQ(UnsignedAt(count, 0), 3u);
    BACnetAbstractSyntaxType second;
    // Indexes count from 1, so index 2 picks members[1], which is 3.
    ASSERT_TRUE(read(true, 2, &error, second));
    EXPECT_EQ(static_cast<const BACnetDoorValue*>(second.GetObjectAtOffset(0))->GetValue(), 3u);
    // One above the count, with and without a container.
    BACnetAbstractSyntaxType beyond;
    // With 3 members, 4 is the first index out of range.
    EXPECT_FALSE(read(true, 4, &error, beyond));
    EXPECT_EQ(error.GetErrorClass(), BACnetErrorClass::kProperty);
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kInvalidArrayIndex);
    EXPECT_FALSE(read(true, 4, nullptr, beyond));
    // Neither refused read left anything in the result container.
    EXPECT_EQ(beyond.GetNumberOfObjects(), 0u);
    // The whole array replaces what the container held.
    BACnetAbstractSyntaxType whole(new BACnetPrimitiveUINT(77));
    ASSERT_TRUE(read(false, 0, &error, whole));
    // Three objects, not four: the 77 put in beforehand is gone.
    ASSERT_EQ(whole.GetNumberOfObjects(), 3u);
    EXPECT_TRUE(whole.IsValid());
    EXPECT_EQ(static_cast<const BACnetDoorValue*>(whole.GetObjectAtOffset(1))->GetValue(), 3u);
    // An empty array reads as an empty, valid list.
    BACnetAbstractSyntaxType empty;
    ASSERT_TRUE(Reader::ReadTexts(false, 0, std::span<const std::string>(), &error, &empty));
    EXPECT_TRUE(empty.IsValid());
    EXPECT_EQ(empty.GetNumberOfObjects(), 0u);
}

TEST(BACnetStackArrayPropertyReader, AnElementThatCannotBeMadeFailsTheRead) {
    const std::vector<std::uint32_t> members = {1, 9, 2};
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType whole;
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(Reader::Read(false, 0, std::span<const std::uint32_t>(members), &error, &whole, DoorValue));
    // The log counts elements as BACnet does, so the 9 at vector offset 1 is reported as element
    // [2].
    EXPECT_TRUE(log.Contains("array element [2] could not be made")) << log.Text();
    EXPECT_EQ(whole.GetNumberOfObjects(), 0u);
    // Unlike the empty array above, which is valid with no objects, a failed read leaves a
    // container that is not valid.
    EXPECT_FALSE(whole.IsValid());
    BACnetAbstractSyntaxType one;
    EXPECT_FALSE(Reader::Read(true, 2, std::span<const std::uint32_t>(members), &error, &one, DoorValue));
    // A single read makes just the element asked for, so index 3 (the 2) succeeds although its
    // neighbour 9 cannot be made.
    EXPECT_TRUE(Reader::Read(true, 3, std::span<const std::uint32_t>(members), &error, &one, DoorValue));
    // A maker out of memory records it.
    BACnetAbstractSyntaxType none;
    EXPECT_FALSE(Reader::Read(true, 1, std::span<const std::uint32_t>(members), &error, &none,
                              [](std::uint32_t) -> BACnetObjectBase* { return nullptr; }));
    EXPECT_EQ(error.GetErrorClass(), BACnetErrorClass::kResources);
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kOutOfMemory);
}

}  // namespace
}  // namespace ZyrBACnetStack
