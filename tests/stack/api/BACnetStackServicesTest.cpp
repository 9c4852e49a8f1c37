// The services as a host meets them: requests fed in through the receive
// callback, answers taken from the send callback. Like the other tests of
// this folder it includes nothing of the stack but the public API.
#include "stack/api/BACnetStackAPI.h"
#include "tests/stack/api/StationLine.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

// The line from station 05; the device is named "Hub".
struct Line : ZyrTest::StationLine {
    static bool Name(std::uint32_t /*device*/, std::uint16_t objectType, std::uint32_t /*instance*/,
                     std::uint32_t property, char* text, std::uint32_t* length, std::uint32_t capacity,
                     std::uint8_t* characterSet, bool /*useArrayIndex*/, std::uint32_t /*arrayIndex*/,
                     std::uint32_t* /*errorCode*/) {
        if (objectType != 8 || property != 77 || capacity < 3) {
            return false;
        }
        std::memcpy(text, "Hub", 3);
        *length = 3;
        *characterSet = 0;
        return true;
    }
};

class BACnetStackServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(Line::MakeDevice());
        BACnetStack_RegisterCallbackGetPropertyCharString(&Line::Name);
    }
};

TEST_F(BACnetStackServicesTest, ReadPropertyOfTheDevice) {
    // Object_Name of Device 5, and of the wildcard Device: "Hub".
    EXPECT_EQ(Line::Answer("01 04 00 05 01 0C 0C 02 00 00 05 19 4D"),
              std::vector<std::string>{"01 00 30 01 0C 0C 02 00 00 05 19 4D 3E 74 00 48 75 62 3F"});
    EXPECT_EQ(Line::Answer("01 04 00 05 02 0C 0C 02 3F FF FF 19 4D"),
              std::vector<std::string>{"01 00 30 02 0C 0C 02 00 00 05 19 4D 3E 74 00 48 75 62 3F"});
    // An object the device does not have: Error object / unknown-object.
    EXPECT_EQ(Line::Answer("01 04 00 05 03 0C 0C 00 00 00 09 19 55"),
              std::vector<std::string>{"01 00 50 03 0C 91 01 91 1F"});
}

// ReadPropertyMultiple ALL of the Device: one Complex-ACK when it fits the
// requester's APDU, the same octets in segments when the requester takes
// segments of 50 octets, and Abort segmentation-not-supported when it does
// not take segments.
TEST_F(BACnetStackServicesTest, ReadPropertyMultipleAllOfTheDevice) {
    const std::string allOfTheDevice = " 0E 0C 02 00 00 05 1E 09 08 1F";
    const std::vector<std::string> whole = Line::Answer("01 04 00 03 07" + allOfTheDevice);
    ASSERT_EQ(whole.size(), 1u);
    ASSERT_EQ(whole[0].substr(0, 24), "01 00 30 07 0E 0C 02 00 ");
    const Octets answer = FromHex(whole[0].substr(15));
    // Object_Name is among the results.
    EXPECT_NE(whole[0].find("29 4D 4E 74 00 48 75 62 4F"), std::string::npos) << whole[0];

    // Segmented: each segment answers a Segment-ACK, the last without
    // more-follows; together they are the same service octets.
    std::vector<std::string> frames = Line::Answer("01 04 02 70 08" + allOfTheDevice);
    Octets joined;
    for (unsigned sequence = 0; !frames.empty(); ++sequence) {
        ASSERT_EQ(frames.size(), 1u);
        const Octets frame = FromHex(frames[0]);
        ASSERT_GE(frame.size(), 8u);
        ASSERT_LE(frame.size() - 2, 50u);  // the APDU behind the NPDU
        EXPECT_EQ(frame[3], 8);
        EXPECT_EQ(frame[4], sequence);
        EXPECT_EQ(frame[6], 0x0E);
        joined.insert(joined.end(), frame.begin() + 7, frame.end());
        const bool last = (frame[2] & 0x04) == 0;
        EXPECT_EQ(frame[2] & 0xF8, 0x38);
        frames = Line::Answer("01 00 40 08 " + Hex(&frame[4], 1) + " 01");
        if (last) {
            EXPECT_TRUE(frames.empty());
        }
    }
    EXPECT_GT(joined.size(), 50u);
    EXPECT_EQ(Hex(joined.data(), joined.size()), Hex(answer.data(), answer.size()));

    EXPECT_EQ(Line::Answer("01 04 00 00 09" + allOfTheDevice), std::vector<std::string>{"01 00 71 09 04"});
}

// A WriteProperty the stack cannot decode is answered as its decoder
// refused it: a value whose datatype cannot be told (a proprietary property
// written with a context-tagged value) with Error property /
// datatype-not-supported, a priority of 0 with Reject parameter-out-of-range.
TEST_F(BACnetStackServicesTest, WritePropertyThatDoesNotDecode) {
    EXPECT_EQ(Line::Answer("01 04 00 05 0A 0F 0C 02 00 00 05 1A 02 58 3E 09 01 3F"),
              std::vector<std::string>{"01 00 50 0A 0F 91 02 91 2F"});
    EXPECT_EQ(Line::Answer("01 04 00 05 0B 0F 0C 02 00 00 05 19 4D 3E 74 00 41 42 43 3F 49 00"),
              std::vector<std::string>{"01 00 60 0B 06"});
}

}  // namespace
