#include "stack/app/BACnetStackSentConfirmedRequests.h"

#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {
namespace {

using Result = BACnetStackSentConfirmedRequests::ResultCode;

BACnetStackNetworkKey Peer(const std::string& name) {
    return BACnetStackNetworkKey(reinterpret_cast<const std::uint8_t*>(name.data()),
                                 static_cast<std::uint8_t>(name.size()), 2, 0, nullptr, 0);
}

const std::uint8_t kMessage[] = {0x01, 0x04, 0x02, 0x75, 0x07, 0x0C};

TEST(BACnetStackSentConfirmedRequests, OneRequestPerInvokeIdAndPeer) {
    BACnetStackSentConfirmedRequests table;
    const BACnetStackNetworkKey a = Peer("wss://a");
    std::uint32_t code = 99;
    ASSERT_TRUE(table.InsertRequest(7, a, kMessage, sizeof kMessage, 10, 3000, 3, 0, nullptr, 2, &code));
    EXPECT_EQ(code, Result::kInserted);
    EXPECT_TRUE(table.IsRequestPending(7, a));
    EXPECT_FALSE(table.IsRequestPending(7, Peer("wss://b")));
    EXPECT_FALSE(table.IsRequestPending(8, a));
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(table.InsertRequest(7, a, kMessage, sizeof kMessage, 10, 3000, 3, 0, nullptr, 2, &code));
        EXPECT_EQ(code, Result::kDuplicate);
        EXPECT_TRUE(log.Contains("duplicate (invoke-id, destination) key"));
    }
    EXPECT_TRUE(
        table.InsertRequest(7, Peer("wss://b"), kMessage, sizeof kMessage, 10, 3000, 3, 0, nullptr, 2, nullptr));
    EXPECT_EQ(table.GetRequestCount(), 2u);
    EXPECT_TRUE(table.RemoveRequest(7, a));
    EXPECT_FALSE(table.RemoveRequest(7, a));
    EXPECT_FALSE(table.IsRequestPending(7, a));

    const struct {
        BACnetStackNetworkKey peer;
        const std::uint8_t* message;
        std::uint16_t length;
        const char* log;
    } refusals[] = {
        {BACnetStackNetworkKey(), kMessage, sizeof kMessage, "Connection string does not exist"},
        {a, nullptr, 6, "Message does not exist"},
        {a, kMessage, 0, "Message does not exist"},
    };
    for (const auto& c : refusals) {
        ZyrTest::StackLogCapture log;
        code = 99;
        EXPECT_FALSE(table.InsertRequest(1, c.peer, c.message, c.length, 10, 3000, 3, 0, nullptr, 2, &code));
        EXPECT_EQ(code, Result::kMissingArgument);
        EXPECT_TRUE(log.Contains(c.log));
    }
    EXPECT_EQ(table.GetRequestCount(), 1u);
}

}  // namespace
}  // namespace ZyrBACnetStack
