#include "stack/app/BACnetStackSentConfirmedRequests.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Result = BACnetStackSentConfirmedRequests::ResultCode;

BACnetStackNetworkKey Peer(const std::string& name) {
    return BACnetStackNetworkKey(reinterpret_cast<const std::uint8_t*>(name.data()),
                                 static_cast<std::uint8_t>(name.size()), 2, 0, nullptr, 0);
}

const std::uint8_t kMessage[] = {0x01, 0x04, 0x02, 0x75, 0x07, 0x0C};

// The host as the table sees it: a clock, a send that may fail, and what it
// is told.
struct Host {
    static inline std::uint64_t now = 0;
    static inline bool sendFails = false;
    static inline std::vector<std::uint64_t> sentAt;
    static inline std::vector<std::uint8_t> timedOut;
    static inline std::vector<std::uint8_t> abortReasons;

    static std::uint64_t Now() { return now; }
    static std::uint16_t Send(const std::uint8_t* /*message*/, std::uint16_t length, const std::uint8_t* /*cs*/,
                              std::uint8_t /*csLength*/, std::uint32_t /*port*/, bool /*broadcast*/) {
        sentAt.push_back(now);
        return sendFails ? 0 : length;
    }
    static void Timeout(std::uint8_t invokeId, const std::uint8_t*, std::uint8_t, std::uint32_t, std::uint16_t,
                        const std::uint8_t*, std::uint8_t) {
        timedOut.push_back(invokeId);
    }
    static void Abort(std::uint8_t /*invokeId*/, bool server, std::uint8_t reason, const std::uint8_t*, std::uint8_t,
                      std::uint32_t, std::uint16_t, const std::uint8_t*, std::uint8_t) {
        EXPECT_FALSE(server);
        abortReasons.push_back(reason);
    }

    static BACnetStackCallbackTable Table() {
        now = 100;
        sendFails = false;
        sentAt.clear();
        timedOut.clear();
        abortReasons.clear();
        BACnetStackCallbackTable table;
        table.CallbackGetSystemTime = &Now;
        table.CallbackSendMessageForPort = &Send;
        table.CallbackConfirmedRequestTimeout = &Timeout;
        table.CallbackReceivedAbort = &Abort;
        return table;
    }
};

bool Insert(BACnetStackSentConfirmedRequests& table, std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
            std::uint32_t apduTimeout, std::uint8_t retries, const BACnetStackCallbackTable& callbacks,
            std::uint32_t* code = nullptr) {
    return table.InsertRequest(invokeId, peer, kMessage, sizeof kMessage, 0, apduTimeout, retries, Host::now,
                               &callbacks, 2, code);
}

// Ticks once a second until `until`.
void RunUntil(BACnetStackSentConfirmedRequests& table, const BACnetStackCallbackTable& callbacks, std::uint64_t until) {
    for (; Host::now <= until; ++Host::now) {
        while (table.Loop(&callbacks)) {
        }
    }
}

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

// A peer holds at most kMaxRequestsPerPeer requests (well below the table,
// so that no one peer fills it), the table 4096 in all; both limits are
// answered with their code and leave the table as it was.
TEST(BACnetStackSentConfirmedRequests, ThePeerAndTableLimitsAreAnswered) {
    constexpr std::size_t kPerPeer = BACnetStackSentConfirmedRequests::kMaxRequestsPerPeer;
    static_assert(kPerPeer * 16 <= BACnetStackSentConfirmedRequests::kMaxRequests);
    BACnetStackSentConfirmedRequests table;
    const BACnetStackCallbackTable callbacks = Host::Table();
    for (std::size_t id = 0; id < kPerPeer; ++id) {
        ASSERT_TRUE(Insert(table, static_cast<std::uint8_t>(id), Peer("wss://a"), 3000, 0, callbacks));
    }
    std::uint32_t code = 0;
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(Insert(table, static_cast<std::uint8_t>(kPerPeer), Peer("wss://a"), 3000, 0, callbacks, &code));
        EXPECT_EQ(code, Result::kPeerLimitReached);
        EXPECT_TRUE(log.Contains("peer already has " + std::to_string(kPerPeer) + " outstanding requests"));
    }
    EXPECT_TRUE(Insert(table, static_cast<std::uint8_t>(kPerPeer), Peer("wss://b"), 3000, 0, callbacks));
    for (int peer = 1; table.GetRequestCount() < BACnetStackSentConfirmedRequests::kMaxRequests; ++peer) {
        for (std::size_t id = 0;
             id < kPerPeer && table.GetRequestCount() < BACnetStackSentConfirmedRequests::kMaxRequests; ++id) {
            ASSERT_TRUE(Insert(table, static_cast<std::uint8_t>(id), Peer("wss://" + std::to_string(peer)), 3000, 0,
                               callbacks));
        }
    }
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(Insert(table, 0, Peer("wss://new"), 3000, 0, callbacks, &code));
    EXPECT_EQ(code, Result::kTableFull);
    EXPECT_TRUE(log.Contains("4096 requests are outstanding already"));
    EXPECT_EQ(table.GetRequestCount(), BACnetStackSentConfirmedRequests::kMaxRequests);
}

// APDU_Timeout 3000 and 3 retries: the request goes out again at 3, 6 and
// 9 s (rounded up, 2500 ms also gives 3 s); at 12 s the host learns of the
// time-out, once, and the record is gone. With no retries the first expiry
// gives up.
TEST(BACnetStackSentConfirmedRequests, RetriesAtEachAPDUTimeoutThenTellTheHostOnce) {
    struct Case {
        std::uint32_t apduTimeout;
        std::uint8_t retries;
        std::vector<std::uint64_t> retriesAt;
        std::uint64_t timedOutBy;
    };
    const Case cases[] = {
        {3000, 3, {103, 106, 109}, 112},
        {2500, 3, {103, 106, 109}, 112},
        {10000, 0, {}, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apduTimeout);
        BACnetStackSentConfirmedRequests table;
        const BACnetStackCallbackTable callbacks = Host::Table();
        ASSERT_TRUE(Insert(table, 9, Peer("wss://a"), c.apduTimeout, c.retries, callbacks));
        RunUntil(table, callbacks, c.timedOutBy - 1);
        EXPECT_EQ(Host::sentAt, c.retriesAt);
        EXPECT_TRUE(Host::timedOut.empty());
        RunUntil(table, callbacks, c.timedOutBy + 30);
        EXPECT_EQ(Host::timedOut, std::vector<std::uint8_t>{9});
        EXPECT_EQ(table.GetRequestCount(), 0u);
        EXPECT_EQ(Host::sentAt, c.retriesAt) << "nothing is sent after the time-out";
    }
}

// A retransmission the host refuses (its peer has gone) uses up a retry as
// one it takes: with APDU_Timeout 1000 and 3 retries the request is tried at
// 1, 2 and 3 s and ends at 4 s whatever the host did, in one line that
// counts the refused ones; nothing is sent after.
TEST(BACnetStackSentConfirmedRequests, ARefusedRetransmissionCountsAndTheRequestEndsInOneLine) {
    const struct {
        const char* what;
        std::vector<bool> refused;  // by retry
        unsigned refusedCount;
    } cases[] = {
        {"every retry refused", {true, true, true}, 3},
        {"the first refused, then taken", {true, false, false}, 1},
        {"the last refused", {false, false, true}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetStackSentConfirmedRequests table;
        const BACnetStackCallbackTable callbacks = Host::Table();
        const BACnetStackNetworkKey a = Peer("wss://a");
        ASSERT_TRUE(Insert(table, 1, a, 1000, 3, callbacks));
        ZyrTest::StackLogCapture log;
        for (std::size_t retry = 0; retry < c.refused.size(); ++retry) {
            Host::sendFails = c.refused[retry];
            RunUntil(table, callbacks, 101 + retry);
        }
        EXPECT_EQ(Host::sentAt, (std::vector<std::uint64_t>{101, 102, 103}));
        EXPECT_TRUE(Host::timedOut.empty());
        Host::sendFails = true;
        RunUntil(table, callbacks, 200);
        EXPECT_EQ(Host::timedOut, std::vector<std::uint8_t>{1});
        EXPECT_EQ(table.GetRequestCount(), 0u);
        EXPECT_EQ(Host::sentAt.size(), 3u) << "nothing is sent after the end";
        const std::string& text = log.Text();
        const std::string line =
            "Dropped the confirmed request with invoke id 1 to wss://a: no answer after 3 "
            "retries (" +
            std::to_string(c.refusedCount) + " of them not sent";
        EXPECT_NE(text.find(line), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

// A request sent in segments retries its window once its segment timer
// has passed (2500 ms: 2 s, rounded down) up to its retries, then the host
// is told of a tsm-timeout Abort; an answer being reassembled is guarded by
// its own timer and ends the same way.
TEST(BACnetStackSentConfirmedRequests, SegmentedTransfersEndWithATsmTimeoutAbort) {
    BACnetStackSentConfirmedRequests table;
    const BACnetStackCallbackTable callbacks = Host::Table();
    const BACnetStackNetworkKey a = Peer("wss://a");
    ASSERT_TRUE(Insert(table, 1, a, 10000, 2, callbacks));
    ASSERT_TRUE(table.SetSegmentsAndTakeControl(1, a, 0, 1, 0, Host::now + 2, nullptr, {}, 2500, false, 1));
    RunUntil(table, callbacks, 108);
    EXPECT_EQ(Host::sentAt, (std::vector<std::uint64_t>{103, 106}));
    EXPECT_TRUE(Host::abortReasons.empty());
    RunUntil(table, callbacks, 109);
    EXPECT_EQ(Host::abortReasons, std::vector<std::uint8_t>{BACnetAbortReasonCode::kTsmTimeout});
    EXPECT_TRUE(Host::timedOut.empty());

    ASSERT_TRUE(Insert(table, 2, a, 10000, 3, callbacks));
    ASSERT_TRUE(table.RestartTimer(2, a, Host::now, 20000, &callbacks));
    RunUntil(table, callbacks, Host::now + 19);
    EXPECT_EQ(Host::abortReasons.size(), 1u);
    RunUntil(table, callbacks, Host::now + 1);
    EXPECT_EQ(Host::abortReasons.size(), 2u);
    EXPECT_EQ(Host::sentAt.size(), 2u) << "an answer being reassembled is never asked for again";
}

TEST(BACnetStackSentConfirmedRequests, InWindow) {
    const struct {
        std::uint8_t sequence, first, window;
        bool in;
    } cases[] = {
        {1, 254, 4, true}, {2, 254, 4, false}, {255, 250, 8, true},
        {1, 250, 8, true}, {2, 250, 8, false}, {0, 0, 1, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BACnetStackSentConfirmedRequests::InWindow(c.sequence, c.first, c.window), c.in)
            << int{c.sequence} << " from " << int{c.first} << " in " << int{c.window};
    }
}

// A given-up request's invoke id rests for its APDU_Timeout: an answer that
// comes meanwhile is a late one, told of in one line per ten seconds with
// the count of those left untold.
TEST(BACnetStackSentConfirmedRequests, AGivenUpInvokeIdRestsAndItsLateAnswersAreToldOfSparingly) {
    BACnetStackSentConfirmedRequests table;
    const BACnetStackCallbackTable callbacks = Host::Table();
    const BACnetStackNetworkKey a = Peer("wss://a");
    ASSERT_TRUE(Insert(table, 5, a, 3000, 0, callbacks));
    RunUntil(table, callbacks, 103);
    ASSERT_EQ(Host::timedOut.size(), 1u);
    EXPECT_TRUE(table.IsInvokeIdResting(5, a, 104));
    EXPECT_FALSE(table.IsInvokeIdResting(5, Peer("wss://b"), 104));
    EXPECT_FALSE(table.IsInvokeIdResting(6, a, 104));
    {
        ZyrTest::StackLogCapture log;
        EXPECT_TRUE(table.NoteUnmatchedAnswer(5, a, 104));
        EXPECT_TRUE(table.NoteUnmatchedAnswer(5, a, 105));
        EXPECT_FALSE(table.NoteUnmatchedAnswer(6, a, 105));
        EXPECT_EQ(log.Text().find("late answer"), log.Text().rfind("late answer")) << log.Text();
        EXPECT_TRUE(log.Contains("Dropped a late answer to invoke id 5"));
    }
    EXPECT_FALSE(table.IsInvokeIdResting(5, a, 106)) << "it rests for the APDU_Timeout only";
}

}  // namespace
}  // namespace ZyrBACnetStack
