#include "hub/host/PasswordBackoff.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/fake/FakeClock.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using ZyrSc::PasswordBackoff;

// How long `peer` is held back after a failure that holds it: the clock is
// moved on in whole seconds until it is free again.
std::chrono::seconds HoldAfterFailure(PasswordBackoff& backoff, ZyrPlatform::FakeClock& clock,
                                      const std::string& peer) {
    EXPECT_TRUE(backoff.NoteFailure(peer));
    std::chrono::seconds held{0};
    while (backoff.IsHeld(peer)) {
        clock.Advance(1s);
        ++held;
    }
    return held;
}

TEST(PasswordBackoff, AfterAFewFailuresEachFurtherOneHoldsThePeerBackLonger) {
    ZyrPlatform::FakeClock clock;
    PasswordBackoff backoff(clock);
    for (std::uint32_t i = 0; i < PasswordBackoff::kFreeFailures; ++i) {
        EXPECT_FALSE(backoff.NoteFailure("guesser"));
        EXPECT_FALSE(backoff.IsHeld("guesser"));
    }
    EXPECT_EQ(HoldAfterFailure(backoff, clock, "guesser"), 1s);
    EXPECT_EQ(HoldAfterFailure(backoff, clock, "guesser"), 2s);
    EXPECT_EQ(HoldAfterFailure(backoff, clock, "guesser"), 4s);
    for (int i = 0; i < 12; ++i) {
        backoff.NoteFailure("guesser");
        clock.Advance(301s);
    }
    EXPECT_EQ(HoldAfterFailure(backoff, clock, "guesser"), 300s) << "the longest hold";

    // Nobody else is held back by the guesser, and the administrator's right
    // password, once its own hold is over, clears its record.
    EXPECT_FALSE(backoff.IsHeld("administrator"));
    EXPECT_TRUE(backoff.NoteFailure("guesser"));
    backoff.NoteSuccess("guesser");
    EXPECT_FALSE(backoff.IsHeld("guesser"));
    EXPECT_FALSE(backoff.NoteFailure("guesser"));
}

TEST(PasswordBackoff, AQuietPeerStartsAfreshAndTheTableStaysBounded) {
    ZyrPlatform::FakeClock clock;
    PasswordBackoff backoff(clock);
    for (std::uint32_t i = 0; i <= PasswordBackoff::kFreeFailures; ++i) {
        backoff.NoteFailure("peer");
    }
    EXPECT_TRUE(backoff.IsHeld("peer"));
    clock.Advance(std::chrono::nanoseconds(PasswordBackoff::kForgetAfterNs));
    EXPECT_FALSE(backoff.NoteFailure("peer")) << "an hour without failures forgets the earlier ones";

    for (std::size_t i = 0; i < PasswordBackoff::kMaxPeers + 10; ++i) {
        clock.Advance(1ms);
        backoff.NoteFailure("peer " + std::to_string(i));
    }
    EXPECT_EQ(backoff.PeerCount(), PasswordBackoff::kMaxPeers);
}

}  // namespace
}  // namespace ZyrTest
