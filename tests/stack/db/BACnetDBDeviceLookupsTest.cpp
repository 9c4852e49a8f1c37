/*
 * Puts a BACnetDBDevice on its own through its lookups and checks the answers: instances per
 * object type, the UTC offset, the local date, the address of a network port and the port a
 * message belongs to. Each test enables what it needs on the device and lets a FakePropertyHost
 * hold the values, which the device reads through the callback table given to the lookup. An
 * enabled property and a held value belong together, so the cases set both or leave out both.
 * Failures show as a false result and, for some null outputs, as a captured log line.
 */
#include "stack/db/BACnetDBDevice.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Level = BACnetProtocolLevel;
using ZyrTest::FakePropertyHost;
// The 22-bit maximum for an object instance, one above 4194302, the highest a real object can
// have, so it cannot be mistaken for an existing port.
constexpr std::uint32_t kNoPort = 4194303;
constexpr std::uint32_t kDevice = 5;

std::uint32_t Id(std::uint16_t objectType, std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(objectType, instance);
}

TEST(BACnetDBDeviceLookups, InstancesOfATypeFromTheObjectList) {
    BACnetDBDevice device(kDevice, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    // Added out of order and with both ends of the instance range, so the ascending result below
    // cannot simply be the order of adding.
    for (const std::uint32_t instance : {7u, 0u, 4194302u}) {
        ASSERT_TRUE(device.AddObject(Id(ObjectType::kAnalogValue, instance)));
    }
    ASSERT_TRUE(device.AddObject(Id(ObjectType::kAnalogInput, 9)));
    ASSERT_TRUE(device.AddObject(Id(ObjectType::kBinaryInput, 0)));
    // The 99 already in the vector shows that the lookup appends its sorted instances and does not
    // clear what the caller passed in.
    std::vector<std::uint32_t> instances{99};
    ASSERT_TRUE(device.GetObjectInstancesOfObjectType(ObjectType::kAnalogValue, instances));
    EXPECT_EQ(instances, (std::vector<std::uint32_t>{99, 0, 7, 4194302}));

    struct Case {
        std::uint16_t type;
        std::uint32_t highest;
    };
    // A highest instance of 0 is ambiguous: binary input has an object with instance 0, binary
    // output has no object at all, and both lookups return true with 0. The device object counts
    // as well, though the test never adds it.
    for (const Case c : {Case{ObjectType::kAnalogValue, 4194302}, Case{ObjectType::kAnalogInput, 9},
                         Case{ObjectType::kBinaryInput, 0}, Case{ObjectType::kBinaryOutput, 0},
                         Case{ObjectType::kDevice, kDevice}}) {
        // A value that none of the cases expects, so an expected 0 must have been written by the
        // lookup.
        std::uint32_t highest = 12345;
        ASSERT_TRUE(device.GetHighestObjectInstanceOfObjectType(c.type, &highest));
        EXPECT_EQ(highest, c.highest) << c.type;
    }
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(device.GetHighestObjectInstanceOfObjectType(ObjectType::kAnalogValue, nullptr));
    EXPECT_TRUE(log.Contains("parameter to store the object instance is null"));
}

// The result is the held offset minus 60 when daylight saving reads as true: -300 gives -360 and
// 300 gives 240. A property that is not enabled counts as 0 or as false, so daylight saving alone
// gives -60.
TEST(BACnetDBDeviceLookups, TheUtcOffsetIsSignedMinutesLessAnHourInDaylightSaving) {
    struct Case {
        std::optional<std::int32_t> utcOffset;  // none: not enabled
        std::optional<bool> daylightSavings;    // none: not enabled
        bool boolCallback;
        std::int32_t expected;
    };
    const Case cases[] = {
        {-300, true, true, -360}, {-300, false, true, -300}, {300, true, true, 240},
        {120, true, false, 120},  {std::nullopt, true, true, -60}, {std::nullopt, std::nullopt, true, 0},
        {-720, std::nullopt, true, -720},
    };
    for (const Case& c : cases) {
        // Host and device are new for each case, because properties enabled for one case would
        // otherwise stay enabled for the next.
        FakePropertyHost host;
        BACnetDBDevice device(kDevice, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
        const std::uint32_t self = device.GetDeviceObjectIdentifier();
        if (c.utcOffset.has_value()) {
            ASSERT_TRUE(device.SetPropertyEnabled(self, Property::kUtcOffset, true));
            host.Hold(ObjectType::kDevice, kDevice, Property::kUtcOffset, *c.utcOffset);
        }
        if (c.daylightSavings.has_value()) {
            ASSERT_TRUE(device.SetPropertyEnabled(self, Property::kDaylightSavingsStatus, true));
            host.Hold(ObjectType::kDevice, kDevice, Property::kDaylightSavingsStatus, *c.daylightSavings);
        }
        // Without the reader for booleans an enabled and held true cannot be seen, so the case
        // with 120 stays at 120.
        if (!c.boolCallback) {
            host.Callbacks().CallbackGetPropertyBool = nullptr;
        }
        EXPECT_EQ(device.GetUtcOffset(&host.Callbacks()), c.expected)
            << c.utcOffset.value_or(0) << " " << c.daylightSavings.value_or(false);
    }
    EXPECT_EQ(BACnetDBDevice(kDevice, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()).GetUtcOffset(nullptr),
              0);
}

// The year is held as an offset from 1900, so 124 comes back as 2024. BACnet dates count weekdays
// from Monday as 1, while the lookup answers from Monday as 0: Friday is held as 5 and returned as
// 4.
TEST(BACnetDBDeviceLookups, TheLocalDateWithItsWeekday) {
    struct Case {
        FakePropertyHost::Date date;
        bool available;
        std::uint16_t year;
        std::uint8_t weekday;
    };
    // 255 marks a field as unspecified. Only the weekday may be missing, since it can be worked
    // out from the other three; a missing year, month or day fails the lookup even when a weekday
    // is given.
    const Case cases[] = {
        {{124, 3, 15, 5}, true, 2024, 4},    // given: Friday
        {{124, 3, 15, 255}, true, 2024, 4},  // computed
        {{124, 13, 15, 255}, false, 0, 0},   // odd months: no weekday
        {{255, 3, 15, 5}, false, 0, 0},
        {{124, 255, 15, 5}, false, 0, 0},
        {{124, 3, 255, 5}, false, 0, 0},
    };
    for (const Case& c : cases) {
        FakePropertyHost host;
        BACnetDBDevice device(kDevice, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
        ASSERT_TRUE(device.SetPropertyEnabled(device.GetDeviceObjectIdentifier(), Property::kLocalDate, true));
        host.Hold(ObjectType::kDevice, kDevice, Property::kLocalDate, c.date);
        std::uint16_t year = 0;
        std::uint8_t month = 0, day = 0, weekday = 0;
        ZyrTest::StackLogCapture log;
        // The month is widened because a std::uint8_t would be streamed as a character.
        ASSERT_EQ(device.GetLocalDate(&host.Callbacks(), &year, &month, &day, &weekday), c.available)
            << unsigned{c.date.month};
        if (c.available) {
            EXPECT_EQ(year, c.year);
            EXPECT_EQ(month, c.date.month);
            EXPECT_EQ(day, c.date.day);
            EXPECT_EQ(weekday, c.weekday);
        }
    }
    // Unreadable: not enabled on the Device object.
    FakePropertyHost host;
    BACnetDBDevice device(kDevice, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    std::uint16_t year = 0;
    std::uint8_t month = 0, day = 0, weekday = 0;
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(device.GetLocalDate(&host.Callbacks(), &year, &month, &day, &weekday));
    EXPECT_FALSE(device.GetLocalDate(&host.Callbacks(), &year, nullptr, &day, &weekday));
}

TEST(BACnetDBDeviceLookups, TheBipAddressOfANetworkPort) {
    FakePropertyHost host;
    BACnetDBDevice device(kDevice, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    ASSERT_TRUE(device.EnableNetworkPortIPv4Properties(1, Level::kBacnetApplication, 0, 0, kNoPort));
    ASSERT_TRUE(device.EnableNetworkPortIPv4Properties(2, Level::kProtocol, 0, 0, kNoPort));
    ASSERT_TRUE(device.EnableNetworkPortSecureConnectProperties(3, Level::kBacnetApplication, 0, 0, kNoPort));
    host.Hold(ObjectType::kNetworkPort, 1, Property::kIpAddress, FakePropertyHost::Octets{{192, 168, 1, 10}});
    host.Hold(ObjectType::kNetworkPort, 1, Property::kBacnetIpUdpPort, FakePropertyHost::UInt{47808});
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType mac;
    ASSERT_TRUE(device.GetNetworkPortMacAddress(1, &host.Callbacks(), &error, &mac));
    // The cast gives null for any other primitive type, and the assertion then stops the test
    // before the octets are read.
    const auto* octets = dynamic_cast<const BACnetPrimitiveOctSTRING*>(mac.GetObjectAtOffset(0));
    ASSERT_NE(octets, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(octets->GetValue(), octets->GetValue() + octets->GetLength()),
              (std::vector<std::uint8_t>{0xC0, 0xA8, 0x01, 0x0A, 0xBA, 0xC0}));

    // Port 2 was enabled at another protocol level, port 3 as Secure Connect and port 4 not at
    // all; the host holds no address for them either.
    for (const std::uint32_t port : {2u, 3u, 4u}) {
        BACnetAbstractSyntaxType none;
        EXPECT_FALSE(device.GetNetworkPortMacAddress(port, &host.Callbacks(), &error, &none)) << port;
    }
    // An address of another length is no B/IP address.
    host.Hold(ObjectType::kNetworkPort, 1, Property::kIpAddress, FakePropertyHost::Octets{{10, 0, 0}});
    BACnetAbstractSyntaxType shortAddress;
    EXPECT_FALSE(device.GetNetworkPortMacAddress(1, &host.Callbacks(), &error, &shortAddress));
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(device.GetNetworkPortMacAddress(1, &host.Callbacks(), &error, nullptr));
    EXPECT_TRUE(log.Contains("GetNetworkPortMacAddress: a required parameter does not exist"));
}

// A lone port is the answer without a look at its type, so the SC message is first assigned to
// IPv4 port 1. From the second port on, the network type of the message decides, and the same
// message moves to port 2.
TEST(BACnetDBDeviceLookups, TheNetworkPortAMessageCameThrough) {
    FakePropertyHost host;
    BACnetDBDevice device(kDevice, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    BACnetNetworkParameters message;
    ASSERT_TRUE(message.SetNetworkType(BACnetStackNetworkType::kSC));
    std::uint32_t port = 0;
    ASSERT_TRUE(device.EnableNetworkPortIPv4Properties(1, Level::kBacnetApplication, 0, 0, kNoPort));
    // The only port, whatever its type.
    ASSERT_TRUE(device.GetNetworkPortObjectInstanceFromNetworkParameters(&message, &host.Callbacks(), &port));
    EXPECT_EQ(port, 1u);
    ASSERT_TRUE(device.EnableNetworkPortSecureConnectProperties(2, Level::kBacnetApplication, 0, 0, kNoPort));
    ASSERT_TRUE(device.GetNetworkPortObjectInstanceFromNetworkParameters(&message, &host.Callbacks(), &port));
    EXPECT_EQ(port, 2u);
    // Neither port is MS/TP, and with two ports there is no lone port to fall back on.
    ASSERT_TRUE(message.SetNetworkType(BACnetStackNetworkType::kMSTP));
    EXPECT_FALSE(device.GetNetworkPortObjectInstanceFromNetworkParameters(&message, &host.Callbacks(), &port));
}

}  // namespace
}  // namespace ZyrBACnetStack
