#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/sc/BACnetDeviceAddressProxyTableEntry.h"
#include "stack/sc/BACnetHealth.h"
#include "stack/sc/BACnetSCFailedConnectionRequest.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::kAbort;
using ZyrTest::kReject;
using ZyrTest::Octets;

// 1 January 1970 00:00:00.00, a Thursday.
const std::string kEpoch = "A4 46 01 01 04 B4 00 00 00 00";
const std::string kVmac = "A1 A2 A3 A4 A5 A6";

TEST(BACnetHealth, EncodesTheResetRecordAndTheOptionalMembers) {
    const BACnetHealth reset;
    ASSERT_TRUE(reset.IsValid());
    const std::string resetHex = "0E " + kEpoch + " 0F 1E 91 04 91 54 1F";
    ZyrTest::ExpectRoundTrip(reset, FromHex(resetHex));
    const auto decoded = ZyrTest::DecodedWhole<BACnetHealth>(resetHex);
    EXPECT_FALSE(decoded.HasProperty());
    EXPECT_FALSE(decoded.HasDetails());

    BACnetHealth full;
    ASSERT_TRUE(full.SetResult(7, 179));
    ASSERT_TRUE(full.SetProperty(85));
    ASSERT_TRUE(full.SetDetails("ok"));
    ZyrTest::ExpectRoundTrip(full, FromHex("0E " + kEpoch + " 0F 1E 91 07 91 B3 1F 29 55 3B 00 6F 6B"));

    BACnetHealth withoutDetails;
    ASSERT_TRUE(withoutDetails.SetResult(7, 179));
    ASSERT_TRUE(withoutDetails.SetProperty(85));
    EXPECT_FALSE(withoutDetails.IsEqual(&full));
    BACnetHealth copy;
    copy = full;
    ZyrTest::ExpectSameAsOriginal(full, copy);

    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(full.SetDetails(std::string(300, 'x')));
        EXPECT_TRUE(log.Contains("Error: Failed to set BACnetHealth details"));
    }
    EXPECT_EQ(full.GetDetails(), "ok");

    RenderableElementList elements;
    EXPECT_TRUE(full.GetElements(elements));
    EXPECT_EQ(elements.GetCount(), 4u);
    EXPECT_EQ(full.GetName(), "Health");
}

TEST(BACnetHealth, RefusesMalformedRecords) {
    const std::string head = "0E " + kEpoch + " 0F 1E 91 04 91 54 1F";
    ZyrTest::ExpectDecodeRefusals<BACnetHealth>({
        {head + " 2A 55", 4, "Failed to decode BACnetHealth property"},
        {head + " 3B 00 6F", 0, "Failed to decode BACnetHealth details"},
        {"0E " + kEpoch + " 0F", 0, "Failed to decode BACnetHealth result"},
        {"", 0, "Invalid parameters"},
    });
    BACnetHealth invalid;
    invalid.SetValid(false);
    ZyrTest::ExpectEncodeRefusals({
        {"not valid", &invalid, true, 64, {kAbort, 0, "Invalid BACnetHealth object"}},
        {"no room", &invalid, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
    });
}

TEST(BACnetSCFailedConnectionRequest, EncodesWhatIsPresent) {
    const BACnetSCFailedConnectionRequest reset;
    ASSERT_TRUE(reset.IsValid());
    const std::string resetHex = "0E " + kEpoch + " 0F 1E 0E 08 0F 19 00 1F 4E 91 05 91 00 4F";
    ZyrTest::ExpectRoundTrip(reset, FromHex(resetHex));
    ZyrTest::ExpectEveryCutRefused<BACnetSCFailedConnectionRequest>(FromHex(resetHex),
                                                                   BACnetObjectBase::kNoContextTag);

    BACnetSCFailedConnectionRequest request;
    const Octets vmac = FromHex(kVmac);
    ASSERT_TRUE(request.SetTimestamp(86400));
    ASSERT_TRUE(request.SetPeerAddress(BACnetHostNPort("hub", 4443)));
    ASSERT_TRUE(request.SetPeerVmac(vmac.data(), 6));
    ASSERT_TRUE(request.SetError(7, 179));
    ASSERT_TRUE(request.SetErrorDetails("tls"));
    const std::string hex = "0E A4 46 01 02 05 B4 00 00 00 00 0F 1E 0E 2C 00 68 75 62 0F 1A 11 5B 1F 2D 06 " + kVmac +
                            " 4E 91 07 91 B3 4F 5C 00 74 6C 73";
    ZyrTest::ExpectRoundTrip(request, FromHex(hex));
    const auto decoded = ZyrTest::DecodedWhole<BACnetSCFailedConnectionRequest>(hex);
    EXPECT_EQ(decoded.GetPeerUuid().GetLength(), 0u);

    const Octets uuid(32, 0x55);
    const std::string log = ZyrTest::CaptureStackLog([&] {
        EXPECT_FALSE(request.SetPeerVmac(vmac.data(), 5));
        EXPECT_FALSE(request.SetPeerUuid(uuid.data(), 32));
        EXPECT_FALSE(request.SetPeerVmac(nullptr, 6));
    });
    EXPECT_TRUE(ZyrTest::Contains(log, "Error: Invalid peerVmac length=[5]")) << log;
    EXPECT_TRUE(ZyrTest::Contains(log, "Error: Invalid peerUuid length=[32]")) << log;
    EXPECT_TRUE(ZyrTest::Contains(log, "Error: Invalid peerVmac, pointer does not exist")) << log;
    EXPECT_TRUE(request.SetPeerUuid(uuid.data(), 16));
    EXPECT_TRUE(request.SetPeerVmac(vmac.data(), 0));
    EXPECT_EQ(request.GetPeerVmac().GetLength(), 0u);
    EXPECT_EQ(request.GetPeerUuid().GetLength(), 16u);

    ZyrTest::ExpectDecodeRejected<BACnetSCFailedConnectionRequest>(
        "0E " + kEpoch + " 0F 1E 0E 08 0F 19 00 1F 2D 06 " + kVmac, 0, "Failed to decode error");
}

TEST(BACnetDeviceAddressProxyTableEntry, DecodesEncodesAndCompares) {
    const std::string address = "21 05 61 0A";
    const std::string iAm = "C4 02 00 00 7B 22 05 C4 91 00 21 2A";
    const std::string time = "A4 7E 0C 15 01 B4 0A 1E 00 00";
    const std::string hex = "0E " + address + " 0F 1E " + iAm + " 1F 2E " + time + " 2F";
    const auto entry = ZyrTest::DecodedWhole<BACnetDeviceAddressProxyTableEntry>(hex);
    EXPECT_EQ(entry.GetAddress().GetNetworkNumber(), 5);
    EXPECT_EQ(entry.GetIAm().GetDeviceIdentifier().GetObjectInstance(), 123u);
    EXPECT_EQ(entry.GetIAm().GetMaxApduLengthAccepted(), 1476u);
    EXPECT_EQ(entry.GetIAm().GetVendorId(), 42u);
    ZyrTest::ExpectRoundTrip(entry, FromHex(hex));
    ZyrTest::ExpectEveryCutRefused<BACnetDeviceAddressProxyTableEntry>(FromHex(hex), BACnetObjectBase::kNoContextTag);

    const BACnetIAmRequest same(123, 1476, 0, 42);
    EXPECT_TRUE(entry.GetIAm().IsEqual(&same));
    BACnetDeviceAddressProxyTableEntry other = entry;
    other.GetAddress().SetAddress(6, FromHex("0A").data(), 1);
    EXPECT_FALSE(other.IsEqual(&entry));

    ZyrTest::ExpectDecodeRefusals<BACnetDeviceAddressProxyTableEntry>({
        {"0E " + address + " 0F 1E C4 02 00 00 7B 22 05", 4, "decode iAm"},
        {"", 0, nullptr},
    });
    const BACnetDeviceAddressProxyTableEntry invalid;
    ZyrTest::ExpectEncodeRefusals({
        {"not valid", &invalid, true, 64, {kAbort, 0, "Invalid BACnetDeviceAddressProxyTableEntry"}},
        {"no room", &entry, true, 0, {kAbort, 4, nullptr}},
        {"no buffer", &entry, false, 64, {kAbort, 0, nullptr}},
    });
}

TEST(BACnetSCValues, TheObjectFactoryBuildsEachOfThem) {
    struct Case {
        std::uint8_t datatype;
        const char* name;
    } cases[] = {
        {99, "RouterEntry"},
        {100, "VMACEntry"},
        {101, "FDTEntry"},
        {102, "BDTEntry"},
        {140, "SCDirectConnection"},
        {141, "SCHubConnection"},
        {142, ""},
        {143, "HostAddress"},
        {144, "HostNPort"},
        {190, "Health"},
        {225, "DeviceAddressProxyTableEntry"},
        {231, "SCHubFunctionConnection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.datatype));
        const std::unique_ptr<BACnetObjectBase> made(BACnetAbstractSyntaxType::ObjectFactory(c.datatype));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetDatatype(), c.datatype);
        EXPECT_EQ(made->GetName(), c.name);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
