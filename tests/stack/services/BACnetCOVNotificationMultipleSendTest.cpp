#include "stack/app/BACnetStackSentConfirmedRequests.h"
#include "stack/db/BACnetStackCOVMultipleContextValue.h"
#include "stack/db/BACnetStackCOVNotificationQueue.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetCOVNotificationMultipleRequest.h"
#include "stack/services/BACnetStackMessageGenerator.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstddef>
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

// A confirmed notification refused because the subscriber already has its
// share of requests outstanding keeps its changes queued; once one of those
// requests is answered they go.
TEST_F(COVNotificationMultipleSendTest, ChangesStayQueuedWhileTheSubscriberHasItsRequestsOutstanding) {
    request_ = PeerRecord();
    const float one = 1.0F;
    std::vector<std::uint8_t> invokeIds;
    constexpr std::size_t kInvokeIdOctet = 4;
    for (std::size_t n = 0; n < BACnetStackSentConfirmedRequests::kMaxRequestsPerPeer; ++n) {
        Queue(BACnetObjectType::kAnalogValue, 1, &one);
        Send(true);
        const Strings sent = Host::Take();
        ASSERT_EQ(sent.size(), 1u) << n;
        invokeIds.push_back(ZyrTest::FromHex(sent[0]).at(kInvokeIdOctet));
    }
    const float two = 2.0F;
    Queue(BACnetObjectType::kAnalogValue, 1, &two);
    {
        ZyrTest::StackLogCapture log;
        Send(true);
        EXPECT_TRUE(log.Contains("its changes stay queued")) << log.Text();
    }
    EXPECT_TRUE(Host::Take().empty());
    EXPECT_EQ(queue_.GetCount(), 1u);
    ASSERT_TRUE(database_.GetSentConfirmedRequests()->RemoveRequest(invokeIds[0], link_.GetRequestPeer(request_)));
    Send(true);
    const Strings sent = Host::Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("09 55 2E 44 40 00 00 00 2F"), std::string::npos) << "2.0: " << sent[0];
    EXPECT_EQ(queue_.GetCount(), 0u);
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

// A data link of MS/TP's network type, sending as the fake does.
class FakeMstpLink : public FakeDataLink {
public:
    std::uint8_t GetDataLinkType() const override { return BACnetStackNetworkType::kMSTP; }
};

// A data link whose peers announce the largest NPDU they take.
class AnnouncingLink : public FakeDataLink {
public:
    explicit AnnouncingLink(std::uint16_t npdu) : npdu_(npdu) {}
    std::uint16_t GetPeerMaxNpduLength(const BACnetNetworkParameters&) const override { return npdu_; }

private:
    std::uint16_t npdu_;
};

// What one sent frame carried: its APDU's length and the instances of the
// objects it notified, in order.
struct Notified {
    std::size_t apduLength = 0;
    std::vector<std::uint32_t> instances;
};

// The frame (NPDU and APDU, hex) of an unconfirmed or confirmed COV
// notification multiple, decoded.
Notified Decode(const std::string& frame, bool confirmed) {
    const Octets octets = FromHex(frame);
    constexpr std::size_t kNpduLength = 2;
    const std::size_t header = confirmed ? 4 : 2;
    Notified notified;
    if (octets.size() < kNpduLength + header) {
        ADD_FAILURE() << frame;
        return notified;
    }
    notified.apduLength = octets.size() - kNpduLength;
    BACnetCOVNotificationMultipleRequest body;
    BACnetStackErrorContainer errors;
    const auto length = static_cast<std::uint16_t>(notified.apduLength - header);
    EXPECT_EQ(body.Decode(octets.data() + kNpduLength + header, length, &errors), length) << frame;
    for (std::size_t n = 0; n < body.GetNumberOfNotifications(); ++n) {
        notified.instances.push_back(
            body.GetListOfCovNotifications().GetElementAtOffset(n)->GetMonitoredObjectIdentifier().GetObjectInstance());
    }
    return notified;
}

// Whatever fits no single request to the subscriber goes in further ones:
// each APDU within the least of the subscriber's max APDU, the link's and
// the NPDU the subscriber's connection announced less its header (2 octets
// here), together every change once, in order.
TEST_F(COVNotificationMultipleSendTest, SplitsWhatDoesNotFitOneRequest) {
    constexpr std::uint32_t kObjects = 40;
    const struct {
        const char* what;
        bool mstp;
        std::uint8_t maxApduCode;
        bool confirmed;
        std::size_t limit;
        std::size_t requests;
        std::uint16_t announcedNpdu = 0;  // none
    } cases[] = {
        {"a 480-octet subscriber on BACnet/IP", false, 3, false, 480, 2},
        {"a 480-octet subscriber, confirmed", false, 3, true, 480, 2},
        {"a 1476-octet subscriber on MS/TP", true, 5, false, 480, 2},
        {"a 1476-octet subscriber on BACnet/IP", false, 5, false, 1476, 1},
        {"a 206-octet subscriber", false, 2, false, 206, 4},
        {"a 1476-octet subscriber whose connection takes NPDUs of 600", false, 5, false, 598, 2, 600},
        {"a 480-octet subscriber whose connection takes NPDUs of 1497", false, 3, true, 480, 2, 1497},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMstpLink mstp;
        ASSERT_TRUE(mstp.InitializeServices(&callbacks_, &database_, &networkLayer_, &machine_));
        AnnouncingLink announcing(c.announcedNpdu);
        ASSERT_TRUE(announcing.InitializeServices(&callbacks_, &database_, &networkLayer_, &machine_));
        request_ = PeerRecord();
        request_.SetNetworkType(c.mstp ? BACnetStackNetworkType::kMSTP : BACnetStackNetworkType::kIPv4);
        request_.SetMaxApduLengthAccepted(c.maxApduCode);
        for (std::uint32_t instance = 1; instance <= kObjects; ++instance) {
            const auto value = static_cast<float>(instance);
            Queue(BACnetObjectType::kAnalogInput, instance, &value);
        }
        BACnetDataLink* link = c.mstp                 ? static_cast<BACnetDataLink*>(&mstp)
                               : c.announcedNpdu != 0 ? static_cast<BACnetDataLink*>(&announcing)
                                                      : &link_;
        Generator::SendCOVNotificationMultipleUsingDataLink(&callbacks_, Device(), link, c.confirmed, 18, kDevice, 60,
                                                            &queue_, &request_);
        const Strings sent = Host::Take();
        EXPECT_GE(sent.size(), c.requests);
        EXPECT_LE(sent.size(), c.requests + 1);
        std::vector<std::uint32_t> instances;
        for (const std::string& frame : sent) {
            const Notified notified = Decode(frame, c.confirmed);
            EXPECT_LE(notified.apduLength, c.limit) << frame;
            instances.insert(instances.end(), notified.instances.begin(), notified.instances.end());
        }
        std::vector<std::uint32_t> expected;
        for (std::uint32_t instance = 1; instance <= kObjects; ++instance) {
            expected.push_back(instance);
        }
        EXPECT_EQ(instances, expected);
        EXPECT_EQ(queue_.GetCount(), 0u);
    }
}

// At the smallest APDU two objects' changes fit a request; a value that
// fits none is dropped and what follows it is still sent.
TEST_F(COVNotificationMultipleSendTest, AChangeTooLongForAnyRequestIsDropped) {
    request_ = PeerRecord();
    request_.SetMaxApduLengthAccepted(0);
    const std::vector<std::uint8_t> octets(60, 0xAA);
    BACnetAbstractSyntaxType held;
    held.InsertObjectAndTakeOwnership(
        new BACnetPrimitiveOctSTRING(octets.data(), static_cast<std::uint16_t>(octets.size())));
    queue_.InsertCOVQueuedNotificationAndTakeControl(
        BACnetObjectType::kAnalogInput, 1,
        new BACnetStackCOVQueuedNotification(Property::kPresentValue, false, 0, &held, 0));
    for (std::uint32_t instance = 2; instance <= 5; ++instance) {
        const auto value = static_cast<float>(instance);
        Queue(BACnetObjectType::kAnalogInput, instance, &value);
    }
    ZyrTest::StackLogCapture log;
    Send(false);
    EXPECT_TRUE(log.Contains("fits no notification to the subscriber - dropped")) << log.Text();
    const Strings sent = Host::Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Decode(sent[0], false).instances, (std::vector<std::uint32_t>{2, 3}));
    EXPECT_EQ(Decode(sent[1], false).instances, (std::vector<std::uint32_t>{4, 5}));
    EXPECT_EQ(queue_.GetCount(), 0u);
}

// 100,000 changes of one reference before it is sent: the context keeps a
// few, and the one request that follows ends with the latest value.
TEST_F(COVNotificationMultipleSendTest, TheLatestOfManyChangesIsSent) {
    BACnetStackCOVMultipleContextValue context;
    request_ = PeerRecord();
    request_.SetMaxApduLengthAccepted(3);
    context.SetSubscription(0, 5, request_);
    ASSERT_TRUE(context.AddOrUpdateCovReference(BACnetObjectType::kAnalogInput, 1, Property::kPresentValue, false, 0,
                                                false, 0.0F, false, nullptr));
    constexpr std::uint32_t kUpdates = 100000;
    for (std::uint32_t n = 1; n <= kUpdates; ++n) {
        BACnetAbstractSyntaxType held;
        held.InsertObjectAndTakeOwnership(new BACnetPrimitiveREAL(static_cast<float>(n)));
        context.AddNotification(BACnetObjectType::kAnalogInput, 1, Property::kPresentValue, false, 0, &held, 0);
        ASSERT_LE(context.GetNotificationQueue().GetCount(),
                  BACnetStackCOVMultipleContextValue::kMaxQueuedChangesPerReference);
    }
    Generator::SendCOVNotificationMultipleUsingDataLink(&callbacks_, Device(), &link_, false, 18, kDevice, 60,
                                                        &context.GetNotificationQueue(), &request_);
    const Strings sent = Host::Take();
    ASSERT_EQ(sent.size(), 1u);
    // 99,999.0 and 100,000.0 last, before the closing tags.
    EXPECT_NE(sent[0].find("09 55 2E 44 47 C3 4F 80 2F 09 55 2E 44 47 C3 50 00 2F 1F 4F"), std::string::npos)
        << sent[0];
    EXPECT_EQ(context.GetNotificationQueue().GetCount(), 0u);
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
