/*
 * Exercises how a BACnetDBDevice makes Network Port objects: which properties a port gets for its
 * network type and protocol level, which of them can be written, and which requests are refused.
 * The tests reach the type-specific enable calls through one dispatching helper, or through the
 * database, which adds the object as well. They then look at the result by packed object
 * identifier or, for the port record itself, by bare instance. Where a refusal is expected, a log
 * capture is opened just before the call, because the boolean result alone does not tell which
 * check said no.
 */
#include "stack/db/BACnetDBDevice.h"

#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/sc/BACnetStackNetworkPortIpv4.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Level = BACnetProtocolLevel;
using Type = BACnetNetworkType;
using ZyrTest::FakePropertyHost;
// The largest 22-bit instance number, 2^22 - 1, which BACnet keeps for "no object". As a reference
// port it says that the new port sits on no other port.
constexpr std::uint32_t kNoPort = 4194303;
// A bit position, not a mask: SetServiceEnabled gets the number 15 itself.
constexpr std::uint32_t kWritePropertyBit = 15;

// The property calls take this packed identifier, while Enable and GetNetworkPort take the bare
// instance. Both are plain integers, so the compiler does not catch a mix-up.
std::uint32_t Port(std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(ObjectType::kNetworkPort, instance);
}

// False has two meanings here: the property has no profile, or it has one that is read-only. A
// test that wants the second must also check that the property is enabled.
bool IsWritable(const BACnetDBDevice& device, std::uint32_t object, std::uint32_t property) {
    BACnetDBPropertyProfile profile;
    return device.GetPropertyProfile(object, property, profile) && profile.IsWritable();
}

// The defaults stand for a request with nothing special in it: network 0, quality 0 and no
// reference port. A caller spells out just the arguments its test is about, and the device's own
// answer is passed back unchanged.
bool Enable(BACnetDBDevice& device, std::uint8_t type, std::uint32_t instance, std::uint32_t level,
            std::uint16_t network = 0, std::uint8_t quality = 0, std::uint32_t referencePort = kNoPort) {
    switch (type) {
        case Type::kEthernet:
            return device.EnableNetworkPortEthernetProperties(instance, level, network, quality, referencePort);
        case Type::kMstp: return device.EnableNetworkPortMSTPProperties(instance, level, network, quality, referencePort);
        case Type::kIpv4: return device.EnableNetworkPortIPv4Properties(instance, level, network, quality, referencePort);
        case Type::kVirtual:
            return device.EnableNetworkPortVirtualProperties(instance, level, network, quality, referencePort);
        // Every type without a case above lands here, not just kSecureConnect. A new network type
        // needs its own case, or its tests would quietly make a secure connect port.
        default:
            return device.EnableNetworkPortSecureConnectProperties(instance, level, network, quality, referencePort);
    }
}

TEST(BACnetDBDeviceNetworkPorts, ASecureConnectPortHasItsPropertySet) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    ASSERT_TRUE(Enable(device, Type::kSecureConnect, 2, Level::kBacnetApplication, 0, 0, kNoPort));
    const std::uint32_t port = Port(2);
    const std::set<std::uint32_t> writable = {
        Property::kCommand,           Property::kOutOfService,          Property::kMaxBvlcLengthAccepted,
        Property::kMaxNpduLengthAccepted, Property::kScPrimaryHubUri,   Property::kScFailoverHubUri,
        Property::kScMinimumReconnectTime, Property::kScMaximumReconnectTime, Property::kScConnectWaitTimeout,
        Property::kScDisconnectWaitTimeout, Property::kScHeartbeatTimeout,
    };
    // These must be present and still refuse writes, so the loop over them checks both. The
    // refusal alone would also hold for a property the port lacks.
    const std::set<std::uint32_t> readOnly = {
        Property::kReferencePort,     Property::kNetworkNumber,         Property::kNetworkNumberQuality,
        Property::kApduLength,        Property::kMacAddress,            Property::kCommandValidationResult,
        Property::kOperationalCertificateFile, Property::kIssuerCertificateFiles,
        Property::kCertificateSigningRequestFile, Property::kScHubConnectorState,
    };
    for (const std::uint32_t property : writable) {
        EXPECT_TRUE(device.IsPropertyEnabled(port, property)) << property;
        EXPECT_TRUE(IsWritable(device, port, property)) << property;
    }
    for (const std::uint32_t property : readOnly) {
        EXPECT_TRUE(device.IsPropertyEnabled(port, property)) << property;
        EXPECT_FALSE(IsWritable(device, port, property)) << property;
    }
    // The hub function's and the direct connections' own properties come
    // with the data link, not with the port.
    EXPECT_FALSE(device.IsPropertyEnabled(port, Property::kScHubFunctionEnable));
    // Link speed depends on the type and level: the table in the next test expects it on an
    // Ethernet port and on an IPv4 port at protocol level.
    EXPECT_FALSE(device.IsPropertyEnabled(port, Property::kLinkSpeed));
    std::set<std::uint32_t> list;
    // The property list is a second way to learn what the port has, so it must agree with
    // IsPropertyEnabled. A property enabled but left out of the list would be caught here.
    ASSERT_TRUE(device.GetPropertyList(port, list));
    for (const std::uint32_t property : readOnly) {
        EXPECT_TRUE(list.contains(property)) << property;
    }

    // Out_Of_Service reads FALSE from the start, and no port counts as out
    // of service.
    const BACnetAbstractSyntaxType* outOfService = device.GetStoredDBValue(port, Property::kOutOfService);
    // ASSERT rather than EXPECT, since the pointer is dereferenced on the next line and a null
    // would crash the test program instead of failing one test.
    ASSERT_NE(outOfService, nullptr);
    // The stored value is a container whose first element holds the actual flag. The dynamic_cast
    // yields null if that element is of another type, so a wrong datatype fails the test and is
    // not misread.
    const auto* flag = dynamic_cast<const BACnetPrimitiveBOOL*>(outOfService->GetObjectAtOffset(0));
    ASSERT_NE(flag, nullptr);
    EXPECT_FALSE(flag->GetValue());
    EXPECT_FALSE(device.IsAnySCNetworkPortOutOfService());
    ASSERT_NE(device.GetNetworkPort(2), nullptr);
    // The record must also be of the secure connect kind, not just a port with the right
    // properties.
    EXPECT_NE(device.GetNetworkPort(2)->AsSecureConnect(), nullptr);
}

TEST(BACnetDBDeviceNetworkPorts, EachTypeAndLevelGetsItsOwnProperties) {
    struct Case {
        std::uint8_t type;
        std::uint32_t level;
        // Both lists are samples, not the full property set. An empty absent list simply checks
        // nothing.
        std::vector<std::uint32_t> enabled;
        std::vector<std::uint32_t> absent;
    };
    // Rows of the same type show what the level adds. IPv4 at protocol level has an IP address but
    // no BACnet/IP UDP port; at application level it has both. A virtual port has a network number
    // at BACnet application level and none at the non-BACnet one.
    const Case cases[] = {
        {Type::kEthernet, Level::kPhysical, {Property::kMacAddress, Property::kLinkSpeed, Property::kCommand},
         {Property::kNetworkNumber}},
        {Type::kMstp, Level::kBacnetApplication,
         {Property::kMaxManager, Property::kMaxInfoFrames, Property::kMacAddress, Property::kNetworkNumber,
          Property::kApduLength},
         {Property::kLinkSpeed}},
        {Type::kIpv4, Level::kProtocol, {Property::kIpAddress, Property::kIpDnsServer, Property::kLinkSpeed},
         {Property::kBacnetIpUdpPort, Property::kNetworkNumber}},
        {Type::kIpv4, Level::kBacnetApplication,
         {Property::kIpAddress, Property::kBacnetIpMode, Property::kBacnetIpUdpPort, Property::kFdBbmdAddress,
          Property::kFdSubscriptionLifetime},
         {}},
        {Type::kVirtual, Level::kBacnetApplication, {Property::kNetworkNumber, Property::kMacAddress}, {}},
        {Type::kVirtual, Level::kNonBacnetApplication, {Property::kMacAddress}, {Property::kNetworkNumber}},
        {Type::kSecureConnect, Level::kPhysical, {Property::kMacAddress, Property::kOutOfService},
         {Property::kScPrimaryHubUri}},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh device because they all use instance 3. On a shared device the
        // second row would find the first row's port, get true at once and then check the wrong
        // properties.
        BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
        // The type is an 8-bit integer, which a stream would print as a character; unsigned{}
        // makes it print as a number.
        ASSERT_TRUE(Enable(device, c.type, 3, c.level)) << unsigned{c.type} << "/" << c.level;
        for (const std::uint32_t property : c.enabled) {
            EXPECT_TRUE(device.IsPropertyEnabled(Port(3), property)) << unsigned{c.type} << ": " << property;
        }
        for (const std::uint32_t property : c.absent) {
            EXPECT_FALSE(device.IsPropertyEnabled(Port(3), property)) << unsigned{c.type} << ": " << property;
        }
    }
    // The BACnet/IP port's foreign-device settings are writable.
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    ASSERT_TRUE(Enable(device, Type::kIpv4, 3, Level::kBacnetApplication));
    EXPECT_TRUE(IsWritable(device, Port(3), Property::kFdBbmdAddress));
    EXPECT_TRUE(IsWritable(device, Port(3), Property::kFdSubscriptionLifetime));
    // The table above has shown that this property is enabled at this type and level, so false
    // here means read-only and not missing.
    EXPECT_FALSE(IsWritable(device, Port(3), Property::kIpAddress));
}

TEST(BACnetDBDeviceNetworkPorts, MstpFrameSettingsAreWritableOnlyWithWriteProperty) {
    for (const bool offered : {false, true}) {
        BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
        // The service is switched before the port is made, so the port is enabled with the setting
        // already in place. The test does not cover a switch made afterwards.
        ASSERT_TRUE(device.SetServiceEnabled(kWritePropertyBit, offered));
        ASSERT_TRUE(Enable(device, Type::kMstp, 1, Level::kBacnetApplication));
        // The property exists in both rounds; just the right to write it follows the service. With
        // offered false the two checks below expect false, with offered true they expect true.
        EXPECT_TRUE(device.IsPropertyEnabled(Port(1), Property::kMaxManager));
        EXPECT_EQ(IsWritable(device, Port(1), Property::kMaxManager), offered);
        EXPECT_EQ(IsWritable(device, Port(1), Property::kMaxInfoFrames), offered);
    }
}

TEST(BACnetDBDeviceNetworkPorts, RefusesWhatItCannotMake) {
    struct Case {
        std::uint8_t type;
        std::uint32_t level;
        std::uint32_t referencePort;
        // A part of the expected log text, looked up with Contains, so the log may hold more than
        // this.
        const char* line;
    };
    // Each row has one reason to fail. The first four pass no reference port, so the level is at
    // fault, and the number 4 is echoed in the message. The last three use the physical level with
    // reference port 7. Ethernet at that level succeeds elsewhere in these tests without a
    // reference port, so the 7 is what gets it refused.
    const Case cases[] = {
        {Type::kEthernet, Level::kBacnetApplication, kNoPort, "PANIC - Not yet implemented"},
        {Type::kMstp, Level::kPhysical, kNoPort, "PANIC - Not yet implemented"},
        {Type::kIpv4, Level::kPhysical, kNoPort, "PANIC - Not yet implemented"},
        {Type::kSecureConnect, 4, kNoPort, "unknown protocol level=[4]"},
        {Type::kVirtual, Level::kPhysical, 7,
         "invalid referencePort supplied for BACnetStackNetworkPortBase (virtual) - Reference_Port must be 4194303 "
         "when Protocol_Level is PHYSICAL"},
        {Type::kSecureConnect, Level::kPhysical, 7, "invalid referencePort supplied for BACnetStackNetworkPortSC"},
        {Type::kEthernet, Level::kPhysical, 7, "invalid referencePort supplied for BACnetStackNetworkPortBase (ethernet)"},
    };
    for (const Case& c : cases) {
        BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(Enable(device, c.type, 3, c.level, 0, 0, c.referencePort)) << c.line;
        EXPECT_TRUE(log.Contains(c.line)) << log.Text();
        // A refusal must leave no half-made port record behind.
        EXPECT_EQ(device.GetNetworkPort(3), nullptr);
    }
    // A B/IP or MS/TP port does not look at the reference port.
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    EXPECT_TRUE(Enable(device, Type::kIpv4, 3, Level::kBacnetApplication, 0, 0, 7));
    EXPECT_TRUE(Enable(device, Type::kMstp, 4, Level::kBacnetApplication, 0, 0, 7));
    // A port that is there already answers true before any check.
    EXPECT_TRUE(Enable(device, Type::kIpv4, 3, Level::kBacnetApplication, 65535, 9, 7));
    ZyrTest::StackLogCapture log;
    // 65535 is BACnet's global broadcast network number, so it cannot name the network of a port.
    // The other arguments are acceptable, which leaves the network number as the cause.
    EXPECT_FALSE(Enable(device, Type::kIpv4, 5, Level::kBacnetApplication, 65535));
    EXPECT_TRUE(log.Contains("invalid networkNumber supplied for BACnetStackNetworkPortIpv4"));
}

TEST(BACnetDBDeviceNetworkPorts, TheDatabaseDeletesAPortItCouldNotEnable) {
    BACnetDatabase database{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    ASSERT_TRUE(database.AddDevice(1));
    BACnetDBDevice* device = database.GetDevice(1);
    // Taken after the device is added, so the difference measured later comes from the failed port
    // alone.
    const std::uint32_t revision = device->GetDatabaseRevision();
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(database.AddNetworkPortObject(1, 3, Type::kEthernet, Level::kBacnetApplication, 0, 0, kNoPort));
        EXPECT_TRUE(log.Contains("PANIC - Not yet implemented"));
        // One call gives two messages: why enabling was refused, and that the port's properties
        // could not be enabled. The 0 is the value of the Ethernet type.
        EXPECT_TRUE(log.Contains("failed to enable the network port properties for networkType=[0]"));
    }
    EXPECT_FALSE(device->ObjectExists(Port(3)));
    // Adding the object and deleting it again count as one change each. A revision of 5 before the
    // call would be 7 after it, so the attempt stays visible although the object is gone.
    EXPECT_EQ(device->GetDatabaseRevision(), revision + 2);
    // Instance 3 is free again after the failure, and the same type now succeeds at the physical
    // level.
    EXPECT_TRUE(database.AddNetworkPortObject(1, 3, Type::kEthernet, Level::kPhysical, 0, 0, kNoPort));
    EXPECT_TRUE(database.AddNetworkPortObject(1, 4, Type::kVirtual, Level::kBacnetApplication, 9, 3, kNoPort));
    ASSERT_NE(device->GetNetworkPort(4), nullptr);
    EXPECT_EQ(device->GetNetworkPort(4)->GetNetworkType(), Type::kVirtual);
    // Added twice, still one port.
    EXPECT_TRUE(database.AddNetworkPortObject(1, 4, Type::kVirtual, Level::kBacnetApplication, 9, 3, kNoPort));
}

TEST(BACnetDBDeviceNetworkPorts, ForeignDeviceModeGoesToTheFirstBipApplicationPort) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(device.EnableNetworkPortForeignDeviceProperties(nullptr));
        // The device has no ports yet either, so this message is what ties the refusal to the
        // missing callbacks.
        EXPECT_TRUE(log.Contains("callbacks do not exist"));
    }
    FakePropertyHost host;
    // Two ports that each miss by one condition: port 1 has the wrong type, port 2 the right type
    // at the wrong level. The search logs a reason for each one it passes over, then a final line
    // when none is left.
    ASSERT_TRUE(Enable(device, Type::kSecureConnect, 1, Level::kBacnetApplication));
    ASSERT_TRUE(Enable(device, Type::kIpv4, 2, Level::kProtocol));
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(device.EnableNetworkPortForeignDeviceProperties(&host.Callbacks()));
        EXPECT_TRUE(log.Contains("NetworkPort object 1 is not of ipv4 or ipv6 type"));
        EXPECT_TRUE(log.Contains("NetworkPort object 2 is not protocolLevel bacnetApplication"));
        EXPECT_TRUE(log.Contains("did not find a valid network port object to enable the foreign device properties"));
    }
    // Two ports now qualify, so the checks below can tell "the first one" from "all of them": port
    // 3 turns foreign and port 4 stays normal.
    ASSERT_TRUE(Enable(device, Type::kIpv4, 3, Level::kBacnetApplication));
    ASSERT_TRUE(Enable(device, Type::kIpv4, 4, Level::kBacnetApplication));
    EXPECT_TRUE(device.EnableNetworkPortForeignDeviceProperties(&host.Callbacks()));
    // The static_cast is unchecked. It relies on ports 3 and 4 having been made as IPv4 by the
    // asserted calls above.
    EXPECT_EQ(static_cast<BACnetStackNetworkPortIpv4*>(device.GetNetworkPort(3))->GetBacnetIpMode(),
              BACnetIPMode::kForeign);
    EXPECT_EQ(static_cast<BACnetStackNetworkPortIpv4*>(device.GetNetworkPort(4))->GetBacnetIpMode(),
              BACnetIPMode::kNormal);
}

}  // namespace
}  // namespace ZyrBACnetStack
