/*
 * Checks the authorization values, most of whose cases turn on optional members. A decoder has to
 * decide from the next tag whether a member is present, absent, or malformed, and whether an octet
 * belongs to it or to the value that holds it. The tests therefore compare the number of octets
 * consumed as well as the result. The hex pieces at the top are joined into longer values, so
 * changing one of them alters the cases of several types.
 */
#include "stack/datatypes/BACnetAccessToken.h"
#include "stack/datatypes/BACnetAuthenticationEvent.h"
#include "stack/datatypes/BACnetAuthorizationConstraint.h"
#include "stack/datatypes/BACnetAuthorizationEvent.h"
#include "stack/datatypes/BACnetAuthorizationPolicy.h"
#include "stack/datatypes/BACnetAuthorizationScope.h"
#include "stack/datatypes/BACnetAuthorizationServer.h"
#include "stack/datatypes/BACnetAuthorizationStatus.h"
#include "tests/stack/support/CloneUnderFailingAllocations.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The authorization values: where an optional member ends and its holder's
// octets begin, and the checks of their enumerations.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

const std::string kDateTime = "A4 7B 0B 0E 02 B4 17 3B 3B 63";
// Built from the string above at start-up, in the order of definition, so a piece has to stay
// above those that use it. The timestamp is in tag 0 and the address, network 5 with MAC 0A, in
// tag 1.
const std::string kTimestampAndAddress = "0E " + kDateTime + " 0F 1E 21 05 61 0A 1F";
const std::string kClient = "2E 11 21 05 2F";
// Without the `3E` and `3F` that its holder puts around it. The access token test below builds the
// same octets from two halves, to fit an optional time in between.
const std::string kToken = "09 05 1E " + kDateTime + " 1F 2E 2F 59 09 6E 91 00 91 01 6F 7E 82 07 80 7F 89 01 98";
const std::string kAuthenticationEvent =
    "0E " + kDateTime + " 0F 1E 0E 1C C0 A8 00 01 0F 1A 11 5B 21 07 11 10 11 1F 2E 11 21 05 2F 39 01";

TEST(BACnetAuthorizationStatus, ListsAreThereWhenTheyHaveEntries) {
    const auto postureOnly = DecodedWhole<BACnetAuthorizationStatus>("09 02");
    EXPECT_EQ(postureOnly.GetPosture(), 2u);
    EXPECT_EQ(postureOnly.GetAuthenticationSuccesses().GetNumberOfElements(), 0u);
    EXPECT_EQ(ElementNames(postureOnly), std::vector<std::string>{"Posture"});

    // Details, then authorization failures alone.
    const auto failures =
        DecodedWhole<BACnetAuthorizationStatus>("09 02 3B 00 6F 6B 7E " + kTimestampAndAddress + " 49 01 7F");
    // Tag 7 is the last of the four lists. The lists before it are absent and must read as empty,
    // without the entry being counted in one of them.
    EXPECT_TRUE(failures.HasErrorDetails());
    EXPECT_FALSE(failures.HasError());
    EXPECT_EQ(failures.GetAuthenticationSuccesses().GetNumberOfElements(), 0u);
    EXPECT_EQ(failures.GetAuthenticationFailures().GetNumberOfElements(), 0u);
    EXPECT_EQ(failures.GetAuthorizationSuccesses().GetNumberOfElements(), 0u);
    ASSERT_EQ(failures.GetAuthorizationFailures().GetNumberOfElements(), 1u);
    EXPECT_EQ(ElementNames(failures), (std::vector<std::string>{"Posture", "ErrorDetails", "AuthorizationFailure"}));

    // An empty list is read, and left out when written.
    const auto empty = DecodedWhole<BACnetAuthorizationStatus>("09 02 5E 5F");
    EXPECT_EQ(EncodeValue(empty).hex, "09 02");
    // Since an empty list is not told apart from an absent one, the two values are equal although
    // they were read from different octets.
    EXPECT_TRUE(empty.IsEqual(&postureOnly));
}

TEST(BACnetAuthorizationStatus, Refusals) {
    // An optional member whose tag is there but whose content does not fit refuses the status; it
    // is not passed over as absent. `19 01` has a plain value where the error needs an opening
    // tag, and `3E 3F` is the reverse for the details. The lists in tags 4 and 7 each hold an
    // entry with an empty timestamp.
    ExpectDecodeRefusals<BACnetAuthorizationStatus>({
        {"09 05", 6, "posture=[5] is outside the declared 0..4 range"},
        {"09 02 19 01", 4, "malformed optional error"},
        {"09 02 1E 91 02 1F", 4, "malformed optional error"},
        {"09 02 2E 0C 00 00 00 01 2F", 4, "malformed optional error-source"},
        {"09 02 3E 3F", 4, "malformed optional error-details"},
        {"09 02 4E 0E 0F 4F", 4, "authn list"},
        {"09 02 7E 0E 0F 7F", 4, "authz list"},
    });
}

TEST(BACnetAuthorizationEvent, DecisionClientAndToken) {
    const auto bare = DecodedWhole<BACnetAuthorizationEvent>(kTimestampAndAddress + " 49 0D");
    // 0x0D = 13 is the highest decision; the first refusal below takes 14.
    EXPECT_EQ(bare.GetDecision(), 13u);
    EXPECT_EQ(ElementNames(bare), (std::vector<std::string>{"Timestamp", "Address", "Decision"}));
    const auto withClient = DecodedWhole<BACnetAuthorizationEvent>(kTimestampAndAddress + " " + kClient + " 49 0D");
    // Both directions, so that a client present on only one side is noticed from either.
    EXPECT_FALSE(bare.IsEqual(&withClient));
    EXPECT_FALSE(withClient.IsEqual(&bare));

    // The token case stops after its first member, `09 05`, with the closing tag where the next
    // should start. The details come last, and an opening tag in their place is refused here.
    ExpectDecodeRefusals<BACnetAuthorizationEvent>({
        {kTimestampAndAddress + " 49 0E", 6, "decision=[14] is outside 0..13"},
        {kTimestampAndAddress + " 29 01 49 01", 4, "malformed optional client"},
        {kTimestampAndAddress + " 3E 09 05 3F 49 01", 4, "malformed optional token"},
        {kTimestampAndAddress + " 49 01 5E 5F", 4, "malformed optional decisionDetails"},
    });

    // A copy that loses its token for want of memory is not taken for one
    // without a token.
    const auto withToken = DecodedWhole<BACnetAuthorizationEvent>(kTimestampAndAddress + " 3E " + kToken + " 3F 49 01");
    ExpectNoValidPartialClone(withToken);
}

TEST(BACnetAuthenticationEvent, AnOpeningTagWhereTheDetailsStandIsTheHolders) {
    BACnetAuthenticationEvent event;
    // The expected length is that of the event without `4E 4F`: decoding succeeds, stops before
    // the opening tag and leaves it to the holder.
    ExpectDecode(event, FromHex(kAuthenticationEvent + " 4E 4F"),
                 static_cast<std::uint16_t>(FromHex(kAuthenticationEvent).size()), nullptr, kNoRecord);
    EXPECT_FALSE(event.HasDecisionDetails());
    // A plain tag 4 does belong to the event. `4B` promises three octets and two follow, so the
    // event is refused and not ended early.
    ExpectDecodeRejected<BACnetAuthenticationEvent>(kAuthenticationEvent + " 4B 00 6F", 0,
                                                    "malformed optional decisionDetails");
}

TEST(BACnetAccessToken, TheOptionalTimesCount) {
    const std::string head = "09 05 1E " + kDateTime + " 1F 2E 2F";
    const std::string tail = " 59 09 6E 91 00 91 01 6F 7E 82 07 80 7F 89 01 98";
    const auto without = DecodedWhole<BACnetAccessToken>(head + tail);
    // The extra time goes in tag 3, between the client and the `59` that opens the tail; the rest
    // of the octets is the same in both tokens.
    const auto with = DecodedWhole<BACnetAccessToken>(head + " 3E " + kDateTime + " 3F" + tail);
    EXPECT_TRUE(with.HasTime3());
    EXPECT_FALSE(without.HasTime3());
    EXPECT_FALSE(with.IsEqual(&without));
    EXPECT_EQ(ElementNames(with),
              (std::vector<std::string>{"Issuer", "Issued", "Client", "Constraint", "Scope", "KeyId", "Signature"}));
    BACnetAccessToken token;
    // Half a date within tag 3 refuses the token; it is not read as one without the time.
    ExpectDecodeRefused(token, FromHex(head + " 3E A4 7B 3F" + tail), {kReject, 4, "Failed to decode date"});
}

TEST(BACnetAuthorizationPolicy, TimesBeforeTheClients) {
    // The first row has a date one octet short, the second lacks the closing `1F`. The third
    // leaves out the clients, which are required even when there are none.
    ExpectDecodeRefusals<BACnetAuthorizationPolicy>({
        {"0E A4 7B 0B 0F 2E 2F 3E 91 00 91 00 3F 4E 82 07 80 4F", 4, "malformed optional not-before"},
        {"1E " + kDateTime + " 2E 2F 3E 91 00 91 00 3F 4E 82 07 80 4F", 4, "malformed optional not-after"},
        {"3E 91 00 91 00 3F 4E 82 07 80 4F", 0, "decode clients"},
    });
    // `2E 2F` is the empty client list that must be written, unlike the lists of the status, which
    // are left out when empty.
    const auto policy = DecodedWhole<BACnetAuthorizationPolicy>("2E 2F 3E 91 00 91 00 3F 4E 82 07 80 4F");
    EXPECT_FALSE(policy.HasNotBefore());
    EXPECT_EQ(policy.GetClients().GetNumberOfElements(), 0u);
}

TEST(BACnetAuthorizationConstraint, OriginAndAuthenticationAreZeroToTwo) {
    // Both members have the same application tag `91`, so only their order tells them apart: the
    // first is the origin, the second the authentication. The message prints both, whichever is
    // out of range.
    ExpectDecodeRejected<BACnetAuthorizationConstraint>("91 03 91 00", 6,
                                                        "origin=[3] or authentication=[0] is outside 0..2");
    ExpectDecodeRejected<BACnetAuthorizationConstraint>("91 00 91 07", 6,
                                                        "origin=[0] or authentication=[7] is outside 0..2");
    ExpectDecodeRejected<BACnetAuthorizationConstraint>("09 00 91 00", 4, "decode origin");
    // 2 is the highest origin accepted.
    DecodedWhole<BACnetAuthorizationConstraint>("91 02 91 00");
}

TEST(BACnetAuthorizationScope, WhatFollowsTheBitStringIsTheHolders) {
    BACnetAuthorizationScope scope;
    // `82` is a bit string of two octets, so the scope ends after 3 octets and `19 01` remains for
    // the holder.
    ExpectDecode(scope, FromHex("82 07 80 19 01"), 3, nullptr, kNoRecord);
    // An opening tag 0 does start the extended part, so a fault within it refuses the scope. So
    // does `FF` below, which announces a tag number in a next octet that is not there.
    ExpectDecodeRejected<BACnetAuthorizationScope>("82 07 80 0E 21 01 0F", 4, "decode extended");
    ExpectDecodeRejected<BACnetAuthorizationScope>("82 07 80 FF", 4, "decode extended");
}

TEST(BACnetAuthorizationServer, SigningKeys) {
    // An opening tag where the first key's octets belong is refused, and so is `2A 01`, which
    // promises two octets and has one.
    ExpectDecodeRejected<BACnetAuthorizationServer>("09 05 1E 1F", 4, "malformed optional signing-key1");
    ExpectDecodeRejected<BACnetAuthorizationServer>("09 05 2A 01", 4, "malformed optional signing-key2");
    // The second key does not depend on the first: tag 2 directly after the leading member is
    // accepted.
    const auto onlyTheSecond = DecodedWhole<BACnetAuthorizationServer>("09 05 2B 01 02 03");
    EXPECT_FALSE(onlyTheSecond.HasSigningKey1());
    EXPECT_EQ(onlyTheSecond.GetSigningKey2().GetLength(), 3u);
}

}  // namespace
}  // namespace ZyrBACnetStack
