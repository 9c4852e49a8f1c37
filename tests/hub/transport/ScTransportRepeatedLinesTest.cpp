/*
 * Makes peers repeat one fault or action and checks that the log stays bounded: kDefaultBurst
 * lines of a kind are written, and the number left out comes in one summary after 10 s. The clock
 * is moved by hand and the transport then serviced, since the summary is written from there.
 * Counters and events are checked beside the log, because they must go on recording what the log
 * leaves out.
 */
#include "tests/support/ScTransportTestBed.h"

#include <gtest/gtest.h>

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using ZyrSc::LogRepeatLimiter;
using ZyrSc::LogStream;
using ZyrSc::ScTransport;
using ZyrSc::ScTransportCounters;

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

ScTransportCounters Counters(const ScTransportTestBed& bed) {
    ScTransportCounters counters;
    bed.transport.GetCounters(counters);
    return counters;
}

// A peer repeating a fault writes the first few lines of it; the rest come
// to one summary line once the interval is over.
TEST(RepeatedTransportLines, OversizedFloodWritesTheFirstFewThenOneSummary) {
    ScTransportTestBed bed;
    bed.transport.SetConnectWaitTimeout(0);  // the 10 s below are the lines' interval, not the connect wait
    ASSERT_TRUE(bed.Listen());
    auto peer = bed.ConnectedPeer();
    ASSERT_TRUE(peer);
    const std::vector<std::uint8_t> over(ScTransport::kMaxMessageLength + 1, 0x11);
    const std::size_t flood = 200;
    for (std::size_t i = 0; i < flood; ++i) {
        ASSERT_TRUE(peer->SendBinary(over)) << i;
    }
    // A valid message behind the flood on the same connection marks its end: when rxMessages
    // reaches 1, the 200 oversized ones before it have been dealt with, and none of them was
    // counted as received.
    ASSERT_TRUE(peer->SendBinary(std::vector<std::uint8_t>{0x01, 0x00, 0x00, 0x01}));
    ASSERT_TRUE(bed.ServiceUntil([&] { return Counters(bed).rxMessages == 1; }));
    const std::string line = "BACnet/SC: discarding oversized frame (> 1600 bytes)";
    EXPECT_EQ(Count(bed.log.Lines(ZyrSc::kLogWarning), line), LogRepeatLimiter::kDefaultBurst);

    bed.Advance(10s);
    bed.ServiceFor(20ms);
    // With a burst of 5 this is 200 - 5 = 195 lines left out.
    const std::string summary = "log: " + std::to_string(flood - LogRepeatLimiter::kDefaultBurst) +
                                " more \"oversized frame\" line(s) from 127.0.0.1 left out in the last 10 s";
    EXPECT_EQ(Count(bed.log.Lines(ZyrSc::kLogInfo), summary), 1u) << bed.log.Text();
    EXPECT_EQ(bed.OpenConnections(), 1u);
}

// Connecting and hanging up in a loop writes a bounded number of lines,
// while every connection and close is still counted.
TEST(RepeatedTransportLines, ConnectLoopWritesBoundedLines) {
    ScTransportTestBed bed;
    ASSERT_TRUE(bed.Listen());
    const std::size_t rounds = 25;
    for (std::size_t i = 0; i < rounds; ++i) {
        auto peer = bed.Peer();
        ASSERT_TRUE(peer->Connect()) << i;
        // Each connect is awaited before the drop, so no peer hangs up before the hub has counted
        // it.
        ASSERT_TRUE(bed.ServiceUntil([&] { return Counters(bed).totalConnects == i + 1; })) << i;
        peer->Drop();
    }
    ASSERT_TRUE(bed.ServiceUntil([&] { return Counters(bed).totalDisconnects == rounds; }));
    const std::string text = bed.log.Text();
    EXPECT_EQ(Count(text, "BACnet/SC: accepted WebSocket connection from peer 127.0.0.1:"),
              LogRepeatLimiter::kDefaultBurst);
    EXPECT_EQ(Count(text, "[INFO] SC audit: peer 127.0.0.1:"), LogRepeatLimiter::kDefaultBurst);
    EXPECT_EQ(Count(text, " disconnected (no close frame: the connection dropped) - BACnet/SC device VMAC ?"),
              LogRepeatLimiter::kDefaultBurst)
        << text;
    EXPECT_EQ(Counters(bed).totalConnects, rounds);

    bed.Advance(10s);
    bed.ServiceFor(20ms);
    // Connects and disconnects are limited as separate kinds, so each has its own remainder: 25 -
    // 5 = 20 for a burst of 5.
    const std::string left = std::to_string(rounds - LogRepeatLimiter::kDefaultBurst);
    const std::string lines = bed.log.Lines(ZyrSc::kLogInfo);
    EXPECT_EQ(Count(lines, "log: " + left + " more \"connected\" line(s) from 127.0.0.1"), 1u) << lines;
    EXPECT_EQ(Count(lines, "log: " + left + " more \"disconnected\" line(s) from 127.0.0.1"), 1u) << lines;
}

TEST(RepeatedTransportLines, RefusedHandshakesAreSummarisedByTheirAddress) {
    ScTransportTestBed bed;
    ASSERT_TRUE(bed.Listen());
    const auto& stranger = bed.pki.MakeLeaf("stranger", bed.pki.MakeRoot("stranger-ca"));
    const std::size_t attempts = 8;
    for (std::size_t i = 0; i < attempts; ++i) {
        auto peer = bed.Peer(bed.PeerOptions(stranger));
        EXPECT_FALSE(peer->Connect()) << i;
    }
    // Served once before the clock moves, so that the last refusal falls into the first interval
    // and the summary comes with the full remainder.
    bed.ServiceFor(20ms);
    bed.Advance(10s);
    bed.ServiceFor(20ms);
    const std::string warnings = bed.log.Lines(ZyrSc::kLogWarning);
    EXPECT_EQ(Count(warnings, "SC TLS handshake REJECTED"), LogRepeatLimiter::kDefaultBurst);
    EXPECT_EQ(
        Count(bed.log.Lines(ZyrSc::kLogInfo), "log: " + std::to_string(attempts - LogRepeatLimiter::kDefaultBurst) +
                                                  " more \"TLS handshake rejected\" line(s) from 127.0.0.1 left out"),
        1u)
        << bed.log.Text();
    // At least, not exactly, as other kinds of event may be among them.
    EXPECT_GE(bed.events.After(0).size(), attempts) << "every refusal is still recorded";
}

}  // namespace
}  // namespace ZyrTest
