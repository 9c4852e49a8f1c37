#include "hub/log/LogRepeatLimiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <regex>
#include <string>

#include "platform/fake/FakeClock.h"
#include "tests/support/FakeLogSink.h"

namespace ZyrSc {
namespace {

using namespace std::chrono_literals;
using Kind = LogLineKind;

struct RepeatedLines : ::testing::Test {
    ZyrPlatform::FakeClock clock;
    ZyrTest::FakeLogSink log;
    LogRepeatLimiter limiter{clock, log};

    // Lines of `kind` from `source`; how many were admitted.
    int Feed(Kind kind, const std::string& source, int lines) {
        int admitted = 0;
        for (int i = 0; i < lines; ++i) {
            admitted += limiter.Admit(kind, source) ? 1 : 0;
        }
        return admitted;
    }
    // The left-out counts the summaries gave, added up, and how many summaries there were.
    std::pair<std::uint64_t, int> Summaries(const std::string& kindName, const std::string& source) const {
        const std::regex pattern("log: ([0-9]+) more \"" + kindName + "\" line\\(s\\) from " + source +
                                 " left out in the last [0-9]+ s");
        std::uint64_t total = 0;
        int count = 0;
        for (const auto& entry : log.entries) {
            std::smatch match;
            if (entry.line && std::regex_match(entry.text, match, pattern)) {
                total += std::stoull(match[1]);
                ++count;
            }
        }
        return {total, count};
    }
};

TEST_F(RepeatedLines, FirstFewAreWrittenThenOneSummaryAnInterval) {
    EXPECT_EQ(Feed(Kind::kOversizedFrame, "192.0.2.7", 20'000), int{LogRepeatLimiter::kDefaultBurst});
    clock.Advance(9s);
    limiter.Flush();
    EXPECT_TRUE(log.entries.empty()) << "no summary before the interval is over";
    clock.Advance(1s);
    limiter.Flush();
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, kLogInfo);
    EXPECT_EQ(log.entries[0].text,
              "log: 19995 more \"oversized frame\" line(s) from 192.0.2.7 left out in the last 10 s");
    clock.Advance(30s);
    limiter.Flush();
    EXPECT_EQ(log.entries.size(), 1u) << "nothing left out, nothing to summarise";
}

// What reaches the log depends on the time the flood lasts, not on its rate,
// and every line is either written or counted in a summary.
TEST_F(RepeatedLines, LinesAreBoundedByTimeNotByRate) {
    for (const int perSecond : {20, 5'000}) {
        SCOPED_TRACE(perSecond);
        log.Clear();
        const std::string source = "198.51.100." + std::to_string(perSecond % 250);
        int admitted = 0;
        for (int second = 0; second < 60; ++second) {
            for (int step = 0; step < 10; ++step) {
                admitted += Feed(Kind::kConnected, source, perSecond / 10);
                limiter.Flush();
                clock.Advance(100ms);
            }
        }
        clock.Advance(10s);
        limiter.Flush();
        const auto [leftOut, summaries] = Summaries("connected", source);
        EXPECT_EQ(admitted, int{LogRepeatLimiter::kDefaultBurst});
        EXPECT_GE(summaries, 6);
        EXPECT_LE(summaries, 7);
        EXPECT_EQ(static_cast<std::uint64_t>(admitted) + leftOut, 60u * static_cast<std::uint64_t>(perSecond));
    }
}

TEST_F(RepeatedLines, SourcesAndKindsAreCountedApart) {
    Feed(Kind::kOversizedFrame, "192.0.2.7", 100);
    EXPECT_TRUE(limiter.Admit(Kind::kOversizedFrame, "192.0.2.8"));
    EXPECT_TRUE(limiter.Admit(Kind::kDisconnected, "192.0.2.7"));
    EXPECT_FALSE(limiter.Admit(Kind::kOversizedFrame, "192.0.2.7"));
}

TEST_F(RepeatedLines, QuietSourceStartsAfreshAndIsForgotten) {
    Feed(Kind::kReceived, "peer", 7);
    clock.Advance(5s);
    Feed(Kind::kReceived, "peer", 1);
    clock.Advance(5s);
    limiter.Flush();
    EXPECT_EQ(Summaries("RX", "peer"), std::make_pair(std::uint64_t{3}, 1));
    EXPECT_EQ(limiter.EntryCount(), 1u) << "lines were left out within the last interval";
    clock.Advance(10s);
    limiter.Flush();
    EXPECT_EQ(limiter.EntryCount(), 0u);
    EXPECT_EQ(Feed(Kind::kReceived, "peer", 7), int{LogRepeatLimiter::kDefaultBurst});
}

TEST_F(RepeatedLines, DueSummaryAlsoComesWithTheNextLineWithoutFlush) {
    Feed(Kind::kSent, "peer", 8);
    clock.Advance(25s);
    EXPECT_TRUE(limiter.Admit(Kind::kSent, "peer")) << "quiet for an interval after the summary";
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, "log: 3 more \"TX\" line(s) from peer left out in the last 25 s");
}

// A peer's lines are counted by their cause and by its address and its
// certificate identity: one certificate dialling from ever new addresses
// writes no more of one cause than kIdentityBurst, and its summaries come
// from one count, however many addresses it uses.
TEST_F(RepeatedLines, OneCertificateFromManyAddressesWritesFewLinesAndFewSummaries) {
    const ZyrSc::LogLinePeer other{"198.51.100.1", "other-digest", "CN=other"};
    int written = 0;
    for (int second = 0; second < 60; ++second) {
        for (int address = 1; address <= 200; ++address) {
            const std::string host = "127.0.0." + std::to_string(address);
            written += limiter.Admit(Kind::kStackLine, "place", {host, "digest", "CN=device"}) ? 1 : 0;
        }
        limiter.Flush();
        clock.Advance(1s);
    }
    EXPECT_EQ(written, int{LogRepeatLimiter::kIdentityBurst});
    EXPECT_TRUE(limiter.Admit(Kind::kStackLine, "place", other)) << "another certificate's line is still written";
    EXPECT_TRUE(limiter.Admit(Kind::kStackLine, "another place", {"127.0.0.9", "digest", "CN=device"}))
        << "another cause of the same certificate";
    limiter.Flush();
    std::uint64_t leftOut = 0;
    int summaries = 0;
    const std::regex pattern("log: ([0-9]+) more \"stack\" line\\(s\\) from (.*) left out in the last [0-9]+ s");
    for (const auto& entry : log.entries) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(entry.text, match, pattern)) << entry.text;
        EXPECT_EQ(match[2], "certificate \"CN=device\"");
        leftOut += std::stoull(match[1]);
        ++summaries;
    }
    EXPECT_LE(summaries, 6);
    EXPECT_EQ(leftOut + static_cast<std::uint64_t>(written), 60u * 200u) << "every line written or summarised";
    EXPECT_LE(limiter.EntryCount(), 2u * LogRepeatLimiter::kIdentityBurst);
}

// All peers' lines of a kind together: at most a budget a minute, whoever
// they are, and one summary for the rest once the minute is over; the
// lines of another kind keep their room.
TEST_F(RepeatedLines, AllPeersTogetherWriteAtMostTheBudgetOfAKindAMinute) {
    int written = 0;
    const int peers = 2 * static_cast<int>(LogLineBudget::kLinesPerWindow);
    for (int i = 0; i < peers; ++i) {
        const std::string host = "10.0.0." + std::to_string(i);
        written += limiter.Admit(Kind::kTlsRefused, {}, {host, {}, {}}) ? 1 : 0;
    }
    EXPECT_EQ(written, int{LogLineBudget::kLinesPerWindow});
    EXPECT_TRUE(limiter.Admit(Kind::kTransmitQueueFull, {}, {"10.0.0.1", {}, {}})) << "another kind";
    EXPECT_TRUE(limiter.Admit(Kind::kTlsRefused, "10.0.0.1")) << "lines of a source of the hub's are not counted";
    clock.Advance(59s);
    limiter.Flush();
    EXPECT_TRUE(log.entries.empty());
    clock.Advance(1s);
    limiter.Flush();
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text,
              "log: 60 more \"TLS handshake rejected\" line(s) caused by peers left out in the "
              "last 60 s (at most 60 a minute are written)");
    EXPECT_TRUE(limiter.Admit(Kind::kTlsRefused, {}, {"10.0.9.9", {}, {}})) << "a new minute";
}

// At a stop every count of lines left out is told at once, due or not:
// a source's, and the budget of all peers' lines (its own, or a shared one
// by its owner); nothing is told twice.
TEST_F(RepeatedLines, AtAStopEverySummaryNotYetDueIsWritten) {
    Feed(Kind::kOversizedFrame, "192.0.2.7", 8);
    for (std::uint32_t i = 0; i < LogLineBudget::kLinesPerWindow + 2; ++i) {
        limiter.Admit(Kind::kTlsRefused, {}, {"10.0.0." + std::to_string(i), {}, {}});
    }
    clock.Advance(3s);
    limiter.Flush();
    EXPECT_TRUE(log.entries.empty()) << "nothing is due yet";
    limiter.FlushAll();
    EXPECT_EQ(log.Lines(kLogInfo),
              "log: 3 more \"oversized frame\" line(s) from 192.0.2.7 left out in the last 3 s\n"
              "log: 2 more \"TLS handshake rejected\" line(s) caused by peers left out in the last 3 s (at most 60 "
              "a minute are written)\n");
    log.Clear();
    limiter.FlushAll();
    EXPECT_TRUE(log.entries.empty()) << "told once";

    LogLineBudget shared(log);
    LogRepeatLimiter sharing(clock, log, LogRepeatLimiter::kDefaultBurst, LogRepeatLimiter::kDefaultIntervalNs,
                             &shared);
    for (std::uint32_t i = 0; i < LogLineBudget::kLinesPerWindow + 1; ++i) {
        sharing.Admit(Kind::kTlsRefused, {}, {"10.0.1." + std::to_string(i), {}, {}});
    }
    sharing.FlushAll();
    EXPECT_TRUE(log.entries.empty()) << "a shared budget is its owner's to flush";
    shared.FlushAll(clock.CoarseSteadyNanoseconds());
    EXPECT_EQ(log.entries.size(), 1u);
}

// Many certificates fill no more than the table's bound.
TEST_F(RepeatedLines, ManyCertificatesKeepTheTableBounded) {
    for (int i = 0; i < 5000; ++i) {
        const std::string name = std::to_string(i);
        limiter.Admit(Kind::kAdmitted, {}, {"10.1.0." + std::to_string(i % 250), name, "CN=" + name});
        if (i % 50 == 49) {
            clock.Advance(60s);  // the budget's next minute
        }
    }
    EXPECT_LE(limiter.EntryCount(), LogRepeatLimiter::kMaxEntries + 1);
}

// A cause's summary quotes the words of its first line, escaped and cut short.
TEST_F(RepeatedLines, ACausesSummaryQuotesItsWords) {
    limiter.DescribeCause(Kind::kStackLine, "site", "bad\ttag " + std::string(200, 'x'));
    limiter.DescribeCause(Kind::kStackLine, "site", "other words");
    for (int i = 0; i < 7; ++i) {
        limiter.AdmitCause(Kind::kStackLine, "site");
    }
    clock.Advance(10s);
    limiter.Flush();
    EXPECT_EQ(log.Lines(kLogInfo), "log: 2 more \"stack\" line(s) like \"bad\\x09tag " +
                                       std::string(LogRepeatLimiter::kMaxCauseWords - 11, 'x') +
                                       "...\" left out in the last 10 s\n");
}

TEST_F(RepeatedLines, TableStaysBoundedAndOverflowIsCountedUnderOneSource) {
    const std::size_t sources = LogRepeatLimiter::kMaxEntries + 50;
    for (std::size_t i = 0; i < sources; ++i) {
        Feed(Kind::kTlsRefused, "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256), 10);
    }
    EXPECT_EQ(limiter.EntryCount(), LogRepeatLimiter::kMaxEntries + 1);
    clock.Advance(10s);
    limiter.Flush();
    // The 50 sources past the bound wrote their first few under the shared entry.
    EXPECT_EQ(Summaries("TLS handshake rejected", "other sources").first, 50u * 10u - LogRepeatLimiter::kDefaultBurst);
    clock.Advance(10s);
    limiter.Flush();
    EXPECT_EQ(limiter.EntryCount(), 0u);
}

}  // namespace
}  // namespace ZyrSc
