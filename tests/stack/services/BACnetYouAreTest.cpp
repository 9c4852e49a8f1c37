#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetIAmRequest.h"
#include "stack/parameters/BACnetWhoAmIRequest.h"
#include "stack/parameters/BACnetYouAreRequest.h"
#include "stack/services/BACnetYouAreProcessor.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/stack/services/ServiceTestBed.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/ServiceBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;

// Vendor 555, model "M1", serial "S1".
const std::string kIdentity = "22 02 2B 73 00 4D 31 73 00 53 31 ";
// Device 77 and a B/IP address.
const std::string kDevice77 = "C4 02 00 00 4D";
const std::string kBipMac = "65 06 0A 00 00 01 BA C0";

TEST(BACnetWhoAmIAndYouAre, Codec) {
    const auto whoAmI = DecodedWhole<BACnetWhoAmIRequest>(kIdentity);
    ExpectRoundTrip(whoAmI, kIdentity);
    EXPECT_EQ(whoAmI.GetIdentity().GetModelName().GetValue(), "M1");
    ExpectEveryCutRefused<BACnetWhoAmIRequest>(FromHex(kIdentity), BACnetObjectBase::kNoContextTag, kAnyKind);

    for (const std::string& hex : {kIdentity + kDevice77, kIdentity + kBipMac, kIdentity + kDevice77 + " " + kBipMac,
                                   kIdentity + kBipMac + " " + kDevice77}) {
        SCOPED_TRACE(hex);
        const auto youAre = DecodedWhole<BACnetYouAreRequest>(hex);
        ExpectRoundTrip(youAre, FromHex(kIdentity + (youAre.HasDeviceIdentifier() ? kDevice77 + " " : "") +
                                        (youAre.HasDeviceMACAddress() ? kBipMac : "")));
    }
    ExpectDecodeRefusals<BACnetYouAreRequest>({
        {kIdentity, 5, "You-Are-Request requires at least one of device-identifier or device-MAC-address"},
        {kIdentity + kDevice77 + " " + kDevice77, 4, "Duplicate optional device identifier field"},
        {kIdentity + kBipMac + " " + kBipMac, 4, "Duplicate optional device MAC address field"},
        {kIdentity + "C4 00 80 00 01", 4, "You-Are device identifier must be object type=device, got=[analogValue]"},
        {kIdentity + kDevice77 + " 09 01", 4, "Unexpected trailing tag in You-Are-Request: tagNumber=[0]"},
        {"23 01 11 70 73 00 4D 31 73 00 53 31 " + kDevice77, 6, "You-Are vendor ID exceeds Unsigned16 range: 70000"},
    });
    ExpectDecodeRejected<BACnetWhoAmIRequest>("23 01 11 70 73 00 4D 31 73 00 53 31", 6,
                                              "Who-Am-I vendor ID exceeds Unsigned16 range: 70000");
}

// Device 5 of the bed, vendor 555, model "M1", serial "S1".
class YouAreProcessor : public ServiceTestBed {
protected:
    YouAreProcessor() : device_(Device()) {
        EXPECT_TRUE(device_->SetPropertyEnabled(Id(ObjectType::kDevice, kDevice), Property::kSerialNumber, true));
        host_.Hold(ObjectType::kDevice, kDevice, Property::kVendorIdentifier, FakePropertyHost::UInt{555});
        host_.Hold(ObjectType::kDevice, kDevice, Property::kModelName, FakePropertyHost::Text{"M1"});
        host_.Hold(ObjectType::kDevice, kDevice, Property::kSerialNumber, FakePropertyHost::Text{"S1"});
    }

    // The I-Am the device answers with (its instance), or none (0).
    std::uint32_t Receive(const std::string& hex, std::uint8_t networkType, std::string* log = nullptr) {
        const auto request = DecodedWhole<BACnetYouAreRequest>(hex);
        BACnetNetworkParameters record;
        record.SetNetworkType(networkType);
        BACnetUnconfirmedRequestPDU answer;
        const std::string logged = CaptureStackLog(
            [&] { BACnetYouAreProcessor::Process(Callbacks(), &request, &record, device_, &answer, nullptr); });
        if (log != nullptr) {
            *log = logged;
        }
        const auto* iAm = dynamic_cast<const BACnetIAmRequest*>(
            answer.GetServiceRequestForChoice(BACnetUnconfirmedServiceChoice::kIAm));
        return iAm != nullptr ? iAm->GetDeviceInstance() : 0;
    }

    // The device, whatever its instance.
    BACnetDBDevice* device_;
};

TEST_F(YouAreProcessor, AssignsTheInstanceOnlyToTheDeviceItNames) {
    std::string log;
    // Over BACnet/SC a MAC address is disregarded: nothing is asked for.
    EXPECT_EQ(Receive(kIdentity + kBipMac, BACnetStackNetworkType::kSC, &log), 0u);
    EXPECT_TRUE(log.empty()) << log;
    const struct {
        const char* what;
        std::string hex;
        std::uint8_t networkType;
    } ignored[] = {
        {"an MS/TP address of 128", kIdentity + kDevice77 + " 65 01 80", BACnetStackNetworkType::kMSTP},
        {"two octets on MS/TP", kIdentity + kDevice77 + " 65 02 00 01", BACnetStackNetworkType::kMSTP},
        {"five octets on BACnet/IP", kIdentity + kDevice77 + " 65 05 0A 00 00 01 BA", BACnetStackNetworkType::kIPv4},
    };
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Receive(c.hex, c.networkType, &log), 0u);
        EXPECT_TRUE(Contains(log, "not a valid length for the receiving port"));
    }
    // Another model, in letter case only.
    EXPECT_EQ(Receive("22 02 2B 73 00 6D 31 73 00 53 31 " + kDevice77, BACnetStackNetworkType::kSC, &log), 0u);
    EXPECT_TRUE(Contains(log, "do not match this device"));
    EXPECT_EQ(device_->GetDeviceInstance(), kDevice);

    // Its own instance changes nothing and is announced.
    EXPECT_EQ(Receive(kIdentity + "C4 02 00 00 05", BACnetStackNetworkType::kSC), kDevice);
    EXPECT_EQ(Receive(kIdentity + "C4 02 3F FF FF", BACnetStackNetworkType::kSC, &log), 0u);
    EXPECT_TRUE(Contains(log, "device instance [4194303] cannot be assigned"));
    EXPECT_EQ(Receive(kIdentity + kBipMac, BACnetStackNetworkType::kIPv4), kDevice);
    // The identity is read from the device at its new instance from then on.
    host_.Hold(ObjectType::kDevice, 4194302, Property::kVendorIdentifier, FakePropertyHost::UInt{555});
    EXPECT_EQ(Receive(kIdentity + "C4 02 3F FF FE", BACnetStackNetworkType::kSC), 4194302u);
    EXPECT_EQ(device_->GetDeviceInstance(), 4194302u);
    EXPECT_TRUE(device_->ObjectExists(Id(ObjectType::kDevice, 4194302)));
}

// What a peer's You-Are that this device does not take is told with: one
// line, not an error of this device's.
TEST_F(YouAreProcessor, ARequestNotForThisDeviceIsToldInOneLineThatIsNoError) {
    const struct {
        const char* what;
        std::string hex;
        std::uint8_t networkType;
        bool serialNumber;  // the device has a Serial_Number
        const char* told;
        long lines;
    } cases[] = {
        {"another model", "22 02 2B 73 00 6D 31 73 00 53 31 " + kDevice77, BACnetStackNetworkType::kSC, true,
         "do not match this device", 1},
        {"another vendor", "22 02 2C 73 00 4D 31 73 00 53 31 " + kDevice77, BACnetStackNetworkType::kSC, true,
         "do not match this device", 1},
        {"no Serial_Number here", kIdentity + kDevice77, BACnetStackNetworkType::kSC, false, "do not match this device",
         1},
        {"a MAC address of the wrong length", kIdentity + kDevice77 + " 65 01 80", BACnetStackNetworkType::kMSTP, true,
         "not a valid length for the receiving port", 1},
        // The refusal and what is left undone.
        {"the reserved instance", kIdentity + "C4 02 3F FF FF", BACnetStackNetworkType::kSC, true,
         "device instance [4194303] cannot be assigned", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(
            device_->SetPropertyEnabled(Id(ObjectType::kDevice, kDevice), Property::kSerialNumber, c.serialNumber));
        std::string log;
        EXPECT_EQ(Receive(c.hex, c.networkType, &log), 0u);
        EXPECT_TRUE(Contains(log, c.told)) << log;
        EXPECT_FALSE(Contains(log, "Error: ")) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), c.lines) << log;
        EXPECT_EQ(device_->GetDeviceInstance(), kDevice);
    }
}

}  // namespace

namespace ResponderTest {
namespace {

// The Device's Model_Name "M1" and Serial_Number "S1".
bool DeviceText(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t property, char* text, std::uint32_t* length,
                std::uint32_t capacity, std::uint8_t* characterSet, bool, std::uint32_t, std::uint32_t*) {
    if ((property != BACnetPropertyIdentifier::kModelName && property != BACnetPropertyIdentifier::kSerialNumber) ||
        capacity < 2) {
        return false;
    }
    text[0] = property == BACnetPropertyIdentifier::kModelName ? 'M' : 'S';
    text[1] = '1';
    *length = 2;
    *characterSet = 0;
    return true;
}

TEST_F(ResponderTestBed, YouAreMovesTheDeviceItNamesAndIsAnsweredWithAnIAm) {
    callbacks_.CallbackGetPropertyCharString = &DeviceText;
    ASSERT_TRUE(Device()->SetPropertyEnabled(Device()->GetDeviceObjectIdentifier(),
                                             BACnetPropertyIdentifier::kSerialNumber, true));
    const std::string youAre = "10 0E 22 05 21 73 00 4D 31 73 00 53 31 C4 02 00 00 4D";
    // Left out of Protocol_Services_Supported, it is dropped.
    Receive(youAre);
    EXPECT_TRUE(Host::Take().empty());
    EXPECT_EQ(Device()->GetDeviceInstance(), kDevice);
    ASSERT_TRUE(database_.SetServiceEnabled(kDevice, ZyrTest::ServiceBit::kYouAre, true));
    Receive(youAre);
    EXPECT_EQ(Host::Take(), std::vector<std::string>{kNpdu + "10 00 C4 02 00 00 4D 22 05 C4 91 00 22 05 21"});
    EXPECT_EQ(Device()->GetDeviceInstance(), 77u);
}

}  // namespace
}  // namespace ResponderTest
}  // namespace ZyrBACnetStack
