/*
 * Pins the octet form of the SubscribeCOVPropertyMultiple request and of its error, in both
 * directions. Hex strings are decoded into objects, checked through their getters and encoded
 * again, while malformed or shortened octets must be refused with a given message. The request
 * kFull is shared by three tests, and one of them relies on its exact length. The last test asks
 * the stack's factories for both classes by service choice, and for a copy of a decoded request.
 */
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetErrorBase.h"
#include "stack/parameters/BACnetFirstFailedSubscription.h"
#include "stack/parameters/BACnetSubscribeCOVPropertyMultipleError.h"
#include "stack/parameters/BACnetSubscribeCOVPropertyMultipleRequest.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

using Request = BACnetSubscribeCOVPropertyMultipleRequest;
using Error = BACnetSubscribeCOVPropertyMultipleError;

// Process 18, confirmed, lifetime 60 s, delay 5 s: Present_Value of Analog
// Input 1 with a COV increment of 1.0, not time-stamped.
const std::string kFull = "09 12 19 01 29 3C 39 05 4E 0C 00 00 00 01 1E 0E 09 55 0F 1C 3F 80 00 00 29 00 1F 4F";
// Process 18, unconfirmed, no lifetime, no delay, no specifications.
const std::string kBare = "09 12 19 00 4E 4F";

TEST(BACnetSubscribeCOVPropertyMultipleRequest, RoundTripsWithAndWithoutTheOptionalMembers) {
    const auto full = DecodedWhole<Request>(kFull);
    ExpectRoundTrip(full, kFull);
    EXPECT_EQ(full.GetSubscriberProcessIdentifier(), 18u);
    EXPECT_TRUE(full.GetIssueConfirmedNotifications());
    // ASSERT guards each optional value and the entry count, since the getters after them are
    // meaningful only when the value is there, and GetSpecification(0) is dereferenced at once.
    ASSERT_TRUE(full.HasLifetime());
    EXPECT_EQ(full.GetLifetime(), 60u);
    ASSERT_TRUE(full.HasMaxNotificationDelay());
    EXPECT_EQ(full.GetMaxNotificationDelay(), 5u);
    ASSERT_EQ(full.GetNumberOfSpecifications(), 1u);
    EXPECT_EQ(full.GetSpecification(0)->GetMonitoredObjectIdentifier().GetObjectInstance(), 1u);
    // With one entry, index 1 is the first past the end and gives null.
    EXPECT_EQ(full.GetSpecification(1), nullptr);

    // An empty list still needs its tag pair: 4E 4F with nothing between them decodes to zero
    // specifications.
    const auto bare = DecodedWhole<Request>(kBare);
    ExpectRoundTrip(bare, kBare);
    EXPECT_FALSE(bare.GetIssueConfirmedNotifications());
    EXPECT_FALSE(bare.HasLifetime());
    EXPECT_FALSE(bare.HasMaxNotificationDelay());
    EXPECT_EQ(bare.GetNumberOfSpecifications(), 0u);

    // Octets after the list are the caller's.
    Request trailing;
    // kBare is six octets long, so six are counted as consumed and the 5E behind it is neither
    // counted nor refused.
    ExpectDecode(trailing, FromHex(kBare + " 5E"), 6, nullptr, kNoRecord);

    // Only the presence of the lifetime differs.
    const auto withLifetime = DecodedWhole<Request>("09 12 19 00 29 00 4E 4F");
    // 29 00 is a lifetime that is present with the value 0. Comparing values alone could take it
    // for an absent one, so the two must differ whichever side asks.
    EXPECT_FALSE(withLifetime.IsEqual(&bare));
    EXPECT_FALSE(bare.IsEqual(&withLifetime));
    const auto again = DecodedWhole<Request>(kBare);
    EXPECT_TRUE(bare.IsEqual(&again));
}

TEST(BACnetSubscribeCOVPropertyMultipleRequest, RefusesWhatItCannotServe) {
    // In 2C 00 01 the tag announces four octets but two follow. A lifetime that has begun is
    // refused as malformed, not passed over as absent, and 3C 00 01 does the same to the delay.
    ExpectDecodes<Request>({
        {"no issueConfirmedNotifications", "09 12 29 3C 39 05 4E 4F", 0,
         "issueConfirmedNotifications is missing or malformed", BACnetRejectReasonCode::kMissingRequiredParameter},
        {"nothing after the process", "09 12", 0, "issueConfirmedNotifications is missing or malformed",
         BACnetRejectReasonCode::kMissingRequiredParameter},
        {"no process", "19 01 4E 4F", 0, "Failed to decode subscriberProcessIdentifier", 4},
        {"lifetime longer than the octets", "09 12 19 01 2C 00 01", 0, "lifetime is present but malformed", 4},
        {"delay longer than the octets", "09 12 19 01 3C 00 01", 0, "maxNotificationDelay is present but malformed", 4},
        {"no list", "09 12 19 01 29 3C", 0, "Failed to decode listOfCovSubscriptionSpecifications", 0},
    });
    // Any shorter prefix of kFull lacks at least the closing 4F, so none is a complete request.
    ExpectEveryCutRefused<Request>(FromHex(kFull), BACnetObjectBase::kNoContextTag);

    const Request notValid;
    const auto full = DecodedWhole<Request>(kFull);
    // kFull takes 28 octets. With room for 27 the closing 4F is what does not fit, so the failure
    // is reported for the list.
    ExpectEncodeRefusals({
        {"not valid", &notValid, true, 8, {kAbort, 0, "Invalid BACnetSubscribeCOVPropertyMultipleRequest object"}},
        {"no buffer", &full, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"no room", &full, true, 0, {kAbort, 4, "Out of buffer space"}},
        {"one octet short", &full, true, 27, {kAbort, 4, "Failed to encode listOfCovSubscriptionSpecifications"}},
    });
}

// Analog Input 1, Present_Value (at `index` when given), property /
// unknown-property.
BACnetFirstFailedSubscription FailedPresentValue(bool hasIndex = false, std::uint32_t index = 0) {
    BACnetPrimitiveObjectIdentifier object;
    object.SetValue(0, 1);
    // hasIndex alone decides whether the index is written: by default the reference is 09 55, and
    // with true and 2 it becomes 09 55 19 02.
    return BACnetFirstFailedSubscription(object, BACnetPropertyReference(85, hasIndex, index), BACnetError(2, 32));
}

TEST(BACnetSubscribeCOVPropertyMultipleError, EncodesExactlyOnePart) {
    // Context tag 0 wraps a plain class and code, here 5 and 37 (hex 25); tag 1 wraps a failed
    // subscription.
    const Error plain(5, 37);
    // The service choice is not among the encoded octets, so it has to come from the class itself.
    EXPECT_EQ(plain.GetErrorChoice(), BACnetConfirmedServiceChoice::kSubscribeCovPropertyMultiple);
    ExpectRoundTrip(plain, "0E 91 05 91 25 0F");
    EXPECT_FALSE(plain.HasFirstFailedSubscription());

    // The inner 1E 09 55 1F encloses the property and reuses the outer tag number, so the first 1F
    // does not end the part; the last one does.
    const std::string failedHex = "1E 0C 00 00 00 01 1E 09 55 1F 2E 91 02 91 20 2F 1F";
    const Error failed(FailedPresentValue());
    ExpectRoundTrip(failed, failedHex);
    const auto decoded = DecodedWhole<Error>(failedHex);
    EXPECT_FALSE(decoded.GetError().IsValid());
    ASSERT_TRUE(decoded.HasFirstFailedSubscription());
    EXPECT_TRUE(decoded.GetFirstFailedSubscription().IsEqual(&failed.GetFirstFailedSubscription()));
    EXPECT_EQ(decoded.GetErrorChoice(), BACnetConfirmedServiceChoice::kSubscribeCovPropertyMultiple);
    EXPECT_FALSE(decoded.IsEqual(&plain));

    ExpectRoundTrip(Error(FailedPresentValue(true, 2)), "1E 0C 00 00 00 01 1E 09 55 19 02 1F 2E 91 02 91 20 2F 1F");

    // A first failed subscription replaces a plain error, and a copy keeps
    // the part that is valid.
    Error replaced(5, 37);
    // The setter has to drop 5 and 37. Otherwise two parts would be valid at once, and the object
    // could not equal one built from the failed subscription alone.
    replaced.SetFirstFailedSubscription(FailedPresentValue());
    EXPECT_TRUE(replaced.IsEqual(&failed));
    const Error copy(replaced);
    EXPECT_TRUE(copy.IsEqual(&failed));
    EXPECT_FALSE(Error(Error()).IsValid());

    // One part only: what follows it is the caller's.
    Error firstOnly;
    // The plain error ends at 0F after six octets. A complete second part follows, but it must not
    // be read into the same object.
    ExpectDecode(firstOnly, FromHex("0E 91 05 91 25 0F " + failedHex), 6, nullptr, kNoRecord);
    EXPECT_FALSE(firstOnly.HasFirstFailedSubscription());

    firstOnly.Reset();
    EXPECT_EQ(firstOnly.GetErrorChoice(), BACnetConfirmedServiceChoice::kSubscribeCovPropertyMultiple);
}

TEST(BACnetSubscribeCOVPropertyMultipleError, RefusesOtherChoicesAndCutInputs) {
    // The choice is the tag number: 2E gives 2, and the application tag 91 gives 9. In the last
    // row a 1F stands where the 2E of the error is due.
    ExpectDecodes<Error>({
        {"context tag 2", "2E 91 02 91 20 2F", 0, "Invalid context tag choice=[2]", 0},
        {"an application tag", "91 05 91 25", 0, "Invalid context tag choice=[9]", 0},
        {"no octets", "", 0, "Invalid parameters", 0},
        {"a failed subscription without its error", "1E 0C 00 00 00 01 1E 09 55 1F 1F", 0, "Failed to decode errorType",
         0},
    });
    ExpectEveryCutRefused<Error>(FromHex("1E 0C 00 00 00 01 1E 09 55 1F 2E 91 02 91 20 2F 1F"),
                                 BACnetObjectBase::kNoContextTag);

    // A default-built error has no part to choose a tag from, so it is refused although eight
    // octets are free.
    const Error neither;
    ExpectEncodeRefusals({
        {"neither part", &neither, true, 8, {kAbort, 0, "Invalid BACnetSubscribeCOVPropertyMultipleError object"}},
    });
}

TEST(BACnetSubscribeCOVPropertyMultiple, TheFactoriesMakeItsClasses) {
    constexpr std::uint32_t kChoice = BACnetConfirmedServiceChoice::kSubscribeCovPropertyMultiple;
    // The factory returns a raw pointer that the unique_ptr takes over. The cast proves the
    // concrete class behind the base pointer.
    const std::unique_ptr<BACnetErrorBase> error(BACnetErrorFactory(kChoice));
    ASSERT_NE(dynamic_cast<Error*>(error.get()), nullptr);
    EXPECT_EQ(error->GetErrorChoice(), kChoice);
    const std::unique_ptr<BACnetConfirmedServiceRequest> request(
        BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(kChoice));
    ASSERT_NE(dynamic_cast<Request*>(request.get()), nullptr);

    // The overload taking a request builds a second object from the first, which the test then
    // owns and compares through the base class.
    const auto full = DecodedWhole<Request>(kFull);
    const std::unique_ptr<BACnetConfirmedServiceRequest> copy(
        BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(&full));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqual(&full));
}

}  // namespace
}  // namespace ZyrBACnetStack
