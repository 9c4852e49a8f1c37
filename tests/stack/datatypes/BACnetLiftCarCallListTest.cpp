/*
 * Holds the lift values to floor numbers of at most 255, both when they are decoded and when they
 * are built by calls. Decoding a larger number must fail with a text that gives the number, and
 * inserting one must return false, log the reason and leave the list as it was.
 */
#include "stack/datatypes/BACnetAssignedLandingCalls.h"
#include "stack/datatypes/BACnetLandingCall.h"
#include "stack/datatypes/BACnetLandingDoor.h"
#include "stack/datatypes/BACnetLandingDoorStatus.h"
#include "stack/datatypes/BACnetLiftCarCallList.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

// Floor numbers are Unsigned8 in every lift value.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

constexpr int kError = BACnetStackErrorContainer::kError;

TEST(BACnetLiftCarCallList, FloorNumbersAboveUnsigned8AreRefused) {
    BACnetLiftCarCallList list;
    // 22 01 90 is an unsigned of two octets, 0x0190 = 400. The index in the text counts from zero,
    // so [1] is the second entry, after the 7.
    ExpectDecodeRefused(list, FromHex("0E 21 07 22 01 90 0F"),
                        {kError, 37, "floor number 400 at index [1] exceeds the Unsigned8 domain"});
    BACnetLandingCall call;
    ExpectDecodeRefused(call, FromHex("0A 01 2C 19 03"),
                        {kError, 37, "floorNumber=[300] exceeds the Unsigned8 domain"});
    BACnetLandingDoor door;
    // A landing door answers an excessive floor with a reject and code 0, unlike the error with
    // code 37 that the other three values give.
    ExpectDecodeRefused(door, FromHex("0A 01 2C 19 01"),
                        {kReject, 0, "FloorNumber=[300] exceeds the Unsigned8 domain"});
    BACnetAssignedLandingCalls calls;
    ExpectDecodeRefused(calls, FromHex("0E 09 05 19 03 0A 01 2C 19 03 0F"),
                        {kError, 37, "floorNumber=[300] exceeds the Unsigned8 domain"});
    DecodedWhole<BACnetLandingDoor>("09 FF 19 01");
}

TEST(BACnetLiftCarCallList, Insertions) {
    BACnetLiftCarCallList list;
    EXPECT_TRUE(list.InsertFloorNumber(7));
    EXPECT_TRUE(list.InsertFloorNumber(255));
    StackLogCapture log;
    EXPECT_FALSE(list.InsertFloorNumber(256));
    EXPECT_TRUE(log.Contains("floor number [256] exceeds the Unsigned8 domain"));
    ExpectRoundTrip(list, "0E 21 07 21 FF 0F");

    BACnetAssignedLandingCalls calls;
    EXPECT_FALSE(calls.InsertLandingCall(nullptr));
    // A default landing call is refused. The test keeps no pointer to it, so only the insert is in
    // a position to free it.
    EXPECT_FALSE(calls.InsertLandingCall(new BACnetLandingCall()));
    EXPECT_FALSE(calls.IsValid());
    EXPECT_TRUE(calls.InsertLandingCall(new BACnetLandingCall(5, BACnetLiftCarDirection::kUp)));
    ExpectRoundTrip(calls, "0E 09 05 19 03 0F");

    const BACnetLandingDoor door(6, BACnetDoorStatus::kOpened);
    ExpectRoundTrip(door, "09 06 19 01");
}

}  // namespace
}  // namespace ZyrBACnetStack
