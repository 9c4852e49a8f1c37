// Confirmed COV notifications and the sent-request table: each takes an
// invoke id of its subscriber's that no request outstanding to it holds,
// and a subscriber that answers none holds its share of the table at most.
#include "stack/app/BACnetStackSentConfirmedRequests.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ZyrBACnetStack::ResponderTest {
namespace {

using Property = BACnetPropertyIdentifier;

bool GetReal(std::uint32_t /*device*/, std::uint16_t /*objectType*/, std::uint32_t /*instance*/,
             std::uint32_t /*property*/, float* value, bool /*useIndex*/, std::uint32_t /*index*/,
             std::uint32_t* /*errorCode*/) {
    *value = 20.0F;
    return true;
}

// Analog Input 1, open to subscriptions; the device's APDU_Timeout and
// retries come from the host.
class ConfirmedCovNotifications : public ResponderTestBed {
protected:
    static constexpr std::uint32_t kAnalogInput = (0U << 22U) | 1U;
    static constexpr std::size_t kPerPeer = BACnetStackSentConfirmedRequests::kMaxRequestsPerPeer;

    void SetUp() override {
        ResponderTestBed::SetUp();
        Host::apduTimeout = 3000;
        Host::apduRetries = 3;
        callbacks_.CallbackGetPropertyReal = &GetReal;
        constexpr std::uint32_t kSubscribeCovBit = 5;
        ASSERT_TRUE(database_.SetServiceEnabled(kDevice, kSubscribeCovBit, true));
        ASSERT_TRUE(database_.AddObject(kDevice, kAnalogInput));
        ASSERT_TRUE(Device()->SetPropertySubscribable(kAnalogInput, Property::kPresentValue, true));
    }

    // A confirmed SubscribeCOV of process 18 from `peer` to Analog Input 1,
    // without a lifetime: each one sends the Simple-ACK and a first
    // confirmed notification. The invoke id of that notification; nothing
    // when none was sent.
    std::optional<std::uint8_t> Subscribe(const std::string& peer = "05") {
        Receive("00 05 " + Hex(Octets{++requestId_}) + " 05 09 12 1C 00 00 00 01 29 01", peer);
        const std::vector<std::string> sent = Host::Take();
        EXPECT_FALSE(sent.empty());
        if (sent.size() < 2) {
            return std::nullopt;
        }
        // The NPDU's two octets, then 00 05 <invokeId> 01 (ConfirmedCOVNotification).
        const Octets notification = FromHex(sent[1]);
        constexpr std::size_t kInvokeIdOctet = 4;
        EXPECT_GT(notification.size(), kInvokeIdOctet + 1);
        EXPECT_EQ(notification[kInvokeIdOctet + 1], 0x01) << sent[1];
        return notification[kInvokeIdOctet];
    }
    void Acknowledge(std::uint8_t invokeId, const std::string& peer = "05") {
        Receive("20 " + Hex(Octets{invokeId}) + " 01", peer);
    }
    std::size_t Outstanding() const { return database_.GetSentConfirmedRequests()->GetRequestCount(); }

    std::uint8_t requestId_ = 0;
};

// 300 notifications to one subscriber, every fifth left unanswered: each
// goes out, under an invoke id none of those outstanding holds, also after
// the ids have all been used once.
TEST_F(ConfirmedCovNotifications, InvokeIdsNeverCollideWithThoseOutstanding) {
    constexpr int kNotifications = 300;
    constexpr int kLeftUnanswered = 5;
    std::set<std::uint8_t> outstanding;
    ZyrTest::StackLogCapture log;
    for (int n = 0; n < kNotifications; ++n) {
        const std::optional<std::uint8_t> invokeId = Subscribe();
        ASSERT_TRUE(invokeId) << "notification " << n << " was not sent";
        ASSERT_FALSE(outstanding.contains(*invokeId))
            << "notification " << n << " took outstanding id " << int{*invokeId};
        if (n % kLeftUnanswered == 0) {
            outstanding.insert(*invokeId);
        } else {
            Acknowledge(*invokeId);
        }
        ASSERT_EQ(Outstanding(), outstanding.size());
    }
    EXPECT_EQ(outstanding.size(), std::size_t{kNotifications / kLeftUnanswered});
    EXPECT_FALSE(log.Contains("duplicate")) << log.Text();
}

// A subscriber that answers nothing has kPerPeer notifications outstanding
// at most: the next is not sent (the Simple-ACK is) and not queued, which
// the log tells; another subscriber's still go out, and once an answer
// frees a place the first subscriber's do again.
TEST_F(ConfirmedCovNotifications, ASubscriberThatAnswersNothingHoldsItsShareAtMost) {
    std::vector<std::uint8_t> sent;
    {
        ZyrTest::StackLogCapture log;
        for (std::size_t n = 0; n < kPerPeer; ++n) {
            const std::optional<std::uint8_t> invokeId = Subscribe();
            ASSERT_TRUE(invokeId);
            sent.push_back(*invokeId);
        }
    }
    {
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(Subscribe(), std::nullopt);
        EXPECT_TRUE(log.Contains("peer already has " + std::to_string(kPerPeer) + " outstanding requests"))
            << log.Text();
    }
    EXPECT_EQ(Outstanding(), kPerPeer);
    ZyrTest::StackLogCapture log;
    EXPECT_TRUE(Subscribe("06"));
    EXPECT_EQ(Outstanding(), kPerPeer + 1);
    Acknowledge(sent.front());
    EXPECT_TRUE(Subscribe());
    EXPECT_EQ(Outstanding(), kPerPeer + 1);
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
