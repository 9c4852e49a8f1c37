#include "stack/network/BACnetStackNetworkKey.h"

#include "stack/app/BACnetStackDeviceNetworkKey.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Octets;

struct KeyText {
    std::string connectionString;
    std::uint8_t networkType;
    std::uint16_t network;
    std::string mac;
};

BACnetStackNetworkKey Key(const KeyText& text) {
    const Octets connection = FromHex(text.connectionString);
    const Octets mac = FromHex(text.mac);
    return BACnetStackNetworkKey(connection.data(), static_cast<std::uint8_t>(connection.size()), text.networkType,
                                 text.network, mac.empty() ? nullptr : mac.data(),
                                 static_cast<std::uint8_t>(mac.size()));
}

TEST(BACnetStackNetworkKey, Order) {
    struct Case {
        const char* what;
        KeyText smaller;
        KeyText larger;
    } cases[] = {
        {"the network type first", {"FF FF", 0, 9, "FF"}, {"00", 1, 0, ""}},
        {"then the network", {"FF FF", 2, 1, "FF"}, {"00", 2, 2, ""}},
        {"then the connection-string length", {"FF", 2, 0, "FF FF"}, {"00 00", 2, 0, ""}},
        {"then the MAC length, whatever the octets", {"01", 2, 5, "FF"}, {"01", 2, 5, "00 00"}},
        {"then the connection-string octets, unsigned", {"7F", 2, 0, "FF"}, {"80", 2, 0, "00"}},
        {"then the MAC octets", {"01", 2, 5, "00 01"}, {"01", 2, 5, "00 02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BACnetStackNetworkKey smaller = Key(c.smaller);
        const BACnetStackNetworkKey larger = Key(c.larger);
        EXPECT_TRUE(smaller < larger);
        EXPECT_FALSE(larger < smaller);
        EXPECT_FALSE(smaller.IsEqual(larger));
        EXPECT_TRUE(smaller.IsEqual(Key(c.smaller)));
        EXPECT_FALSE(smaller < Key(c.smaller));
    }
    EXPECT_TRUE(BACnetStackNetworkKey().IsEqual(BACnetStackNetworkKey()));
}

TEST(BACnetStackNetworkKey, ConstructionAndSet) {
    const Octets connection = FromHex("61 62");
    const Octets mac = FromHex("01 02 03 04 05 06 07 08");
    // A MAC of 8 octets: the constructor keeps the rest, Set refuses.
    const BACnetStackNetworkKey constructed(connection.data(), 2, 2, 7, mac.data(), 8);
    EXPECT_EQ(constructed.GetConnectionStringLength(), 2);
    EXPECT_EQ(constructed.GetNetwork(), 7);
    EXPECT_EQ(constructed.GetMacAddress(), nullptr);
    BACnetStackNetworkKey key;
    EXPECT_FALSE(key.Set(connection.data(), 2, 2, 7, mac.data(), 8));
    EXPECT_TRUE(key.Set(connection.data(), 2, 2, 7, mac.data(), 7));
    EXPECT_EQ(key.GetMacAddressLength(), 7);
    // A network type above 2: refused after the connection string was copied.
    const Octets other = FromHex("63");
    EXPECT_FALSE(key.Set(other.data(), 1, 3, 9, nullptr, 0));
    EXPECT_EQ(key.GetConnectionStringLength(), 1);
    EXPECT_EQ(key.GetNetworkType(), 2);
    EXPECT_EQ(key.GetNetwork(), 7);
    // Without a connection string nothing changes, and a key is empty.
    EXPECT_FALSE(key.Set(nullptr, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(key.GetConnectionStringLength(), 1);
    EXPECT_EQ(BACnetStackNetworkKey(nullptr, 0, 2, 5, mac.data(), 1).GetNetwork(), 0);
    key.Reset();
    EXPECT_TRUE(key.IsEqual(BACnetStackNetworkKey()));
    EXPECT_EQ(key.GetConnectionString(), nullptr);
}

TEST(BACnetStackDeviceNetworkKey, TheSenderOfAMessageAsOneDeviceSeesIt) {
    BACnetNetworkParameters record;
    const Octets connection = FromHex("05");
    const Octets sadr = FromHex("0A 0B");
    record.SetConnectionString(connection.data(), 1);
    record.SetNetworkType(BACnetStackNetworkType::kMSTP);
    record.SetSourceNetwork(12);
    record.SetSourceAddress(sadr.data(), 2);
    const BACnetStackDeviceNetworkKey key(4, &record);
    EXPECT_TRUE(key.IsEqual(Key({"05", BACnetStackNetworkType::kMSTP, 12, "0A 0B"})));
    EXPECT_EQ(key.GetDeviceInstance(), 4u);
    // The device instance orders first.
    EXPECT_TRUE(BACnetStackDeviceNetworkKey(3, &record) < BACnetStackDeviceNetworkKey(4, nullptr));
    EXPECT_TRUE(BACnetStackDeviceNetworkKey(4, nullptr) < key);
    BACnetStackDeviceNetworkKey reset = key;
    reset.Reset();
    EXPECT_EQ(reset.GetDeviceInstance(), 0u);
    EXPECT_EQ(reset.GetConnectionStringLength(), 0);
}

}  // namespace
}  // namespace ZyrBACnetStack
