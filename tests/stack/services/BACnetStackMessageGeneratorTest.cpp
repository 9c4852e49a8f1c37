/*
 * SendSimpleAck is called directly, once with all it needs and then with one argument at a time
 * missing or unusable. The first test checks the frame and the state of the awaiting transaction,
 * the second that a failure is logged and sends nothing.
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

class MessageGeneratorTest : public ResponderTestBed {};

// The Simple-ACK a processor sends itself ends the transaction of its
// request, as any answer of the application does.
TEST_F(MessageGeneratorTest, SendSimpleAckAnswersThroughTheTransaction) {
    // The record is kept so that its state can be read after the answer has gone out.
    State* record = Await(9);
    ASSERT_NE(record, nullptr);
    // The service choice, 5, comes before the invoke id, 9, whereas the frame has them the other
    // way round: 20 09 05.
    BACnetStackMessageGenerator::SendSimpleAck(&callbacks_, Device(), &link_, 5, 9, &request_);
    EXPECT_EQ(Host::Take(), Strings{kNpdu + "20 09 05"});
    EXPECT_EQ(record->GetCurrentState(), State::kIdle);
}

TEST_F(MessageGeneratorTest, SendSimpleAckThatCannotBeBuiltIsNotSent) {
    ASSERT_NE(Await(9), nullptr);
    // A copy, so that `request_` stays usable for the other cases.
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
        {"unable to create an outgoing packet", &callbacks_, &link_, Device(), &unknownType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // A new capture for each case keeps the message of one from satisfying the check of the
        // next.
        ZyrTest::StackLogCapture log;
        BACnetStackMessageGenerator::SendSimpleAck(c.callbacks, c.device, c.dataLink, 5, 9, c.networkParameters);
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_TRUE(Host::Take().empty());
    }
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
