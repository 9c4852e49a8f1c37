/*
 * Checks action commands and the lists that hold them. Two commands serve as samples, one without
 * its optional members and one with them; refusals are made by changing a single member. Copies
 * are tested for depth as well as for equality, and cloning and decoding also run while
 * allocations fail, where a half-built command must not pass as valid. The list tests reuse both
 * samples and the same helper, so a change to a sample's octets also changes the buffer sizes and
 * the expected order there.
 */
#include "stack/datatypes/BACnetActionCommand.h"
#include "stack/datatypes/BACnetActionList.h"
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

// Present_Value of Analog Value 1 := 42.0, quit-on-failure false,
// write-successful true; no device, index, priority or post delay.
constexpr const char* kPlain = "1C 00 80 00 01 29 55 4E 44 42 28 00 00 4F 79 00 89 01";
// Every member: device 3, index 2, priority 8, post delay 10.
constexpr const char* kFull = "0C 02 00 00 03 1C 00 80 00 01 29 55 39 02 4E 44 42 28 00 00 4F 59 08 69 0A 79 01 89 00";

// `kPlain` with `priority` between the value and the flags.
std::string WithPriority(const char* priority) {
    // The text is put in unchecked. Callers also use this place for a post delay, which follows
    // the priority in tag order, and for malformed members.
    return std::string("1C 00 80 00 01 29 55 4E 44 42 28 00 00 4F ") + priority + " 79 00 89 01";
}

TEST(BACnetActionCommand, Codec) {
    const auto plain = DecodedWhole<BACnetActionCommand>(kPlain);
    EXPECT_FALSE(plain.HasDeviceIdentifier());
    EXPECT_FALSE(plain.HasArrayIndex());
    EXPECT_FALSE(plain.HasPriority());
    EXPECT_FALSE(plain.HasPostDelay());
    ASSERT_NE(plain.GetPropertyValue(), nullptr);
    // The value between `4E` and `4F` carries its own application tag, here `44` for a real, so
    // the type is read from the octets and not from the property.
    EXPECT_EQ(plain.GetPropertyValue()->GetDatatypeAtOffset(0), BACnetStackDatatype::kReal);
    ExpectRoundTrip(plain, kPlain);

    const auto full = DecodedWhole<BACnetActionCommand>(kFull);
    EXPECT_EQ(full.GetDeviceIdentifier().GetObjectInstance(), 3u);
    EXPECT_EQ(full.GetPriority().GetValue(), 8u);
    EXPECT_EQ(full.GetPostDelay().GetValue(), 10u);
    ExpectRoundTrip(full, kFull);
    ExpectEveryCutRefused<BACnetActionCommand>(FromHex(kFull), BACnetObjectBase::kNoContextTag, kAnyKind);

    // The two ends of the range: `59 01` is 1 and `59 10` is hexadecimal, 16. The refusals below
    // take the neighbours 0 and 17 (`59 11`).
    for (const char* priority : {"59 01", "59 10"}) {
        DecodedWhole<BACnetActionCommand>(WithPriority(priority));
    }
    // A device identifier must name a Device: the top ten bits of `00 00 00 03` are 0,
    // analogInput, so it is refused although it can be read. In `5D 05 00 00 00 00 08` the value 8
    // would be in range, but it is spread over five octets and is refused as malformed. The same
    // width is tried on the array index and the post delay.
    ExpectDecodeRefusals<BACnetActionCommand>({
        {"", 0, "Error: Invalid parameters"},
        {std::string("0C 00 00 00 03 ") + kPlain, 0, "Error: device-identifier objectType=[analogInput] is not Device"},
        {WithPriority("59 00"), 6, "Error: priority=[0] is out of the defined domain (1-16)"},
        {WithPriority("59 11"), 6, "Error: priority=[17] is out of the defined domain (1-16)"},
        {"1C 00 80 00 01 29 55 79 00 89 01", 0, "Error: Failed to decode property-value"},
        {"0D 02 00 00 03", 4, "Error: malformed optional device-identifier"},
        {"29 55 4E 44 42 28 00 00 4F 79 00 89 01", 4, "Error: Failed to decode object-identifier"},
        {"1C 00 80 00 01 4E 44 42 28 00 00 4F 79 00 89 01", 4, "Error: Failed to decode property-identifier"},
        {"1C 00 80 00 01 29 55 3D 05 00 00 00 00 02", 4, "Error: malformed optional property-array-index"},
        {WithPriority("5D 05 00 00 00 00 08"), 4, "Error: malformed optional priority"},
        {WithPriority("6D 05 00 00 00 00 0A"), 4, "Error: malformed optional post-delay"},
        {"1C 00 80 00 01 29 55 4E 44 42 28 00 00 4F 89 01", 4, "Error: Failed to decode quit-on-failure"},
        {"1C 00 80 00 01 29 55 4E 44 42 28 00 00 4F 79 00", 5, "Error: Failed to decode write-successful"},
    });
}

TEST(BACnetActionCommand, EqualityCopiesAndRefusals) {
    const auto plain = DecodedWhole<BACnetActionCommand>(kPlain);
    // A post delay of 0 is written; an absent one is not.
    const auto zeroDelay = DecodedWhole<BACnetActionCommand>(WithPriority("69 00"));
    // `42 2A 00 00` is 42.5 against 42.0 in `kPlain`, so the two commands differ in the value
    // alone.
    const auto otherValue = DecodedWhole<BACnetActionCommand>("1C 00 80 00 01 29 55 4E 44 42 2A 00 00 4F 79 00 89 01");
    // Compared from both sides, because a check that looks only at the members its own side has
    // would miss the extra one of the other.
    EXPECT_FALSE(plain.IsEqual(&zeroDelay));
    EXPECT_FALSE(zeroDelay.IsEqual(&plain));
    EXPECT_FALSE(plain.IsEqual(&otherValue));
    const BACnetActionCommand copy(plain);
    ExpectSameAsOriginal(plain, copy);
    // The copy must hold a value of its own; with a shared pointer, the end of one command would
    // leave the other with a dangling value.
    EXPECT_NE(copy.GetPropertyValue(), plain.GetPropertyValue());
    ExpectNoValidPartialClone(plain);
    {
        // No memory for the value's holder.
        BACnetActionCommand starved;
        CodecResult result;
        CaptureStackLog([&] {
            // Lives only until the lambda returns, so the checks after it have memory again.
            const FailNothrowAllocations failing;
            result = DecodeValue(starved, kPlain);
        });
        ExpectRecord(result.error, kAbort, 9);
        EXPECT_FALSE(starved.IsValid());
    }

    const BACnetActionCommand empty;
    // The object and property identifiers take 5 + 2 = 7 octets. Room for 10 leaves 3, too few for
    // the 7 octets of the real with its opening and closing tags.
    ExpectEncodeRefusals({
        {"no buffer", &plain, false, 32, {kAbort, 0, "Invalid parameters"}},
        {"no room", &plain, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 32, {kAbort, 0, "Invalid BACnetActionCommand object"}},
        {"value cut short", &plain, true, 10, {kAbort, 4, "Failed to encode property-value"}},
    });

    EXPECT_EQ(ElementNames(plain), (std::vector<std::string>{"ObjectIdentifier", "PropertyIdentifier", "PropertyValue",
                                                             "QuitOnFailure", "WriteSuccessful"}));
    EXPECT_EQ(
        ElementNames(DecodedWhole<BACnetActionCommand>(kFull)),
        (std::vector<std::string>{"DeviceIdentifier", "ObjectIdentifier", "PropertyIdentifier", "PropertyArrayIndex",
                                  "PropertyValue", "Priority", "PostDelay", "QuitOnFailure", "WriteSuccessful"}));
}

TEST(BACnetActionList, KeepsTheOrderOfItsCommands) {
    // Nothing separates the commands within the list. The tag order shows where one ends: after
    // write-successful in tag 8, the `1C` of the second command can only start a new one.
    const std::string two = std::string("0E ") + kFull + " " + kPlain + " 0F";
    const auto list = DecodedWhole<BACnetActionList>(two);
    ASSERT_EQ(list.GetActions().GetNumberOfElements(), 2u);
    EXPECT_TRUE(list.GetActions().GetElementAtOffset(0)->HasDeviceIdentifier());
    EXPECT_FALSE(list.GetActions().GetElementAtOffset(1)->HasDeviceIdentifier());
    ExpectRoundTrip(list, two);
    // The closing tag is the last octet, so a shorter run leaves the list open, even where it ends
    // exactly between two commands.
    ExpectEveryCutRefused<BACnetActionList>(FromHex(two), BACnetObjectBase::kNoContextTag, kAnyKind);

    // The same commands the other way round are another list.
    const auto swapped = DecodedWhole<BACnetActionList>(std::string("0E ") + kPlain + " " + kFull + " 0F");
    EXPECT_FALSE(list.IsEqual(&swapped));
    const std::unique_ptr<BACnetObjectBase> clone(list.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&list));
    EXPECT_TRUE(clone->IsValid());
    ExpectNoValidPartialClone(list);
    EXPECT_EQ(ElementNames(list), (std::vector<std::string>{"", ""}));
}

TEST(BACnetActionList, EmptyListsAndRefusals) {
    // Decoding `0E 0F` succeeds and gives a list of no commands.
    const auto empty = DecodedWhole<BACnetActionList>("0E 0F");
    EXPECT_EQ(empty.GetActions().GetNumberOfElements(), 0u);
    // A new list, not valid, still writes an empty list.
    const BACnetActionList fresh;
    EXPECT_FALSE(fresh.IsValid());
    EXPECT_EQ(EncodeValue(fresh).hex, "0E 0F");
    EXPECT_EQ(fresh.GetEncodedLength(), 2);

    // The code of a refused command comes through, 6 for priority 17, while the text is the list's
    // own.
    ExpectDecodeRefusals<BACnetActionList>({
        {"", 0, "Error: BACnetActionList::Decode - Invalid parameters"},
        {std::string("1E ") + kPlain + " 1F", 0, "Error: BACnetActionList::Decode - Failed to decode action"},
        // One refused command refuses the list.
        {"0E " + WithPriority("59 11") + " 0F", 6, "Error: BACnetActionList::Decode - Failed to decode action"},
    });
    const auto list = DecodedWhole<BACnetActionList>(std::string("0E ") + kPlain + " 0F");
    // One octet goes to the opening tag, and the 7 left of 8 cannot hold the 18 of the command.
    ExpectEncodeRefusals({
        {"no buffer", &list, false, 32, {kAbort, 0, "BACnetActionList::Encode - Invalid parameters"}},
        {"no room",
         &list,
         true,
         0,
         {kAbort, 4, "BACnetActionList::Encode - Out of buffer space, segmentation not supported"}},
        {"cut short", &list, true, 8, {kAbort, 4, "BACnetActionList::Encode - Failed to encode action"}},
    });
}

}  // namespace
}  // namespace ZyrBACnetStack
