/*
 * Checks two behaviours of BACnetDBDevice: ending a foreign-device registration and validating the
 * object and property of a list read. The first test puts a BACnet/IP port in foreign mode behind
 * an MS/TP port, calls the reset and follows it through the port's mode, the return value and the
 * captured log. The second runs a table of reads through ObjectAndPropertyExists and compares the
 * error record and log text with those expected. Calls run inside CaptureStackLog lambdas, so
 * their results leave through captured variables.
 */
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/sc/BACnetStackNetworkPortIpv4.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

constexpr std::uint32_t kLevel = BACnetProtocolLevel::kBacnetApplication;
// 4194303 is the largest 22-bit number, 2^22 - 1, which BACnet reserves, so it cannot be the
// instance of a real port.
constexpr std::uint32_t kNoPort = 4194303;

// The end of a foreign-device registration: the first BACnet/IP port at
// bacnet-application level goes back to normal; the ports passed over are
// noted.
TEST(BACnetDBDeviceReset, EndsTheForeignDeviceRegistrationOfTheFirstIpPort) {
    BACnetDBDevice device(1, TestPropertyAccess(), ZyrTest::StackObjectTypes());
    // Port 1 is not an IP port and comes before port 2, so the reset has to pass over it and log
    // it.
    ASSERT_TRUE(device.EnableNetworkPortMSTPProperties(1, kLevel, 0, 0, kNoPort));
    ASSERT_TRUE(device.EnableNetworkPortIPv4Properties(2, kLevel, 0, 0, kNoPort));
    // The cast gives null if port 2 has another type, so the assertion below must come before the
    // pointer is used.
    auto* ipv4 = dynamic_cast<BACnetStackNetworkPortIpv4*>(device.GetNetworkPort(2));
    ASSERT_NE(ipv4, nullptr);
    // Foreign mode is set first; otherwise kNormal after the reset would prove nothing.
    ASSERT_TRUE(ipv4->SetBacnetIpMode(BACnetIPMode::kForeign));
    bool reset = false;
    const std::string log = CaptureStackLog([&] { reset = device.ResetNetworkPortForeignDeviceProperties(); });
    EXPECT_TRUE(reset);
    EXPECT_EQ(ipv4->GetBacnetIpMode(), BACnetIPMode::kNormal);
    EXPECT_TRUE(Contains(log, "FYI: NetworkPort object 1 is not of ipv4 or ipv6 type")) << log;

    // With no IP port at all, the reset fails, logging the port it passed over and then the
    // missing match.
    BACnetDBDevice secureConnectOnly(2, TestPropertyAccess(), ZyrTest::StackObjectTypes());
    ASSERT_TRUE(secureConnectOnly.EnableNetworkPortSecureConnectProperties(3, kLevel, 0, 0, kNoPort));
    const std::string refused =
        CaptureStackLog([&] { reset = secureConnectOnly.ResetNetworkPortForeignDeviceProperties(); });
    // The variable still held true from the first device, so false here comes from the second
    // call.
    EXPECT_FALSE(reset);
    EXPECT_TRUE(Contains(refused, "NetworkPort object 3 is not of ipv4 or ipv6 type")) << refused;
    EXPECT_TRUE(Contains(refused, "did not find a valid network port object to enable the foreign device properties"))
        << refused;
}

// The checks of a list read, in their order.
TEST(BACnetDBDeviceReset, ChecksTheObjectAndPropertyOfAListRead) {
    BACnetDBDevice device(1, TestPropertyAccess(), ZyrTest::StackObjectTypes());
    device.AddObject(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kTrendLog, 1));
    device.AddObject(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAnalogValue, 1));
    const struct {
        const char* what;
        std::uint16_t type;
        std::uint32_t property;
        bool useArrayIndex;
        // Asks for a property that is a list, as Present_Value is not.
        bool mustBeList;
        int errorClass;  // -1: accepted
        int code;
        // Null in the accepted row, which leaves the loop body before the text is used.
        const char* log;
    } cases[] = {
        {"Log_Buffer is a list", ObjectType::kTrendLog, Property::kLogBuffer, false, true, -1, 0, nullptr},
        {"Present_Value is no list", ObjectType::kAnalogValue, Property::kPresentValue, false, true,
         BACnetErrorClass::kServices, BACnetErrorCode::kPropertyIsNotAList, "property is not a list"},
        {"an index on a list is refused first", ObjectType::kTrendLog, Property::kLogBuffer, true, true,
         BACnetErrorClass::kProperty, BACnetErrorCode::kPropertyIsNotAnArray, "property is not an array"},
        {"no such object", ObjectType::kTrendLog + 1, Property::kLogBuffer, false, true, BACnetErrorClass::kObject,
         BACnetErrorCode::kUnknownObject, "object does not exist"},
        {"a property the object does not have", ObjectType::kAnalogValue, Property::kLogBuffer, false, true,
         BACnetErrorClass::kProperty, BACnetErrorCode::kUnknownProperty, "property does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetStackErrorContainer error;
        bool exists = false;
        const std::string log = CaptureStackLog([&] {
            // The instance is 1 in each row, so kTrendLog + 1 names an object that was not added.
            exists = device.ObjectAndPropertyExists(c.type, 1, c.property, c.useArrayIndex, 0, c.mustBeList, &error);
        });
        EXPECT_EQ(exists, c.errorClass < 0);
        if (c.errorClass < 0) {
            EXPECT_FALSE(error.IsSet());
            continue;
        }
        ExpectRecord(error, BACnetStackErrorContainer::kError, c.code);
        EXPECT_EQ(error.GetErrorClass(), c.errorClass);
        EXPECT_TRUE(Contains(log, c.log)) << log;
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
