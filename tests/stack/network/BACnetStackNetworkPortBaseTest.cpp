#include "stack/network/BACnetStackNetworkPortBase.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/sc/BACnetStackNetworkPortIpv4.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;
constexpr std::uint8_t kPhysical = BACnetProtocolLevel::kPhysical;
constexpr std::uint8_t kApplication = BACnetProtocolLevel::kBacnetApplication;

// The octets a read appends, "refused" when it answers false.
std::string Read(const BACnetStackNetworkPortBase& port, std::uint32_t property,
                 BACnetStackErrorContainer* error = nullptr) {
    BACnetAbstractSyntaxType value;
    if (!port.GetNetworkPortProperty(property, false, 0, error, &value)) {
        return "refused";
    }
    std::array<std::uint8_t, 256> octets{};
    BACnetStackErrorContainer encodeError;
    const std::uint16_t length = value.Encode(octets.data(), octets.size(), &encodeError);
    EXPECT_TRUE(value.IsValid());
    return ZyrTest::Hex(octets.data(), length);
}

TEST(BACnetStackNetworkPortBase, ConstructionStopsAtTheFirstRefusedSetting) {
    struct Case {
        const char* what;
        std::uint8_t type;
        std::uint8_t level;
        std::uint32_t referencePort;
        std::uint8_t expectedType;
        std::uint8_t expectedLevel;
        std::uint32_t expectedReferencePort;
        std::uint16_t expectedNetwork;
        const char* log;  // null: nothing logged
    } cases[] = {
        {"a reserved network type", 12, kApplication, 5, 0, 0, BACnetStackNetworkPortBase::kReferencePortNotSet, 0,
         "values between 12 and 63 are reserved for use by Ashrae"},
        {"a proprietary network type", 64, kApplication, 5, 0, 0, BACnetStackNetworkPortBase::kReferencePortNotSet, 0,
         "values between 64 and 255 are for vendor proprietary"},
        {"physical with a reference port", 11, kPhysical, 7, 11, kPhysical,
         BACnetStackNetworkPortBase::kReferencePortNotSet, 0, "protocolLevel=physical requires referencePort=4194303"},
        {"physical without one", 11, kPhysical, 4194303, 11, kPhysical, 4194303, 9, nullptr},
        {"application with a reference port", 5, kApplication, 7, 5, kApplication, 7, 9, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZyrTest::StackLogCapture log;
        const BACnetStackNetworkPortBase port(c.type, c.level, 9, BACnetNetworkNumberQuality::kConfigured,
                                              c.referencePort);
        EXPECT_EQ(port.GetNetworkType(), c.expectedType);
        EXPECT_EQ(port.GetProtocolLevel(), c.expectedLevel);
        EXPECT_EQ(port.GetReferencePort(), c.expectedReferencePort);
        EXPECT_EQ(port.GetNetworkNumber(), c.expectedNetwork);
        if (c.log == nullptr) {
            EXPECT_EQ(log.Text(), "");
        } else {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
    }
}

TEST(BACnetStackNetworkPortBase, NetworkNumberQualityAndThePendingNumber) {
    BACnetStackNetworkPortBase port(5, kApplication, 9, BACnetNetworkNumberQuality::kConfigured, 4194303);
    ASSERT_EQ(port.GetNetworkNumberQuality(), BACnetNetworkNumberQuality::kConfigured);
    EXPECT_TRUE(port.SetNetworkNumber(0));
    EXPECT_EQ(port.GetNetworkNumberQuality(), BACnetNetworkNumberQuality::kUnknown);
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(port.SetNetworkNumberQuality(BACnetNetworkNumberQuality::kConfigured));
        EXPECT_FALSE(port.SetNetworkNumber(65535));
        EXPECT_FALSE(port.SetPendingNetworkNumber(65535));
        EXPECT_TRUE(log.Contains("networkNumberQuality cannot be non-unknown while networkNumber is 0"));
        EXPECT_TRUE(log.Contains("invalid pending networkNumber, cannot be the broadcast value 65535"));
    }
    EXPECT_FALSE(port.ApplyPendingNetworkNumber());

    // A written number reads back while the one in force stays.
    ASSERT_TRUE(port.SetPendingNetworkNumber(100));
    EXPECT_EQ(Read(port, Property::kNetworkNumber), "21 64");
    EXPECT_EQ(Read(port, Property::kChangesPending), "11");
    EXPECT_EQ(port.GetNetworkNumber(), 0);
    ASSERT_TRUE(port.ApplyPendingNetworkNumber());
    EXPECT_EQ(port.GetNetworkNumber(), 100);
    EXPECT_EQ(port.GetNetworkNumberQuality(), BACnetNetworkNumberQuality::kConfigured);
    EXPECT_EQ(Read(port, Property::kChangesPending), "10");

    ASSERT_TRUE(port.SetPendingNetworkNumber(0));
    ASSERT_TRUE(port.ApplyPendingNetworkNumber());
    EXPECT_EQ(port.GetNetworkNumber(), 0);
    EXPECT_EQ(port.GetNetworkNumberQuality(), BACnetNetworkNumberQuality::kUnknown);

    ASSERT_TRUE(port.SetPendingNetworkNumber(7));
    port.ClearPendingNetworkNumber();
    EXPECT_FALSE(port.HasPendingNetworkNumber());
    EXPECT_EQ(Read(port, Property::kNetworkNumber), "21 00");
}

TEST(BACnetStackNetworkPortBase, ReadsTheCommonProperties) {
    BACnetStackNetworkPortBase port(11, kApplication, 9, BACnetNetworkNumberQuality::kConfigured, 4194303);
    struct Case {
        std::uint32_t property;
        const char* octets;
    } cases[] = {
        {Property::kCommand, "91 00"},          {Property::kNetworkNumber, "21 09"},
        {Property::kNetworkNumberQuality, "91 03"}, {Property::kNetworkType, "91 0B"},
        {Property::kProtocolLevel, "91 02"},    {Property::kReferencePort, "23 3F FF FF"},
        {Property::kRoutingTable, ""},          {Property::kObjectName, "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        BACnetStackErrorContainer error;
        EXPECT_EQ(Read(port, c.property, &error), c.octets);
        EXPECT_FALSE(error.IsSet());
    }
    BACnetRouterEntry entry;
    const std::uint8_t mac[] = {0x0A};
    ASSERT_TRUE(entry.SetRouterEntry(5, mac, 1, 0, false, 0));
    ASSERT_TRUE(port.SetRoutingTable({entry, entry}));
    EXPECT_EQ(Read(port, Property::kRoutingTable), "09 05 19 0A 29 00 09 05 19 0A 29 00");
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(port.GetNetworkPortProperty(Property::kCommand, false, 0, nullptr, nullptr));
    EXPECT_TRUE(log.Contains("AbstractSyntaxType to store the value does not exist"));
}

TEST(BACnetStackNetworkPortBase, WritesGoThroughTheSetters) {
    struct Case {
        const char* what;
        std::uint32_t property;
        BACnetObjectBase* value;  // owned by the holder
        bool written;
        const char* log;  // null: nothing logged
    } cases[] = {
        {"a network number", Property::kNetworkNumber, new BACnetPrimitiveUINT(42), true, nullptr},
        {"the broadcast network", Property::kNetworkNumber, new BACnetPrimitiveUINT(65535), false,
         "invalid networkNumber, cannot be the broadcast value 65535"},
        {"a number wider than the field", Property::kNetworkNumber, new BACnetPrimitiveUINT(65536 + 42), false,
         "invalid networkNumber"},
        {"a quality", Property::kNetworkNumberQuality, new BACnetPrimitiveENUM(1), true, nullptr},
        {"a network type", Property::kNetworkType, new BACnetPrimitiveENUM(40), false,
         "values between 12 and 63 are reserved"},
        {"a protocol level", Property::kProtocolLevel, new BACnetPrimitiveENUM(4), false, "invalid protocolLevel value"},
        {"a reference port", Property::kReferencePort, new BACnetPrimitiveUINT(3), true, nullptr},
        {"the wrong datatype", Property::kNetworkNumber, new BACnetPrimitiveCharSTRING("42"), false,
         "failed to extract the networkNumber from the AbstractSyntaxType value"},
        {"a property not kept here", Property::kObjectName, new BACnetPrimitiveUINT(1), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetStackNetworkPortBase port(5, kApplication, 9, BACnetNetworkNumberQuality::kConfigured, 4194303);
        BACnetAbstractSyntaxType value(c.value);
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(port.SetNetworkPortProperty(c.property, false, 0, &value), c.written);
        if (c.log == nullptr) {
            EXPECT_EQ(log.Text(), "");
        } else {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
        if (!c.written) {
            EXPECT_EQ(port.GetNetworkNumber(), 9);
        }
    }
    BACnetStackNetworkPortBase port;
    const BACnetAbstractSyntaxType empty;
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(port.SetNetworkPortProperty(Property::kNetworkNumber, false, 0, &empty));
    EXPECT_FALSE(port.SetNetworkPortProperty(Property::kNetworkNumber, false, 0, nullptr));
    EXPECT_TRUE(log.Contains("value is not valid"));
    EXPECT_TRUE(log.Contains("value does not exist"));
}

TEST(BACnetStackNetworkPortIpv4, KeepsItsModeWithTheCommonProperties) {
    ZyrTest::StackLogCapture log;
    BACnetStackNetworkPortIpv4 refused(kApplication, 3, 9, BACnetNetworkNumberQuality::kConfigured, 4194303);
    EXPECT_TRUE(log.Contains("invalide bacnetIpMode value"));
    EXPECT_TRUE(log.Contains("failed to set bacnetIpMode"));
    EXPECT_EQ(refused.GetBacnetIpMode(), BACnetIPMode::kNormal);
    EXPECT_EQ(refused.GetNetworkType(), BACnetNetworkType::kIpv4);
    ASSERT_TRUE(refused.SetBacnetIpMode(BACnetIPMode::kBbmd));
    EXPECT_EQ(Read(refused, Property::kBacnetIpMode), "91 02");
    EXPECT_EQ(Read(refused, Property::kNetworkNumber), "21 09");
    refused.Reset();
    EXPECT_EQ(refused.GetBacnetIpMode(), BACnetIPMode::kNormal);
    EXPECT_EQ(refused.GetNetworkType(), 0);
}

}  // namespace
}  // namespace ZyrBACnetStack
