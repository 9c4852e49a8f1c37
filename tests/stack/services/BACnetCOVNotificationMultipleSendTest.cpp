#include "stack/app/BACnetStackSentConfirmedRequests.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackCOVNotificationQueue.h"
#include "stack/services/BACnetStackMessageGenerator.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack::ResponderTest {
namespace {

using Strings = std::vector<std::string>;
using Generator = BACnetStackMessageGenerator;
using Property = BACnetPropertyIdentifier;

class COVNotificationMultipleSendTest : public ResponderTestBed {
protected:
    // Queues Present_Value = `value` of the object, or a change without a
    // value.
    void Queue(std::uint16_t objectType, std::uint32_t instance, const float* value) {
        BACnetAbstractSyntaxType held;
        held.InsertObjectAndTakeOwnership(new BACnetPrimitiveREAL(value == nullptr ? 0.0F : *value));
        queue_.InsertCOVQueuedNotificationAndTakeControl(
            objectType, instance,
            new BACnetStackCOVQueuedNotification(Property::kPresentValue, false, 0, value == nullptr ? nullptr : &held,
                                                 0));
    }
    void Send(bool confirmed) {
        Generator::SendCOVNotificationMultipleUsingDataLink(&callbacks_, Device(), &link_, confirmed, 18, kDevice, 60,
                                                            &queue_, &request_);
    }

    BACnetStackCOVNotificationQueue queue_;
};

// Objects in ascending order of their identifiers, each with its changes
// oldest first; what is sent leaves the queue.
TEST_F(COVNotificationMultipleSendTest, SendsEveryObjectsChangesInOrder) {
    request_ = PeerRecord();
    const float one = 1.0F;
    const float two = 2.0F;
    Queue(BACnetObjectType::kAnalogValue, 1, &one);
    Queue(BACnetObjectType::kAnalogInput, 2, &one);
    Queue(BACnetObjectType::kAnalogInput, 2, &two);
    Send(false);
    const std::string body =
        "09 12 1C 02 00 00 01 29 3C 4E"
        " 0C 00 00 00 02 1E 09 55 2E 44 3F 80 00 00 2F 09 55 2E 44 40 00 00 00 2F 1F"
        " 0C 00 80 00 01 1E 09 55 2E 44 3F 80 00 00 2F 1F 4F";
    EXPECT_EQ(Host::Take(), Strings{kNpdu + "10 0B " + body});
    EXPECT_EQ(queue_.GetCount(), 0u);

    // The confirmed form goes straight to the link with an invoke id of the
    // subscriber's that the sent-request table then holds.
    Queue(BACnetObjectType::kAnalogValue, 1, &one);
    Send(true);
    const Strings sent = Host::Take();
    ASSERT_EQ(sent.size(), 1u);
    // The NPDU's two octets, then 00 05 <invokeId> 1F.
    const Octets frame = ZyrTest::FromHex(sent[0]);
    constexpr std::size_t kInvokeIdOctet = 4;
    ASSERT_GT(frame.size(), kInvokeIdOctet);
    EXPECT_EQ(sent[0].find("00 05 " + ZyrTest::Hex(Octets{frame[kInvokeIdOctet]}) + " 1F 09 12"), 6u) << sent[0];
    EXPECT_TRUE(
        database_.GetSentConfirmedRequests()->IsRequestPending(frame[kInvokeIdOctet], link_.GetRequestPeer(request_)));
}

TEST_F(COVNotificationMultipleSendTest, AChangeWithoutAValueStaysQueued) {
    request_ = PeerRecord();
    const float one = 1.0F;
    Queue(BACnetObjectType::kAnalogValue, 1, nullptr);
    Queue(BACnetObjectType::kAnalogValue, 1, &one);
    ZyrTest::StackLogCapture log;
    Send(false);
    EXPECT_TRUE(log.Contains("queued COV notification has no property value - leaving it queued"));
    EXPECT_TRUE(Host::Take().empty());
    EXPECT_EQ(queue_.GetCount(), 2u);

    ZyrTest::StackLogCapture missing;
    Generator::SendCOVNotificationMultipleUsingDataLink(&callbacks_, Device(), &link_, false, 18, kDevice, 60, nullptr,
                                                        &request_);
    EXPECT_TRUE(missing.Contains("notificationQueue does not exist")) << missing.Text();
    EXPECT_TRUE(Host::Take().empty());
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
