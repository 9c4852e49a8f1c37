/*
 * Tests a lift landing call: a floor number, then either a direction or a destination, then an
 * optional floor text. The decoder must find one of the two alternatives in second place and
 * refuses input with neither or both. Setters keep the same rule by letting the newer alternative
 * replace the older one.
 */
#include "stack/datatypes/BACnetLandingCallStatus.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

using Status = BACnetLandingCallStatus;

TEST(BACnetLandingCallStatus, DirectionOrDestination) {
    // The destination uses context tag 2 and the direction tag 1, so the second tag decides which
    // one is present. 255 is the highest value for both floor numbers.
    const auto destination = DecodedWhole<Status>("09 FF 29 FF");
    EXPECT_EQ(destination.GetFloorNumber(), 255);
    EXPECT_TRUE(destination.HasDestination());
    EXPECT_FALSE(destination.HasDirection());
    EXPECT_EQ(destination.GetDestination(), 255);

    // The text in tag 3 has length 3: the character set octet 00, then 4C 32 for L2. The
    // accessor's length leaves out the character set.
    const auto direction = DecodedWhole<Status>("09 05 19 03 3B 00 4C 32");
    EXPECT_EQ(direction.GetDirection(), BACnetLiftCarDirection::kUp);
    EXPECT_EQ(std::string(direction.GetFloorText(), direction.GetFloorTextLength()), "L2");

    // Tag numbers and order are both checked. 21 03 has the right content for a direction but an
    // application tag, and the last row promises three octets of text but brings two.
    ExpectDecodeRefusals<Status>({
        {"09 05 3B 00 4C 32", 4, "Invalid tag at this location"},  // the floor text in second place
        {"09 05 21 03", 4, "Invalid tag at this location"},
        {"09 05", 4, "Invalid tag at this location"},
        {"09 05 19 03 29 07", 4, "Invalid tag at this location"},  // both
        {"09 05 1E 1F", 4, "Failed to decode direction"},
        {"09 05 19 03 3B 00 4C", 0, "malformed optional floorText"},
    });
    Status status;
    // 01 00 is 256, which is well-formed but above 255. It is reported as kError with code 37,
    // unlike the tag refusals above.
    ExpectDecodeRefused(status, FromHex("0A 01 00 29 05"),
                        {BACnetStackErrorContainer::kError, 37, "floorNumber=[256] exceeds the Unsigned8 domain"});
    ExpectDecodeRefused(status, FromHex("09 05 2A 01 00"),
                        {BACnetStackErrorContainer::kError, 37, "destination=[256] exceeds the Unsigned8 domain"});
}

TEST(BACnetLandingCallStatus, SettersReplaceTheOtherArm) {
    Status status;
    ASSERT_TRUE(status.SetFloorNumber(3));
    EXPECT_FALSE(status.IsValid()) << "neither direction nor destination";
    ExpectEncodeRefused(status, true, kEnoughRoom, {kAbort, 0, "Invalid BACnetLandingCallStatus object"});

    ASSERT_TRUE(status.SetDirection(BACnetLiftCarDirection::kUp));
    ExpectRoundTrip(status, "09 03 19 03");
    ASSERT_TRUE(status.SetDestination(7));
    // Setting the destination cleared the direction, so the encoding can't carry both, which the
    // decoder would refuse.
    EXPECT_FALSE(status.HasDirection());
    ASSERT_TRUE(status.SetFloorText("L2"));
    ExpectRoundTrip(status, "09 03 29 07 3B 00 4C 32");
    // 256 characters are too many. The refusal keeps the earlier text, so the length is still 2.
    EXPECT_FALSE(status.SetFloorText(std::string(256, 'x')));
    EXPECT_EQ(status.GetFloorTextLength(), 2u);
    ASSERT_TRUE(status.SetFloorText(""));
    ExpectRoundTrip(status, "09 03 29 07");
}

}  // namespace
}  // namespace ZyrBACnetStack
