#include "stack/app/BACnetErrorPDU.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedPrivateTransferError.h"
#include "stack/parameters/BACnetErrorBase.h"
#include "stack/parameters/BACnetPrivateTransferRequest.h"
#include "stack/services/BACnetPrivateTransferProcessor.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/ServiceBits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Vendor 555, service number 1.
const std::string kVendor555 = "0A 02 2B 19 01";

TEST(BACnetPrivateTransferRequest, Codec) {
    const auto plain = DecodedWhole<BACnetConfirmedPrivateTransferRequest>(kVendor555);
    ExpectRoundTrip(plain, kVendor555);
    EXPECT_FALSE(plain.GetBody().HasServiceParameters());
    RenderableElementList elements;
    EXPECT_TRUE(plain.GetElements(elements));
    EXPECT_EQ(elements.GetCount(), 3u);
    const auto withParameters = DecodedWhole<BACnetUnconfirmedPrivateTransferRequest>(kVendor555 + " 2E 21 05 2F");
    ExpectRoundTrip(withParameters, kVendor555 + " 2E 21 05 2F");
    EXPECT_TRUE(withParameters.GetBody().HasServiceParameters());
    // Without its parameters the request is whole; cut before that it is not.
    ExpectEveryCutRefused<BACnetConfirmedPrivateTransferRequest>(FromHex(kVendor555), BACnetObjectBase::kNoContextTag,
                                                                 kAnyKind);
    ExpectDecodeRejected<BACnetConfirmedPrivateTransferRequest>(
        kVendor555 + " 2E 21 05", 4, "Failed to decode optional serviceParameters (present but malformed)");
    ExpectDecodes<BACnetConfirmedPrivateTransferRequest>({
        {"no octets", "", 0, "BACnetConfirmedPrivateTransferRequest::Decode - Invalid parameters", 0},
        {"a primitive tag 2", "0A 02 2B 19 01 29 05", 0,
         "BACnetConfirmedPrivateTransferRequest::Decode - Failed to decode optional serviceParameters (present but "
         "malformed)",
         4},
    });
    // The vendor identifier is an Unsigned16.
    ExpectDecodeRejected<BACnetConfirmedPrivateTransferRequest>(
        "0B 01 11 70 19 01", 6,
        "BACnetConfirmedPrivateTransferRequest::Decode - vendorId=[70000] exceeds the Unsigned16 range");
    const std::unique_ptr<BACnetObjectBase> copy(withParameters.Clone());
    EXPECT_TRUE(copy->IsEqual(&withParameters));
    const BACnetConfirmedPrivateTransferRequest invalid;
    ExpectEncodeRefusals({
        {"no buffer",
         &plain,
         false,
         16,
         {kAbort, 0, "BACnetConfirmedPrivateTransferRequest::Encode - Invalid parameters"}},
        {"not valid",
         &invalid,
         true,
         16,
         {kAbort, 0, "BACnetConfirmedPrivateTransferRequest::Encode - Invalid object"}},
    });
}

TEST(BACnetConfirmedPrivateTransferError, Codec) {
    const std::string denied = "0E 91 05 91 1D 0F 1A 02 2B 29 01";
    const std::unique_ptr<BACnetErrorBase> fromFactory(
        BACnetErrorFactory(BACnetConfirmedServiceChoice::kConfirmedPrivateTransfer));
    ASSERT_NE(dynamic_cast<BACnetConfirmedPrivateTransferError*>(fromFactory.get()), nullptr);
    const auto error = DecodedWhole<BACnetConfirmedPrivateTransferError>(denied);
    ExpectRoundTrip(error, denied);
    EXPECT_EQ(error.GetVendorId(), 555u);
    EXPECT_FALSE(error.HasErrorParameters());
    const BACnetConfirmedPrivateTransferError built(5, 29, 555, 1);
    EXPECT_TRUE(built.IsEqual(&error));
    ExpectRoundTrip(DecodedWhole<BACnetConfirmedPrivateTransferError>(denied + " 3E 21 07 3F"),
                    denied + " 3E 21 07 3F");
    ExpectDecodeRejected<BACnetConfirmedPrivateTransferError>(
        denied + " 39 00", 4, "Error Decoding opening tag for error parameters (present but malformed)");
    ExpectEveryCutRefused<BACnetConfirmedPrivateTransferError>(FromHex(denied), BACnetObjectBase::kNoContextTag,
                                                               kAnyKind);
}

}  // namespace

namespace ResponderTest {
namespace {

TEST_F(ResponderTestBed, PrivateTransfersAreRefusedOrDropped) {
    ASSERT_TRUE(database_.SetServiceEnabled(kDevice, ZyrTest::ServiceBit::kConfirmedPrivateTransfer, true));
    ASSERT_TRUE(database_.SetServiceEnabled(kDevice, ZyrTest::ServiceBit::kUnconfirmedPrivateTransfer, true));
    Receive("00 05 06 12 0A 02 2B 19 01");
    EXPECT_EQ(Host::Take(), std::vector<std::string>{kNpdu + "50 06 12 0E 91 05 91 1D 0F 1A 02 2B 29 01"});
    Receive("10 04 0A 02 2B 19 01");
    EXPECT_TRUE(Host::Take().empty());
}

}  // namespace
}  // namespace ResponderTest
}  // namespace ZyrBACnetStack
