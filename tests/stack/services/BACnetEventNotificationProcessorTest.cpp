/*
 * Feeds event notifications to a device, both as received messages and by calling the processor
 * directly, and checks who is told and what is answered. SetUp puts a Listener behind an Event Log
 * object and enables both notification services. A received message then travels through the
 * responder to the listener, which checks its arguments itself and keeps the process identifier
 * for the test.
 */
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackEventNotificationListener.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetEventNotificationRequests.h"
#include "stack/services/BACnetEventNotificationProcessor.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/ServiceBits.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Event notifications received from the network.
namespace ZyrBACnetStack::ResponderTest {
namespace {

using ZyrTest::StackLogCapture;

// Process 1 of device 100 about Analog Input 1: an alarm entering fault.
constexpr const char* kBody = "09 01 1C 02 00 00 64 2C 00 00 00 01 3E 0C 0A 14 1E 00 3F 49 05 59 64 69 05 89 00 B9 01";

class Listener final : public BACnetStackEventNotificationListener {
public:
    void OfferEventNotification(bool received, const BACnetEventNotificationRequest& notification,
                                const BACnetNetworkParameters* source, std::uint64_t currentTime,
                                std::int32_t) override {
        // These checks run inside the delivery, so they apply to each offer: it must be marked as
        // received, name its sender and carry the host's current time.
        EXPECT_TRUE(received);
        EXPECT_NE(source, nullptr);
        EXPECT_EQ(currentTime, Host::now);
        processes.push_back(notification.GetProcessIdentifier());
    }
    std::vector<std::uint32_t> processes;
};

class EventNotificationProcessorTest : public ResponderTestBed {
protected:
    void SetUp() override {
        // The base class has to run first, since Device() and database_ are used below.
        ResponderTestBed::SetUp();
        listener_ = new Listener();
        const std::uint32_t log = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kEventLog, 1);
        ASSERT_TRUE(Device()->AddObject(log));
        // The object must already be in the device when its state is attached. The fixture keeps a
        // plain pointer to the listener and does not delete it.
        ASSERT_TRUE(Device()->SetObjectStateAndTakeControl(log, listener_));
        Device()->RegisterEventNotificationListener(listener_);
        ASSERT_TRUE(database_.SetServiceEnabled(kDevice, ZyrTest::ServiceBit::kConfirmedEventNotification, true));
        ASSERT_TRUE(database_.SetServiceEnabled(kDevice, ZyrTest::ServiceBit::kUnconfirmedEventNotification, true));
    }

    Listener* listener_ = nullptr;
};

TEST_F(EventNotificationProcessorTest, ReceivedNotificationsAreOfferedAndConfirmedOnesAcknowledged) {
    // A confirmed request with invoke ID 7 and service 2. The answer 20 07 02 is a simple
    // acknowledgement that repeats both numbers.
    Receive(std::string("00 05 07 02 ").append(kBody));
    EXPECT_EQ(Host::Take(), std::vector<std::string>{kNpdu + "20 07 02"});
    // An unconfirmed request with service 3 and the same body: the listener must hear it, but
    // nothing goes back.
    Receive(std::string("10 03 ").append(kBody));
    EXPECT_TRUE(Host::Take().empty());
    EXPECT_EQ(listener_->processes, (std::vector<std::uint32_t>{1, 1}));
}

TEST_F(EventNotificationProcessorTest, AFailedCheckIsAnsweredWithItsError) {
    const auto request = ZyrTest::DecodedWhole<BACnetConfirmedEventNotificationRequest>(kBody);
    BACnetNetworkParameters source = PeerRecord();
    struct Case {
        BACnetDBDevice* device;
        std::uint8_t serviceBit;
        const BACnetEventNotificationRequest* request;
        const char* log;
        std::uint8_t kind;
    };
    // Each case spoils one argument and leaves the others good. A missing request is a reject,
    // while a missing device or a wrong service is an error.
    const Case cases[] = {
        {nullptr, ZyrTest::ServiceBit::kConfirmedEventNotification, &request,
         "Device does not exist - unable to offer the event notification to local objects",
         BACnetStackErrorContainer::kError},
        {Device(), 3, &request, "service is not an event notification", BACnetStackErrorContainer::kError},
        {Device(), ZyrTest::ServiceBit::kConfirmedEventNotification, nullptr, "EventNotificationRequest does not exist",
         BACnetStackErrorContainer::kReject},
    };
    for (const Case& c : cases) {
        BACnetStackErrorContainer error;
        StackLogCapture log;
        BACnetEventNotificationProcessor::Process(&callbacks_, c.device, c.serviceBit, c.request, &source, &error);
        EXPECT_TRUE(log.Contains(c.log)) << c.log;
        EXPECT_TRUE(error.IsSet()) << c.log;
        EXPECT_EQ(error.GetKind(), c.kind) << c.log;
    }
    // A failed check must end the processing before any listener is offered the notification.
    EXPECT_TRUE(listener_->processes.empty());
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
