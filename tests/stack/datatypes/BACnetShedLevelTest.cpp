/*
 * Checks two small types that differ in what an empty value means. The shed level is a choice of
 * three arms: its tag number selects the arm on decoding, its setters select it afterwards, and
 * without an arm it is not valid. The setpoint reference has one optional member, so a decode that
 * finds none still gives a valid value, while an object that was never decoded is not valid. Both
 * go through round trips, cuts and refusals with the expected reason and log text.
 */
#include "stack/datatypes/BACnetSetpointReference.h"
#include "stack/datatypes/BACnetShedLevel.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Present_Value of Analog Value 1.
constexpr const char* kReference = "0E 0C 00 80 00 01 19 55 0F";

// Context tags 0, 1 and 2 select percent, level and amount, so 09 32 is 50 percent and 19 03 is
// level 3. No arm has an optional tail, which is why even the bare encoding can be cut anywhere
// and must be refused.
TEST(BACnetShedLevel, Arms) {
    const struct {
        const char* hex;
        std::uint8_t choice;
        const char* element;
    } arms[] = {
        {"09 32", BACnetShedLevel::kPercent, "Percent"},
        {"09 FA", BACnetShedLevel::kPercent, "Percent"},  // no range is enforced
        {"19 03", BACnetShedLevel::kLevel, "Level"},
        {"2C 3F 80 00 00", BACnetShedLevel::kAmount, "Amount"},
    };
    for (const auto& arm : arms) {
        const auto level = DecodedWhole<BACnetShedLevel>(arm.hex);
        EXPECT_EQ(level.GetChoice(), arm.choice);
        ExpectRoundTrip(level, arm.hex);
        ExpectEveryCutRefused<BACnetShedLevel>(FromHex(arm.hex), BACnetObjectBase::kNoContextTag);
        // Only the chosen arm is rendered, not the ones that merely hold a stored number.
        EXPECT_EQ(ElementNames(level), std::vector<std::string>{arm.element});
    }
    // The refusals follow the order of decoding. F8 announces a tag number in a further octet that
    // is not there, so no tag can be read and the reason is 0; 21 05 has number 2 but is an
    // application tag. In the last three the choice is known and its content fails: 0E is an
    // opening tag, 1D 05 gives the level five octets, and 2B gives a REAL three octets instead of
    // four.
    ExpectDecodeRefusals<BACnetShedLevel>({
        {"", 0, "Error: Invalid parameters"},
        {"21 05", 4, "Error: Invalid BACnetShedLevel choice tag=[2]"},
        {"38", 4, "Error: Invalid BACnetShedLevel choice tag=[3]"},
        {"F8", 0, "Error: Failed to decode the choice tag"},
        {"0E 0F", 4, "Error: Failed to decode percent"},
        {"1D 05 00 00 00 00 03", 4, "Error: Failed to decode level"},
        {"2B 3F 80 00", 4, "Error: Failed to decode amount"},
    });
}

// Each arm has its own storage, and a setter changes its own arm and the choice. After
// SetPercent(50) and SetLevel(3) the percent still reads 50, yet 19 03 alone is written, so a
// getter says nothing about which arm is active: ask GetChoice first.
TEST(BACnetShedLevel, SettersKeepTheOtherArms) {
    BACnetShedLevel level;
    ASSERT_TRUE(level.SetPercent(50));
    ASSERT_TRUE(level.SetLevel(3));
    EXPECT_EQ(level.GetChoice(), BACnetShedLevel::kLevel);
    EXPECT_EQ(level.GetPercent(), 50u);
    EXPECT_EQ(EncodeValue(level).hex, "19 03");
    EXPECT_EQ(level.GetEncodedLength(), 2);
    ASSERT_TRUE(level.SetAmount(1.0f));
    EXPECT_EQ(EncodeValue(level).hex, "2C 3F 80 00 00");
    EXPECT_EQ(level.GetLevel(), 3u);

    // Equal arms only: a level and a percent of the same number differ.
    BACnetShedLevel percent3;
    percent3.SetPercent(3);
    BACnetShedLevel level3;
    level3.SetLevel(3);
    BACnetShedLevel otherLevel3;
    otherLevel3.SetLevel(3);
    // They would be written as 09 03 and 19 03.
    EXPECT_FALSE(percent3.IsEqual(&level3));
    EXPECT_TRUE(level3.IsEqual(&otherLevel3));
    const BACnetShedLevel emptyA;
    const BACnetShedLevel emptyB;
    // Two values without an arm are not equal, unlike two setpoint references decoded as empty.
    EXPECT_FALSE(emptyA.IsEqual(&emptyB));
    EXPECT_TRUE(ElementNames(emptyA).empty());
    // The level needs two octets. Room for none is caught before encoding starts, room for one
    // fails in the arm itself; both give abort reason 4 with different texts.
    ExpectEncodeRefusals({
        {"no buffer", &level3, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"no room", &level3, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &emptyA, true, 8, {kAbort, 0, "Invalid BACnetShedLevel object"}},
        {"cut short", &level3, true, 1, {kAbort, 4, "Failed to encode the BACnetShedLevel choice"}},
    });
}

TEST(BACnetSetpointReference, WithAndWithoutAReference) {
    const auto held = DecodedWhole<BACnetSetpointReference>(kReference);
    ASSERT_TRUE(held.HasReference());
    // The enclosing 0E and 0F belong to the outer value and are not kept as a context tag on the
    // reference.
    EXPECT_EQ(held.GetReference().GetContextTag(), BACnetObjectBase::kNoContextTag);
    ExpectRoundTrip(held, kReference);
    ExpectEveryCutRefused<BACnetSetpointReference>(FromHex(kReference), BACnetObjectBase::kNoContextTag);
    ExpectEncodeRefused(held, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"});

    // No octets, or octets of the caller's: valid without a reference,
    // nothing consumed, nothing recorded.
    for (const char* hex : {"", "21 05", "1E 1F"}) {
        SCOPED_TRACE(hex);
        const Octets octets = FromHex(hex);
        // A real address for the case of no octets, as data() of an empty container may be null.
        std::uint8_t none = 0;
        BACnetSetpointReference empty;
        BACnetStackErrorContainer error;
        EXPECT_EQ(
            empty.Decode(octets.empty() ? &none : octets.data(), static_cast<std::uint16_t>(octets.size()), &error), 0);
        EXPECT_TRUE(empty.IsValid());
        EXPECT_FALSE(empty.HasReference());
        EXPECT_FALSE(error.IsSet());
        // It writes nothing, and refuses nothing.
        const CodecResult encoded = EncodeValue(empty);
        EXPECT_EQ(encoded.octets, 0);
        EXPECT_FALSE(encoded.error.IsSet());
        EXPECT_EQ(empty.GetEncodedLength(), 0);
        EXPECT_TRUE(ElementNames(empty).empty());
        EXPECT_FALSE(empty.IsEqual(&held));
        BACnetSetpointReference otherEmpty;
        // Without an error container the decode still has to work.
        otherEmpty.Decode(&none, 0, nullptr);
        EXPECT_TRUE(empty.IsEqual(&otherEmpty));
    }
    // As a field, an empty one is its two tags.
    BACnetSetpointReference empty;
    ASSERT_EQ(DecodeValueWithContext(empty, "1E 1F", 1).octets, 2);
    EXPECT_TRUE(empty.IsValid());
    EXPECT_EQ(EncodeValueWithContext(empty, 1, 2).hex, "1E 1F");
    EXPECT_EQ(ElementNames(held), std::vector<std::string>{"SetpointReference"});
}

// Tag number 0 means the reference is there, so 09 05 is malformed and not absent, whereas 21 05
// was left for the caller. The first row lacks its property identifier.
TEST(BACnetSetpointReference, Refusals) {
    ExpectDecodeRefusals<BACnetSetpointReference>({
        {"0E 0C 00 80 00 01 0F", 4, "Error: setpointReference is present but malformed"},
        {"09 05", 4, "Error: setpointReference is present but malformed"},
    });
    StackLogCapture log;
    BACnetSetpointReference value;
    BACnetStackErrorContainer error;
    // A null pointer with a length of 4 is refused, not taken as an absent reference.
    EXPECT_EQ(value.Decode(nullptr, 4, &error), 0);
    EXPECT_EQ(error.GetKind(), kReject);
    EXPECT_TRUE(log.Contains("Invalid parameters"));
    // Never decoded, hence not valid.
    const BACnetSetpointReference notSet;
    const auto held = DecodedWhole<BACnetSetpointReference>(kReference);
    ExpectEncodeRefusals({
        {"no buffer", &held, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"not valid", &notSet, true, 16, {kAbort, 0, "Invalid BACnetSetpointReference object"}},
        {"cut short", &held, true, 4, {kAbort, 4, "Failed to encode setpoint-reference"}},
    });
}

}  // namespace
}  // namespace ZyrBACnetStack
