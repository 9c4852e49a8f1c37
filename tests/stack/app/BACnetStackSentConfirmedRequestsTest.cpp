#include "stack/app/BACnetStackSentConfirmedRequests.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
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

// Device `device` on network 7 behind the router on BACnet/SC connection
// `connection`: a destination a request may name behind it.
BACnetStackNetworkKey Routed(const std::string& connection, unsigned device) {
    const std::uint8_t address[] = {static_cast<std::uint8_t>(device >> 8), static_cast<std::uint8_t>(device)};
    return BACnetStackNetworkKey(reinterpret_cast<const std::uint8_t*>(connection.data()),
                                 static_cast<std::uint8_t>(connection.size()), 2, 7, address, sizeof address);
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
    // The certificate identity (one octet) of each connection the host knows.
    static inline std::map<std::string, std::uint8_t> identities;
    // What the stack's own waiter was told of: the invoke ids.
    static inline std::vector<std::uint8_t> ended;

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

    static bool Identity(const std::uint8_t* connection, std::uint8_t length, std::uint32_t /*port*/,
                         std::uint8_t* identity, std::uint8_t* identityLength, std::uint8_t /*capacity*/) {
        const auto found = identities.find(std::string(reinterpret_cast<const char*>(connection), length));
        if (found == identities.end()) {
            return false;
        }
        identity[0] = found->second;
        *identityLength = 1;
        return true;
    }
    static void Ended(const SentConfirmedRequestKey& key) { ended.push_back(key.GetInvokeId()); }

    static BACnetStackCallbackTable Table() {
        now = 100;
        sendFails = false;
        sentAt.clear();
        timedOut.clear();
        abortReasons.clear();
        identities.clear();
        ended.clear();
        BACnetStackCallbackTable table;
        table.CallbackGetSystemTime = &Now;
        table.CallbackSendMessageForPort = &Send;
        table.CallbackConfirmedRequestTimeout = &Timeout;
        table.CallbackReceivedAbort = &Abort;
        table.CallbackGetSCPeerIdentity = &Identity;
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

// A peer holds at most kMaxRequestsPerPeer requests, the table 4096 in all
// (full when each of 4096 connections holds the one its share leaves it);
// both limits are answered with their code and leave the table as it was.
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
    table.Clear();
    for (int peer = 1; table.GetRequestCount() < BACnetStackSentConfirmedRequests::kMaxRequests; ++peer) {
        ASSERT_TRUE(Insert(table, 0, Peer("wss://" + std::to_string(peer)), 3000, 0, callbacks));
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

// Every request whose timer ran out is acted on in the same call, however
// many they are: retransmitted, then given up.
TEST(BACnetStackSentConfirmedRequests, OneLoopActsOnEveryRequestThatIsDue) {
    constexpr unsigned kRequests = 600;
    BACnetStackSentConfirmedRequests table;
    const BACnetStackCallbackTable callbacks = Host::Table();
    for (unsigned n = 0; n < kRequests; ++n) {
        ASSERT_TRUE(
            Insert(table, static_cast<std::uint8_t>(n), Peer("wss://" + std::to_string(n / 60)), 3000, 1, callbacks));
    }
    Host::now += 2;
    EXPECT_FALSE(table.Loop(&callbacks)) << "nothing is due yet";
    Host::now += 1;
    EXPECT_TRUE(table.Loop(&callbacks));
    EXPECT_EQ(Host::sentAt.size(), kRequests);
    EXPECT_FALSE(table.Loop(&callbacks));
    Host::now += 3;
    EXPECT_TRUE(table.Loop(&callbacks, &Host::Ended));
    EXPECT_EQ(Host::timedOut.size(), kRequests);
    EXPECT_EQ(Host::ended.size(), kRequests);
    EXPECT_EQ(table.GetRequestCount(), 0u);
}

// Requests count against the connection they go out on, and all
// connections of one certificate are one: destinations made up behind a
// router's connection hold its share and no more. The share is the table
// divided among those holding requests and one more; one that comes to a
// full table ends the oldest requests of the one holding the most, each told
// once, until it has its share.
TEST(BACnetStackSentConfirmedRequests, RequestsCountAgainstTheirConnectionAndCertificate) {
    constexpr std::size_t kTable = BACnetStackSentConfirmedRequests::kMaxRequests;
    BACnetStackSentConfirmedRequests table;
    const BACnetStackCallbackTable callbacks = Host::Table();
    Host::identities = {
        {"wss://h|client=1", 0xA0}, {"wss://h|client=2", 0xA0}, {"wss://h|client=3", 0xB0}, {"wss://h|client=4", 0xC0}};
    unsigned destination = 0;
    // Requests over the connections in turn, each to a destination of its
    // own, until one is refused: how many were kept, and the refusal.
    const auto fill = [&](const std::vector<std::string>& connections, std::uint32_t* refusal) {
        std::size_t kept = 0;
        for (;; ++kept) {
            const std::string& connection = connections[kept % connections.size()];
            if (!Insert(table, 1, Routed(connection, ++destination), 3000, 0, callbacks, refusal)) {
                return kept;
            }
        }
    };
    std::uint32_t refusal = 0;
    {
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(fill({"wss://h|client=1", "wss://h|client=2"}, &refusal), kTable / 2);
        EXPECT_EQ(refusal, Result::kShareReached);
        EXPECT_TRUE(
            log.Contains("Not sending a confirmed request to wss://h|client=1: the connections of its "
                         "certificate already have 2048 requests waiting for an answer"))
            << log.Text();
    }
    EXPECT_EQ(fill({"wss://h|client=3"}, &refusal), kTable / 3);
    EXPECT_EQ(fill({"wss://h|client=4"}, &refusal), kTable / 4);
    EXPECT_EQ(refusal, Result::kShareReached);
    EXPECT_EQ(table.GetRequestCount(), kTable) << "the table was full when the third came";
    const std::size_t taken = kTable / 2 + kTable / 3 + kTable / 4 - kTable;
    EXPECT_EQ(Host::timedOut.size(), taken);
    EXPECT_TRUE(Host::ended.empty()) << "no waiter was handed in";
    EXPECT_EQ(table.ShareOf(Routed("wss://h|client=1", 1), 2, &callbacks), kTable / 4);
    // The oldest went first: those of the first certificate's first requests.
    EXPECT_FALSE(table.IsRequestPending(1, Routed("wss://h|client=1", 1)));
    static_assert((kTable / 2 + kTable / 3 + kTable / 4 - kTable) % 2 == 1, "the last taken went to client 1");
    EXPECT_FALSE(table.IsRequestPending(1, Routed("wss://h|client=1", static_cast<unsigned>(taken))));
    EXPECT_TRUE(table.IsRequestPending(1, Routed("wss://h|client=1", static_cast<unsigned>(taken + 2))));

    // Without an identity from the host each connection is a sharer.
    BACnetStackSentConfirmedRequests plain;
    Host::identities.clear();
    std::size_t kept = 0;
    for (const char* connection : {"wss://h|client=1", "wss://h|client=2"}) {
        while (plain.InsertRequest(1, Routed(connection, ++destination), kMessage, sizeof kMessage, 0, 3000, 0,
                                   Host::now, &callbacks, 2, nullptr)) {
            ++kept;
        }
    }
    EXPECT_EQ(kept, kTable / 2 + kTable / 3);
}

// A connection that closes ends every request that goes out on it at once,
// each told once to the host (a segmented one as a tsm-timeout Abort) and
// to the waiter, in one line for all; their invoke ids do not rest, and the
// requests of other connections go on.
TEST(BACnetStackSentConfirmedRequests, AClosedConnectionEndsItsRequestsAtOnce) {
    BACnetStackSentConfirmedRequests table;
    const BACnetStackCallbackTable callbacks = Host::Table();
    const std::string closing = "wss://h|client=1";
    for (std::uint8_t id = 1; id <= 3; ++id) {
        ASSERT_TRUE(Insert(table, id, Routed(closing, id), 3000, 3, callbacks));
    }
    ASSERT_TRUE(Insert(table, 4, Peer(closing), 3000, 3, callbacks));
    ASSERT_TRUE(table.SetSegmentsAndTakeControl(4, Peer(closing), 0, 1, 0, Host::now + 2, nullptr, {}, 2500, false, 1));
    ASSERT_TRUE(Insert(table, 5, Peer("wss://h|client=10"), 3000, 0, callbacks));
    {
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(table.EndRequestsThrough(reinterpret_cast<const std::uint8_t*>(closing.data()),
                                           static_cast<std::uint8_t>(closing.size()), &callbacks, &Host::Ended),
                  4u);
        EXPECT_TRUE(log.Contains("Dropped 4 confirmed requests to wss://h|client=1: its connection closed"))
            << log.Text();
        EXPECT_EQ(std::count(log.Text().begin(), log.Text().end(), '\n'), 1) << log.Text();
    }
    EXPECT_EQ(Host::timedOut, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Host::abortReasons, std::vector<std::uint8_t>{BACnetAbortReasonCode::kTsmTimeout});
    EXPECT_EQ(Host::ended, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(table.IsInvokeIdResting(1, Routed(closing, 1), Host::now));
    EXPECT_TRUE(table.IsRequestPending(5, Peer("wss://h|client=10")));
    RunUntil(table, callbacks, Host::now + 30);
    EXPECT_TRUE(Host::sentAt.empty()) << "nothing was retried";
    EXPECT_EQ(Host::timedOut, (std::vector<std::uint8_t>{1, 2, 3, 5}));
    EXPECT_EQ(table.EndRequestsThrough(reinterpret_cast<const std::uint8_t*>(closing.data()),
                                       static_cast<std::uint8_t>(closing.size()), &callbacks, &Host::Ended),
              0u);
}

}  // namespace
}  // namespace ZyrBACnetStack
