/*
 * The two forms of the SubscribeCOVPropertyMultiple error are sent directly, without a request
 * being decoded first. One carries just an error class and code, the other also names the
 * subscription that failed. Both must bring the awaiting transaction to idle when they are sent,
 * and send nothing when an argument is missing or unusable.
 */
#include "stack/services/BACnetStackMessageGenerator.h"

#include "tests/stack/app/ResponderTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack::ResponderTest {
namespace {

using Strings = std::vector<std::string>;
using State = BACnetStackRespondingStateMachineCurrentState;
using Generator = BACnetStackMessageGenerator;

class SubscribeCOVPropertyMultipleErrorSendTest : public ResponderTestBed {};

// Either form answers the request and ends its transaction, so that no
// Abort follows the Error once the reply time has passed.
TEST_F(SubscribeCOVPropertyMultipleErrorSendTest, AnswersThroughTheTransaction) {
    State* record = Await(9);
    ASSERT_NE(record, nullptr);
    // The arguments 9, 5, 37 are invoke id, error class and error code. In the frame 0E and 0F
    // enclose the general form, with 91 05 for the class and 91 25 for the code, 37 being hex 25.
    Generator::SendSubscribeCOVPropertyMultipleError(&callbacks_, Device(), &link_, 9, 5, 37, &request_);
    EXPECT_EQ(Host::Take(), Strings{kNpdu + "50 09 1E 0E 91 05 91 25 0F"});
    EXPECT_EQ(record->GetCurrentState(), State::kIdle);

    // The first answer ended the transaction of invoke id 9, so the second form needs one of its
    // own.
    record = Await(10);
    ASSERT_NE(record, nullptr);
    // Analog Input 1, Present_Value[2], property / unknown-property.
    Generator::SendSubscribeCOVPropertyMultipleErrorFirstFailedSubscription(&callbacks_, Device(), &link_, 10, 0, 1, 85,
                                                                            true, 2, 2, 32, &request_);
    // 1E opens the form that names the subscription: 0C 00 00 00 01 is Analog Input 1, 09 55
    // property 85 and 19 02 the array index, followed by class 2 and code 32 (hex 20) between 2E
    // and 2F.
    EXPECT_EQ(Host::Take(), Strings{kNpdu + "50 0A 1E 1E 0C 00 00 00 01 1E 09 55 19 02 1F 2E 91 02 91 20 2F 1F"});
    EXPECT_EQ(record->GetCurrentState(), State::kIdle);
}

TEST_F(SubscribeCOVPropertyMultipleErrorSendTest, AnErrorThatCannotBeBuiltIsNotSent) {
    ASSERT_NE(Await(9), nullptr);
    BACnetNetworkParameters unknownType = request_;
    unknownType.SetNetworkType(7);
    struct Case {
        const char* log;
        BACnetStackCallbackTable* callbacks;
        BACnetDataLink* dataLink;
        BACnetDBDevice* device;
        BACnetNetworkParameters* networkParameters;
    } cases[] = {
        {"Callback interface does not exist", nullptr, &link_, Device(), &request_},
        {"DataLink does not exist", &callbacks_, nullptr, Device(), &request_},
        {"Device does not exist", &callbacks_, &link_, nullptr, &request_},
        {"Network parameters does not exist", &callbacks_, &link_, Device(), nullptr},
        {"Unable to create an outgoing packet", &callbacks_, &link_, Device(), &unknownType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        ZyrTest::StackLogCapture log;
        Generator::SendSubscribeCOVPropertyMultipleError(c.callbacks, c.device, c.dataLink, 9, 5, 37,
                                                         c.networkParameters);
        Generator::SendSubscribeCOVPropertyMultipleErrorFirstFailedSubscription(
            c.callbacks, c.device, c.dataLink, 9, 0, 1, 85, false, 0, 2, 32, c.networkParameters);
        EXPECT_TRUE(log.Contains(c.log));
        // One look at the sent frames after both calls covers both forms.
        EXPECT_TRUE(Host::Take().empty());
    }
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
