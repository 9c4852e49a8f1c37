// Confirmed requests that fail to decode, from station 05 of an MS/TP line
// through the function API: each is answered only when it is addressed to
// the stack's device, from the device's own address. Like the other tests
// of this folder it includes nothing of the stack but the public API.
#include "stack/api/BACnetStackAPI.h"
#include "tests/stack/api/StationLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Frames = std::vector<std::string>;

TEST(BACnetStackMalformedRequests, OnMstpOnlyTheStacksDeviceAnswersFromItsOwnAddress) {
    ASSERT_TRUE(ZyrTest::StationLine::MakeDevice());
    // ReadProperty without parameters, invoke id 7, and a first segment
    // proposing window 0.
    const std::string noParameters = "00 05 07 0C";
    const std::string windowZero = "08 75 07 00 00 0C";
    struct Case {
        const char* what;
        std::string npdu;
        Frames answer;
    } cases[] = {
        {"on this line", "01 04 " + noParameters, {"01 00 60 07 05"}},
        {"from network 7 through a router", "01 0C 00 07 01 0A " + noParameters, {"01 20 00 07 01 0A FF 60 07 05"}},
        {"to station 05 of network 9", "01 24 00 09 01 05 FF " + noParameters, {}},
        {"from network 7 to station 05 of network 9", "01 2C 00 09 01 05 00 07 01 0A FF " + noParameters, {}},
        {"a window of 0 on this line", "01 04 " + windowZero, {"01 00 71 07 07"}},
        {"a window of 0 to station 05 of network 9", "01 24 00 09 01 05 FF " + windowZero, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ZyrTest::StationLine::Answer(c.npdu), c.answer);
    }
}

}  // namespace
