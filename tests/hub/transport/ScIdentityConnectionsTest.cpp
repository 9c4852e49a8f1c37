/*
 * Checks how connections are counted and limited per identity, and when a refusal is also to be
 * told. Open and Close take the time as an argument, so the tests move through whole intervals
 * without waiting. Open answers from the places held and the time of the last told refusal, and
 * Close gives a place back. An entry can outlive its last connection while that refusal is recent,
 * which is why EntryCount is checked beside Held.
 */
#include "hub/transport/ScIdentityConnections.h"

#include <gtest/gtest.h>

namespace ZyrSc {
namespace {

using Admission = ScIdentityConnections::Admission;
constexpr std::int64_t kInterval = ScIdentityConnections::kTellIntervalNs;

// The other octets stay zero, so equal arguments give equal keys and different ones differ in the
// first octet.
ScIdentityConnections::Digest DigestOf(std::uint8_t first) {
    ScIdentityConnections::Digest digest{};
    digest[0] = first;
    return digest;
}

TEST(ScIdentityConnections, EachIdentityHoldsAtMostTheLimitAndACloseFreesAPlace) {
    ScIdentityConnections identities;
    identities.SetLimit(2);
    const auto a = DigestOf(1);
    const auto b = DigestOf(2);
    EXPECT_EQ(identities.Open(a, 0), Admission::kAdmitted);
    EXPECT_EQ(identities.Open(a, 0), Admission::kAdmitted);
    EXPECT_EQ(identities.Open(a, 0), Admission::kRefusedAndTell);
    EXPECT_EQ(identities.Open(a, 1), Admission::kRefused) << "told once an interval";
    EXPECT_EQ(identities.Open(b, 1), Admission::kAdmitted) << "another identity has places of its own";
    EXPECT_EQ(identities.Held(a), 2u);

    identities.Close(a, 2);
    EXPECT_EQ(identities.Held(a), 1u);
    EXPECT_EQ(identities.Open(a, 3), Admission::kAdmitted);
    // The refusal at time 0 was told, so the interval runs from there: kInterval - 1 is still
    // inside it, and kInterval itself starts the next.
    EXPECT_EQ(identities.Open(a, kInterval - 1), Admission::kRefused);
    EXPECT_EQ(identities.Open(a, kInterval), Admission::kRefusedAndTell) << "the next interval is told again";

    // A refusal takes no place: closing the admitted ones empties the table.
    for (const auto& digest : {a, a, b}) {
        // The last told refusal was at kInterval, so by 3 * kInterval nothing keeps an entry once
        // its count is zero.
        identities.Close(digest, 3 * kInterval);
    }
    EXPECT_EQ(identities.Held(a), 0u);
    EXPECT_EQ(identities.EntryCount(), 0u);
    identities.Close(a, 3 * kInterval);  // a close too many changes nothing
    EXPECT_EQ(identities.Open(a, 3 * kInterval), Admission::kAdmitted);
    EXPECT_EQ(identities.Held(a), 1u);
}

TEST(ScIdentityConnections, NoLimitAdmitsEveryConnectionAndStillCountsThem) {
    ScIdentityConnections identities;
    const auto a = DigestOf(7);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(identities.Open(a, 0), Admission::kAdmitted) << i;
    }
    EXPECT_EQ(identities.Held(a), 1000u);
    // A limit set later applies to what is open then.
    identities.SetLimit(1000);
    // The 1000 connections opened without a limit fill the new one, so the next is refused.
    // Setting 0 lifts the limit again.
    EXPECT_EQ(identities.Open(a, 0), Admission::kRefusedAndTell);
    identities.SetLimit(0);
    EXPECT_EQ(identities.Open(a, 0), Admission::kAdmitted);
}

TEST(ScIdentityConnections, AnIdentityRefusedLatelyIsRememberedUntilItsIntervalEnds) {
    ScIdentityConnections identities;
    identities.SetLimit(1);
    const auto a = DigestOf(1);
    EXPECT_EQ(identities.Open(a, 0), Admission::kAdmitted);
    EXPECT_EQ(identities.Open(a, 0), Admission::kRefusedAndTell);
    identities.Close(a, 1);
    EXPECT_EQ(identities.EntryCount(), 1u) << "its refusal was told within the interval";
    EXPECT_EQ(identities.Open(a, 2), Admission::kAdmitted);
    EXPECT_EQ(identities.Open(a, 3), Admission::kRefused) << "not told twice in one interval";
    // Told at 0 and closed at exactly kInterval: the interval is over, so the entry goes with its
    // last connection.
    identities.Close(a, kInterval);
    EXPECT_EQ(identities.EntryCount(), 0u);

    // Others' closes sweep identities that went quiet, at most once an interval.
    const auto b = DigestOf(2);
    EXPECT_EQ(identities.Open(a, 2 * kInterval), Admission::kAdmitted);
    EXPECT_EQ(identities.Open(a, 2 * kInterval), Admission::kRefusedAndTell);
    identities.Close(a, 2 * kInterval);
    EXPECT_EQ(identities.Open(b, 2 * kInterval), Admission::kAdmitted);
    // The entry of a is left from its refusal at 2 * kInterval. Nothing closes a again, so the
    // close of b has to remove both.
    identities.Close(b, 4 * kInterval);
    EXPECT_EQ(identities.EntryCount(), 0u);
}

}  // namespace
}  // namespace ZyrSc
