#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetIHaveRequest.h"
#include "stack/parameters/BACnetWhoHasRequest.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/Present.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Devices 1 to 100, the object named "ABC".
constexpr const char* kByName = "09 01 19 64 3C 00 41 42 43";
// Every device, Analog Input 5.
constexpr const char* kByIdentifier = "2C 00 00 00 05";
// Device 1 has Analog Input 5 named "ABC".
constexpr const char* kIHave = "C4 02 00 00 01 C4 00 00 00 05 74 00 41 42 43";

TEST(BACnetWhoHasRequest, Codec) {
    const auto byName = DecodedWhole<BACnetWhoHasRequest>(kByName);
    ExpectRoundTrip(byName, kByName);
    ASSERT_TRUE(byName.UsesObjectName());
    EXPECT_EQ(Present(byName.GetObjectName()).GetValue(), "ABC");
    EXPECT_EQ(byName.GetObjectIdentifier(), nullptr);
    EXPECT_FALSE(byName.IncludesDevice(101));
    EXPECT_TRUE(byName.IncludesDevice(100));

    const auto byIdentifier = DecodedWhole<BACnetWhoHasRequest>(kByIdentifier);
    ExpectRoundTrip(byIdentifier, kByIdentifier);
    ASSERT_TRUE(byIdentifier.UsesObjectIdentifier());
    EXPECT_EQ(Present(byIdentifier.GetObjectIdentifier()).GetObjectInstance(), 5u);
    EXPECT_EQ(byIdentifier.GetObjectName(), nullptr);
    EXPECT_TRUE(byIdentifier.IncludesDevice(4194303));
    EXPECT_FALSE(byIdentifier.IsEqual(&byName));

    // Without limits every cut is refused with a record; limits alone are a
    // request that is simply not valid (below).
    ExpectEveryCutRefused<BACnetWhoHasRequest>(FromHex(kByIdentifier), BACnetObjectBase::kNoContextTag, kAnyKind);
    ExpectEveryCutRefused<BACnetWhoHasRequest>(FromHex("3C 00 41 42 43"), BACnetObjectBase::kNoContextTag, kAnyKind);
    ExpectDecodes<BACnetWhoHasRequest>({
        {"no buffer", "", 0, "Invalid parameters", 0},
        {"an application-tagged object", "C4 00 00 00 05", 0, "Invalid Context Tag for the WhoHas object = [12]", 4},
        {"context tag 4", "4C 00 00 00 05", 0, "Invalid Context Tag for the WhoHas object = [4]", 4},
        {"the identifier cut short", "2B 00 00 00", 0, "Error decoding the object identifier for the WhoHasRequest", 4},
        {"the name cut short", "39", 0, "Error decoding the object name for the WhoHasRequest", 4},
        {"only the limits", "09 01 19 64", 0, "Error decoding the tag for the object choice part of the WhoHas",
         kNoRecord},
        {"only one limit", "09 01 2C 00 00 00 05", 0,
         "only one limit was provided.  Either both must be provided or neither.", kNoRecord},
        {"above 22 bits", "09 00 1B 40 00 00 2C 00 00 00 05", 0,
         "Who-Has limit exceeds the 22-bit device instance maximum", kNoRecord},
        {"reversed", "09 0A 19 05 2C 00 00 00 05", 0, "Who-Has low limit exceeds high limit", kNoRecord},
    });

    // Empty service data name no object.
    BACnetWhoHasRequest nothing;
    const std::uint8_t unused = 0;
    CodecResult result;
    const std::string log = CaptureStackLog([&] { result.octets = nothing.Decode(&unused, 0, &result.error); });
    EXPECT_EQ(result.octets, 0);
    ExpectRecord(result.error, kReject, 0);
    EXPECT_TRUE(Contains(log, "Who-Has requires the mandatory object identifier or object name"));

    // A request with limits but no object is not encoded.
    BACnetWhoHasRequest limitsOnly;
    EXPECT_TRUE(limitsOnly.SetDeviceInstanceRangeLimits(1, 2));
    const BACnetWhoHasRequest empty;
    ExpectEncodeRefusals({
        {"no object", &limitsOnly, true, 16, {kAbort, 0, "Invalid BACnetWhoHasRequest object"}},
        {"not valid", &empty, true, 16, {kAbort, 0, "Invalid BACnetWhoHasRequest object"}},
        {"no room", &byName, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"object cut short",
         &byName,
         true,
         6,
         {kAbort, 4, "Unable to encode WhoHasRequest objectChoice with context=[3]"}},
    });
}

TEST(BACnetWhoHasRequest, CopiesAndRendering) {
    const auto byName = DecodedWhole<BACnetWhoHasRequest>(kByName);
    BACnetWhoHasRequest copy;
    copy = DecodedWhole<BACnetWhoHasRequest>(kByIdentifier);
    copy = byName;
    ExpectSameAsOriginal(byName, copy);
    EXPECT_EQ(EncodeValue(copy).hex, kByName);
    const BACnetWhoHasRequest constructed(byName);
    EXPECT_TRUE(constructed.IsEqual(&byName));

    RenderableElementList elements;
    EXPECT_TRUE(byName.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 3u);
    EXPECT_EQ(elements.GetElements()[0].name, "DeviceInstanceRangeLowLimit");
    EXPECT_EQ(elements.GetElements()[2].name, "ObjectName");
    EXPECT_EQ(elements.GetElements()[2].contextTag, 3);
    RenderableElementList identifier;
    EXPECT_TRUE(DecodedWhole<BACnetWhoHasRequest>(kByIdentifier).GetElements(identifier));
    ASSERT_EQ(identifier.GetCount(), 1u);
    EXPECT_EQ(identifier.GetElements()[0].name, "ObjectIdentifier");
    EXPECT_EQ(byName.GetName(), "WhoHasRequest");
    EXPECT_EQ(byName.GetServiceChoice(), 7u);
    EXPECT_EQ(byName.GetDatatype(), 60);
}

TEST(BACnetIHaveRequest, Codec) {
    ExpectRoundTrip(BACnetIHaveRequest(1, 0, 5, "ABC"), kIHave);
    ExpectEveryCutRefused<BACnetIHaveRequest>(FromHex(kIHave), BACnetObjectBase::kNoContextTag, kAnyKind);
    ExpectDecodes<BACnetIHaveRequest>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"not a device", "C4 00 00 00 01 C4 00 00 00 05 74 00 41 42 43", 0,
         "I-Have device identifier must be object type=device, got=[analogInput]", 4},
        {"no character string for the name", "C4 02 00 00 01 C4 00 00 00 05 21 05", 0, "Failed to decode object name",
         4},
        {"a context-tagged object", "C4 02 00 00 01 1C 00 00 00 05 74 00 41 42 43", 0,
         "Failed to decode object identifier", 4},
    });
    const BACnetIHaveRequest invalid;
    ExpectEncodeRefused(invalid, true, 32, {kAbort, 0, "Invalid object"});
}

TEST(BACnetIHaveRequest, SettersCopiesAndRendering) {
    // Type and instance are cut to their widths, not refused.
    const BACnetIHaveRequest cut(1, 1025, 4194309, "x");
    ASSERT_TRUE(cut.IsValid());
    EXPECT_EQ(cut.GetObjectIdentifier().GetObjectType(), 1);
    EXPECT_EQ(cut.GetObjectIdentifier().GetObjectInstance(), 5u);

    std::string log =
        CaptureStackLog([] { EXPECT_FALSE(BACnetIHaveRequest(1, 0, 5, std::string(256, 'n')).IsValid()); });
    EXPECT_TRUE(Contains(log, "Failed to set the object name"));
    EXPECT_TRUE(Contains(log, "BACnetIHaveRequest::BACnetIHaveRequest() in file"));
    EXPECT_TRUE(Contains(log, "Failed to set the i have request"));
    log = CaptureStackLog([] { EXPECT_FALSE(BACnetIHaveRequest(4194304, 0, 5, "x").IsValid()); });
    EXPECT_TRUE(Contains(log, "Failed to set the device identifier"));
    EXPECT_TRUE(BACnetIHaveRequest(1, 0, 5, std::string(255, 'n')).IsValid());

    const BACnetIHaveRequest iHave(1, 0, 5, "ABC");
    EXPECT_EQ(iHave.GetDeviceInstance(), 1u);
    EXPECT_EQ(iHave.GetObjectName().GetCharacterSet(), 0u);
    BACnetIHaveRequest copy;
    copy = iHave;
    ExpectSameAsOriginal(iHave, copy);
    const BACnetIHaveRequest otherName(1, 0, 5, "ABD");
    EXPECT_FALSE(iHave.IsEqual(&otherName));

    RenderableElementList elements;
    EXPECT_TRUE(iHave.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 3u);
    EXPECT_EQ(elements.GetElements()[0].name, "DeviceIdentifier");
    EXPECT_EQ(elements.GetElements()[1].name, "ObjectIdentifier");
    EXPECT_EQ(elements.GetElements()[2].name, "ObjectName");
    EXPECT_EQ(iHave.GetServiceChoice(), 1u);
}

}  // namespace
}  // namespace ZyrBACnetStack
