/*
 * Checks the error parameters of confirmed services that carry more than a class and a code. The
 * factory must give each such service its class, and the codecs of two of them are run with and
 * without their optional part. Both begin with the same enclosed error, so that octet string is
 * shared, and the tests append the part that differs.
 */
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetAuthRequestError.h"
#include "stack/parameters/BACnetChangeListError.h"
#include "stack/parameters/BACnetErrorBase.h"
#include "stack/parameters/BACnetVTCloseError.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Tags 0E and 0F enclose two Enumerated values: class 5 (services) and code 29 (service request
// denied).
const std::string kDenied = "0E 91 05 91 1D 0F";

TEST(BACnetServiceErrors, TheFactoryGivesEachServiceItsErrorClass) {
    namespace Choice = BACnetConfirmedServiceChoice;
    // The caller owns what the factory returns. The temporary pointer lives to the end of the
    // comparison, long enough for the cast.
    const auto made = [](std::uint32_t choice) { return std::unique_ptr<BACnetErrorBase>(BACnetErrorFactory(choice)); };
    EXPECT_NE(dynamic_cast<BACnetVTCloseError*>(made(Choice::kVtClose).get()), nullptr);
    EXPECT_NE(dynamic_cast<BACnetAuthRequestError*>(made(Choice::kAuthRequest).get()), nullptr);
    EXPECT_NE(dynamic_cast<BACnetChangeListError*>(made(Choice::kAddListElement).get()), nullptr);
    EXPECT_NE(dynamic_cast<BACnetChangeListError*>(made(Choice::kRemoveListElement).get()), nullptr);
}

TEST(BACnetVTCloseError, Codec) {
    const auto empty = DecodedWhole<BACnetVTCloseError>(kDenied);
    ExpectRoundTrip(empty, kDenied);
    // Without the list there are no tags 1E and 1F either, so the octets come back unchanged.
    EXPECT_TRUE(empty.GetSessionIdentifiers().empty());
    const auto two = DecodedWhole<BACnetVTCloseError>(kDenied + " 1E 21 03 21 07 1F");
    ExpectRoundTrip(two, kDenied + " 1E 21 03 21 07 1F");
    ASSERT_EQ(two.GetSessionIdentifiers().size(), 2u);
    EXPECT_EQ(two.GetSessionIdentifiers()[1].GetValue(), 7u);
    EXPECT_FALSE(two.IsEqual(&empty));
    BACnetVTCloseError built;
    built.SetError(two.GetError());
    // Order counts: the ids are added as 3 and then 7, as in 21 03 21 07.
    built.AddSessionIdentifier(3);
    built.AddSessionIdentifier(7);
    EXPECT_TRUE(built.IsEqual(&two));
    built.Reset();
    // Reset clears the contents but not the service that the error belongs to.
    EXPECT_EQ(built.GetErrorChoice(), BACnetConfirmedServiceChoice::kVtClose);
    ExpectDecodeRejected<BACnetVTCloseError>("", 4, "Failed to decode errorType");
}

TEST(BACnetAuthRequestError, Codec) {
    const auto bare = DecodedWhole<BACnetAuthRequestError>(kDenied);
    ExpectRoundTrip(bare, kDenied);
    EXPECT_FALSE(bare.HasErrorDetails());
    // 1A is context tag 1 with 2 octets: 00 for the character set UTF-8 and 41 for the letter A.
    const auto detailed = DecodedWhole<BACnetAuthRequestError>(kDenied + " 1A 00 41");
    ExpectRoundTrip(detailed, kDenied + " 1A 00 41");
    EXPECT_EQ(detailed.GetErrorDetails().GetValue(), "A");
    BACnetAuthRequestError malformed;
    CodecResult result;
    // 1D 05 announces 5 octets but only 2 follow. The error before it is whole, yet the decode
    // must fail as a whole and not pass for an error without details.
    CaptureStackLog([&] { result = DecodeValue(malformed, kDenied + " 1D 05 00 41"); });
    EXPECT_EQ(result.octets, 0);
    EXPECT_FALSE(malformed.IsValid());
    malformed.Reset();
    EXPECT_EQ(malformed.GetErrorChoice(), BACnetConfirmedServiceChoice::kAuthRequest);
}

}  // namespace
}  // namespace ZyrBACnetStack
