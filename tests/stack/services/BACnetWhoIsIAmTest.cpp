#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetAtomicReadFileACK.h"
#include "stack/parameters/BACnetAtomicReadFileRequest.h"
#include "stack/parameters/BACnetAtomicWriteFileACK.h"
#include "stack/parameters/BACnetAtomicWriteFileRequest.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetDeviceCommunicationControlRequest.h"
#include "stack/parameters/BACnetIAmRequest.h"
#include "stack/parameters/BACnetIHaveRequest.h"
#include "stack/parameters/BACnetReinitializeDeviceRequest.h"
#include "stack/parameters/BACnetWhoHasRequest.h"
#include "stack/parameters/BACnetWhoIsRequest.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Device 123, 1476 octets, segmented-both, vendor 42.
constexpr const char* kIAm = "C4 02 00 00 7B 22 05 C4 91 00 21 2A";

TEST(BACnetWhoIsRequest, Codec) {
    ExpectRoundTrip(BACnetWhoIsRequest(10, 20), "09 0A 19 14");
    ExpectRoundTrip(BACnetWhoIsRequest(4194303, 4194303), "0B 3F FF FF 1B 3F FF FF");

    // No limits: valid although nothing was consumed, and meant for every
    // device; service data without either tag reads the same.
    for (const char* hex : {"", "29 05"}) {
        SCOPED_TRACE(hex);
        BACnetWhoIsRequest unlimited(1, 2);
        const Octets octets = FromHex(hex);
        // Empty service data still come in a buffer.
        const std::uint8_t unused = 0;
        CodecResult result;
        const std::string log = CaptureStackLog([&] {
            result.octets = unlimited.Decode(octets.empty() ? &unused : octets.data(),
                                             static_cast<std::uint16_t>(octets.size()), &result.error);
        });
        EXPECT_EQ(result.octets, 0);
        EXPECT_FALSE(result.error.IsSet());
        EXPECT_EQ(log, "");
        EXPECT_TRUE(unlimited.IsValid());
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        EXPECT_FALSE(unlimited.GetDeviceInstanceRangeLimits(low, high));
        EXPECT_TRUE(unlimited.IncludesDevice(4194303));
        // It encodes to no octets, without a record, even into no room.
        for (const std::uint16_t room : {kEnoughRoom, std::uint16_t{0}}) {
            const CodecResult encoded = EncodeValue(unlimited, room);
            EXPECT_EQ(encoded.octets, 0);
            EXPECT_FALSE(encoded.error.IsSet());
        }
    }

    // Refused limits are not answered and record nothing: the request is
    // simply not valid.
    ExpectDecodes<BACnetWhoIsRequest>({
        {"only the low limit", "09 05", 0, "Only one limit was provided.  Either both must be provided or neither.",
         kNoRecord},
        {"only the high limit", "19 05", 0, "Only one limit was provided.", kNoRecord},
        {"above 22 bits", "09 00 1B 40 00 00", 0, "Who-Is limit exceeds the 22-bit device instance maximum", kNoRecord},
        {"reversed", "09 0A 19 05", 0, "Who-Is low limit exceeds high limit", kNoRecord},
        {"a limit cut short", "0A 01", 0, "Could not decode the primitive", 4},
        {"the high limit cut short", "09 01 1A 01", 0, "Could not decode the primitive", 4},
    });
    BACnetWhoIsRequest noBuffer;
    CodecResult result;
    EXPECT_TRUE(Contains(CaptureStackLog([&] { result.octets = noBuffer.Decode(nullptr, 4, &result.error); }),
                         "Error: Invalid parameters"));
    ExpectRecord(result.error, kReject, 0);

    const BACnetWhoIsRequest limited(1, 2);
    const BACnetWhoIsRequest invalid;
    ExpectEncodeRefusals({
        {"no buffer", &limited, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"no room", &limited, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &invalid, true, 8, {kAbort, 0, "Invalid BACnetWhoIsRequest object"}},
        {"high limit cut short",
         &limited,
         true,
         3,
         {kAbort, 4, "Unable to encode device instance range high limit with context=[1]"}},
    });
}

TEST(BACnetWhoIsRequest, LimitsAreInclusiveAndCheckedInOrder) {
    const BACnetWhoIsRequest range(10, 20);
    EXPECT_FALSE(range.IncludesDevice(9));
    EXPECT_TRUE(range.IncludesDevice(10));
    EXPECT_TRUE(range.IncludesDevice(20));
    EXPECT_FALSE(range.IncludesDevice(21));

    // Each refusal is logged under the step that makes it; the high limit is
    // never stored then, so the request has no limits and is not valid.
    const struct {
        std::uint32_t low;
        std::uint32_t high;
        std::vector<const char*> log;
    } refusals[] = {
        {10,
         5,
         {"BACnetWhoIsRequest::SetDeviceInstanceRangeLimits()",
          "device instance range low limit is greater than device instance high range limit"}},
        {4194304,
         4194304,
         {"BACnetWhoIsRequest::SetDeviceInstanceRangeLowLimit()",
          "Invalid device instance range low limit=[4194304]. Must be between 0 and 4194303 inclusively",
          "Failed to set the device instance range low limit"}},
        {7,
         4194304,
         {"BACnetWhoIsRequest::SetDeviceInstanceRangeHighLimit()",
          "Invalid device instance range high limit=[4194304]. Must be between 0 and 4194303 inclusively",
          "Failed to set the device instance range high limit"}},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.low);
        BACnetWhoIsRequest request;
        const std::string log =
            CaptureStackLog([&] { EXPECT_FALSE(request.SetDeviceInstanceRangeLimits(c.low, c.high)); });
        for (const char* fragment : c.log) {
            EXPECT_TRUE(Contains(log, fragment)) << log;
        }
        EXPECT_FALSE(request.IsValid());
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        EXPECT_FALSE(request.GetDeviceInstanceRangeLimits(low, high));
        EXPECT_EQ(request.GetEncodedLength(), 0);
    }
    // The constructor says so too.
    const std::string log = CaptureStackLog([] { EXPECT_FALSE(BACnetWhoIsRequest(10, 5).IsValid()); });
    EXPECT_TRUE(Contains(log, "BACnetWhoIsRequest::BACnetWhoIsRequest() in file"));
    EXPECT_TRUE(Contains(log, "Error: Failed to set the device instance range limits"));
}

TEST(BACnetWhoIsRequest, CopiesEqualityAndRendering) {
    const BACnetWhoIsRequest limited(3, 9);
    BACnetWhoIsRequest copy;
    copy = limited;
    ExpectSameAsOriginal(limited, copy);
    BACnetWhoIsRequest unlimited;
    unlimited.SetValid(true);
    const BACnetWhoIsRequest unlimitedCopy(unlimited);
    EXPECT_TRUE(unlimitedCopy.IsValid());
    EXPECT_TRUE(unlimitedCopy.IsEqual(&unlimited));
    EXPECT_FALSE(unlimited.IsEqual(&limited));
    const BACnetWhoIsRequest wider(3, 10);
    EXPECT_FALSE(limited.IsEqual(&wider));
    EXPECT_FALSE(limited.IsEqual(nullptr));
    EXPECT_EQ(limited.GetServiceChoice(), 8u);
    EXPECT_EQ(limited.GetDatatype(), 61);

    RenderableElementList elements;
    EXPECT_FALSE(unlimited.GetElements(elements));
    EXPECT_EQ(elements.GetCount(), 0u);
    EXPECT_TRUE(limited.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[0].name, "DeviceInstanceRangeLowLimit");
    EXPECT_EQ(elements.GetElements()[1].name, "DeviceInstanceRangeHighLimit");
    EXPECT_EQ(elements.GetElements()[1].contextTag, 1);
    EXPECT_EQ(limited.GetName(), "WhoIsRequest");
}

TEST(BACnetWhoIsRequest, AnUnconfirmedPDUTakesAWhoIsWithoutLimits) {
    BACnetUnconfirmedRequestPDU pdu;
    const Octets apdu = FromHex("10 08");
    EXPECT_EQ(pdu.Decode(apdu.data(), 2, nullptr), 2);
    EXPECT_TRUE(pdu.IsValid());
    const auto* request =
        dynamic_cast<const BACnetWhoIsRequest*>(pdu.GetServiceRequestForChoice(BACnetUnconfirmedServiceChoice::kWhoIs));
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->IncludesDevice(1));

    BACnetUnconfirmedRequestPDU onlyOne;
    const Octets half = FromHex("10 08 09 05");
    const std::string log = CaptureStackLog([&] { EXPECT_EQ(onlyOne.Decode(half.data(), 4, nullptr), 0); });
    EXPECT_TRUE(Contains(log, "Unable to decode the BACnet Unconfirmed Who-Is Request"));
}

TEST(BACnetIAmRequest, Codec) {
    ExpectRoundTrip(BACnetIAmRequest(123, 1476, 0, 42), kIAm);
    ExpectRoundTrip(BACnetIAmRequest(4194303, 50, 3, 65535), "C4 02 3F FF FF 21 32 91 03 22 FF FF");
    ExpectEveryCutRefused<BACnetIAmRequest>(FromHex(kIAm), BACnetObjectBase::kNoContextTag, kAnyKind);
    ExpectDecodes<BACnetIAmRequest>({
        {"octets after the members are the caller's", "C4 02 00 00 7B 22 05 C4 91 00 21 2A 00", 12, nullptr, kNoRecord},
        {"no octets", "", 0, "Invalid parameters", 0},
        {"not a device", "C4 00 00 00 7B 22 05 C4 91 00 21 2A", 0,
         "I-Am device identifier must be object type=device, got=[analogInput]", 4},
        {"segmentation 4", "C4 02 00 00 7B 22 05 C4 91 04 21 2A", 0,
         "I-Am segmentation supported value is out of the defined ENUMERATED domain (0-3): 4", 4},
        {"vendor 65536", "C4 02 00 00 7B 22 05 C4 91 00 23 01 00 00", 0,
         "I-Am vendor ID exceeds Unsigned16 range: 65536", 6},
        {"context-tagged identifier", "0C 02 00 00 7B 22 05 C4 91 00 21 2A", 0, "Failed to decode iAmDeviceIdentifier",
         4},
        {"no vendor", "C4 02 00 00 7B 22 05 C4 91 00", 0, "Failed to decode vendorId", 0},
    });
}

TEST(BACnetIAmRequest, SettersCopiesAndRendering) {
    std::string log = CaptureStackLog([] { EXPECT_FALSE(BACnetIAmRequest(1, 1476, 4, 42).IsValid()); });
    EXPECT_TRUE(Contains(log, "BACnetIAmRequest::SetSegmentationSupported() in file"));
    EXPECT_TRUE(Contains(log, "Segmentation supported value is out of the defined ENUMERATED domain (0-3): 4"));
    EXPECT_TRUE(Contains(log, "Failed to set the segmentation supported"));
    EXPECT_TRUE(Contains(log, "BACnetIAmRequest::BACnetIAmRequest() in file"));
    EXPECT_TRUE(Contains(log, "Failed to set the i am request"));
    std::unique_ptr<BACnetIAmRequest> instance;
    log = CaptureStackLog([&] { instance = std::make_unique<BACnetIAmRequest>(4194304, 1476, 0, 42); });
    EXPECT_FALSE(instance->IsValid());
    EXPECT_TRUE(Contains(log, "Failed to set the i am device identifier"));
    ExpectEncodeRefused(*instance, true, 16, {kAbort, 0, "Invalid BACnetIAmRequest object"});
    // The vendor identifier is not checked on the way out.
    EXPECT_TRUE(BACnetIAmRequest(1, 1476, 0, 70000).IsValid());

    const BACnetIAmRequest iAm(123, 1476, 1, 42);
    EXPECT_EQ(iAm.GetDeviceInstance(), 123u);
    EXPECT_EQ(iAm.GetMaxApduLengthAccepted(), 1476u);
    EXPECT_EQ(iAm.GetSegmentationSupported(), 1u);
    EXPECT_EQ(iAm.GetVendorId(), 42u);
    BACnetIAmRequest copy;
    copy = iAm;
    ExpectSameAsOriginal(iAm, copy);
    const BACnetIAmRequest segmentedBoth(123, 1476, 0, 42);
    EXPECT_FALSE(iAm.IsEqual(&segmentedBoth));

    RenderableElementList elements;
    EXPECT_TRUE(iAm.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 4u);
    EXPECT_EQ(elements.GetElements()[0].name, "IAmDeviceIdentifier");
    EXPECT_EQ(elements.GetElements()[1].name, "MaxApduLengthAccepted");
    EXPECT_EQ(elements.GetElements()[2].name, "SegmentationSupported");
    EXPECT_EQ(elements.GetElements()[3].name, "VendorId");
    EXPECT_EQ(elements.GetElements()[3].contextTag, RenderableElement::kNoContextTag);
}

// The factories hand out the service classes of discovery, device control
// and file access in place of opaque bodies.
TEST(BACnetServiceFactories, BuildTheClassesOfTheseServices) {
    const struct {
        std::uint32_t choice;
        std::type_index type;
    } unconfirmed[] =
        {
            {0, typeid(BACnetIAmRequest)},
            {1, typeid(BACnetIHaveRequest)},
            {7, typeid(BACnetWhoHasRequest)},
            {8, typeid(BACnetWhoIsRequest)},
        },
      confirmed[] =
          {
              {6, typeid(BACnetAtomicReadFileRequest)},
              {7, typeid(BACnetAtomicWriteFileRequest)},
              {17, typeid(BACnetDeviceCommunicationControlRequest)},
              {20, typeid(BACnetReinitializeDeviceRequest)},
          },
      acks[] = {
          {6, typeid(BACnetAtomicReadFileACK)},
          {7, typeid(BACnetAtomicWriteFileACK)},
      };
    for (const auto& c : unconfirmed) {
        const std::unique_ptr<BACnetUnconfirmedServiceRequest> made(BACnetUnconfirmedRequestFactory(c.choice));
        ASSERT_NE(made, nullptr);
        const BACnetObjectBase& object = *made;
        EXPECT_EQ(std::type_index(typeid(object)), c.type);
        EXPECT_EQ(made->GetServiceChoice(), c.choice);
    }
    for (const auto& c : confirmed) {
        const std::unique_ptr<BACnetConfirmedServiceRequest> made(
            BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(c.choice));
        ASSERT_NE(made, nullptr);
        const BACnetObjectBase& object = *made;
        EXPECT_EQ(std::type_index(typeid(object)), c.type);
        EXPECT_EQ(made->GetServiceChoice(), c.choice);
    }
    for (const auto& c : acks) {
        const std::unique_ptr<BACnetConfirmedServiceACK> made(
            BACnetConfirmedServiceACK::BACnetConfirmedServiceACKFactory(c.choice));
        ASSERT_NE(made, nullptr);
        const BACnetObjectBase& object = *made;
        EXPECT_EQ(std::type_index(typeid(object)), c.type);
        EXPECT_EQ(made->GetServiceChoice(), c.choice);
    }
    // A copy through the factory is of the full class and equal.
    const BACnetIAmRequest iAm(1, 1476, 0, 42);
    const std::unique_ptr<BACnetUnconfirmedServiceRequest> copy(BACnetUnconfirmedRequestFactory(&iAm));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqual(&iAm));
}

}  // namespace
}  // namespace ZyrBACnetStack
