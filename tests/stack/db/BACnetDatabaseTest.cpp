#include "stack/db/BACnetDatabase.h"

#include "stack/app/BACnetStackSentConfirmedRequests.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetStackNetworkKey.h"
#include "tests/stack/support/FailNothrowAllocations.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
constexpr std::uint8_t kApplication = BACnetProtocolLevel::kBacnetApplication;
constexpr const char* kInstanceLine =
    "Invalid Instance number.  Must be 22-bits (max value of 4194302). 4194303 is a reserved instance number.";

std::uint32_t Id(std::uint16_t objectType, std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(objectType, instance);
}

TEST(BACnetDatabase, DevicesByInstanceInTheOrderAdded) {
    BACnetDatabase database{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    EXPECT_EQ(database.GetMainDevice(), nullptr);
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(database.AddDevice(4194303));
        EXPECT_TRUE(log.Contains(kInstanceLine));
    }
    ASSERT_TRUE(database.AddDevice(4194302));
    ASSERT_TRUE(database.AddDevice(3));
    BACnetDBDevice* main = database.GetMainDevice();
    EXPECT_TRUE(database.AddDevice(4194302));
    EXPECT_EQ(database.GetDeviceCount(), 2u);
    EXPECT_EQ(main->GetDeviceInstance(), 4194302u);
    EXPECT_EQ(database.GetDevice(4194302), main);

    std::vector<BACnetDBDevice*> devices = {nullptr, nullptr, nullptr};
    database.GetDevices(devices);
    EXPECT_EQ(devices, (std::vector<BACnetDBDevice*>{main, database.GetDevice(3)}));

    EXPECT_TRUE(database.DeleteDevice(4194302));
    EXPECT_EQ(database.GetDevice(4194302), nullptr);
    EXPECT_EQ(database.GetMainDevice()->GetDeviceInstance(), 3u);
    // Every device falls back on the database's options.
    EXPECT_EQ(database.GetMainDevice()->GetOption(BACnetStackDeviceOptions::kWhoIsInstanceGap), 10u);
}

TEST(BACnetDatabase, UpdatingADeviceInstance) {
    BACnetDatabase database{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    ASSERT_TRUE(database.AddDevice(5));
    ASSERT_TRUE(database.AddDevice(6));
    const struct {
        std::uint32_t from;
        std::uint32_t to;
        const char* log;
    } refusals[] = {
        {5, 5, "Cannot update device instance value to one that already exists =[5]"},
        {5, 6, "Cannot update device instance value to one that already exists =[6]"},
        {7, 8, "Device with instance=[7] does not exist"},
        {5, 4194303, kInstanceLine},
    };
    for (const auto& c : refusals) {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(database.UpdateDeviceInstance(c.from, c.to));
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
    }
    ASSERT_TRUE(database.UpdateDeviceInstance(5, 9));
    EXPECT_EQ(database.GetDevice(5), nullptr);
    EXPECT_TRUE(database.ObjectExists(9, Id(ObjectType::kDevice, 9)));
}

TEST(BACnetDatabase, NetworkPortObjects) {
    BACnetDatabase database{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    const struct {
        std::uint16_t networkNumber;
        std::uint8_t quality;
        const char* log;
    } early[] = {
        {65535, 0, "invalid networkNumber, 65535 is the BACnet broadcast value and is reserved"},
        {1, 4, "invalid networkNumberQuality=[4]"},
        {1, 0, "device does not exist"},
    };
    // Checked before the device is looked up: there is none.
    for (const auto& c : early) {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(database.AddNetworkPortObject(1, 2, BACnetNetworkType::kMstp, kApplication, c.networkNumber,
                                                   c.quality, 4194303));
        EXPECT_EQ(log.Text().find("\n"), log.Text().rfind("\n")) << "one line: " << log.Text();
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
    }

    ASSERT_TRUE(database.AddDevice(1));
    BACnetDBDevice* device = database.GetMainDevice();
    const struct {
        std::uint8_t networkType;
        const char* log;
    } refused[] = {
        {8, "unknown network type=[8]"},
        {BACnetNetworkType::kIpv6, "PANIC - Not yet implemented"},
    };
    for (const auto& c : refused) {
        const std::uint32_t revision = device->GetDatabaseRevision();
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(database.AddNetworkPortObject(1, 2, c.networkType, kApplication, 0, 0, 4194303));
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_TRUE(log.Contains("failed to enable the network port properties for networkType="));
        // Added and deleted again, both counted.
        EXPECT_FALSE(device->ObjectExists(Id(ObjectType::kNetworkPort, 2)));
        EXPECT_EQ(device->GetDatabaseRevision(), revision + 2);
    }

    ASSERT_TRUE(database.AddNetworkPortObject(1, 2, BACnetNetworkType::kMstp, kApplication, 0, 0, 4194303));
    const std::uint32_t revision = device->GetDatabaseRevision();
    EXPECT_TRUE(database.AddNetworkPortObject(1, 2, BACnetNetworkType::kMstp, kApplication, 0, 0, 4194303));
    EXPECT_EQ(device->GetDatabaseRevision(), revision);
    EXPECT_NE(device->GetNetworkPort(2), nullptr);
}

TEST(BACnetDatabase, ForwardersWithoutTheDevice) {
    BACnetDatabase database{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    const std::uint32_t input = Id(ObjectType::kAnalogInput, 1);
    const struct {
        const char* what;
        std::function<bool()> call;
        const char* log;  // null: refused without a line
    } cases[] = {
        {"AddObject", [&] { return database.AddObject(1, input); }, "device does not exist"},
        {"AddFileObject", [&] { return database.AddFileObject(1, 1, true, false, 1); }, "device does not exist"},
        {"ObjectExists", [&] { return database.ObjectExists(1, input); }, "Device does not exist"},
        {"SetPropertyEnabled", [&] { return database.SetPropertyEnabled(1, input, Property::kDescription, true); },
         "Device does not exist. Add device first."},
        {"DeleteObject", [&] { return database.DeleteObject(1, input); }, nullptr},
        {"SetPropertyByObjectTypeEnabled",
         [&] { return database.SetPropertyByObjectTypeEnabled(1, 0, Property::kDescription, true); }, nullptr},
        {"SetPropertyByObjectTypeWritable",
         [&] { return database.SetPropertyByObjectTypeWritable(1, 0, Property::kDescription, true); }, nullptr},
        {"SetServiceEnabled", [&] { return database.SetServiceEnabled(1, 6, true); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(c.call());
        if (c.log == nullptr) {
            EXPECT_EQ(log.Text(), "");
        } else {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
    }
}

TEST(BACnetDatabase, ObjectsAreAddedAndDeletedWithTheRevision) {
    BACnetDatabase database{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    ASSERT_TRUE(database.AddDevice(1));
    const std::uint32_t input = Id(ObjectType::kAnalogInput, 1);
    ASSERT_TRUE(database.AddObject(1, input));
    EXPECT_EQ(database.GetMainDevice()->GetDatabaseRevision(), 2u);
    // Deleting what is not there succeeds and counts nothing.
    EXPECT_TRUE(database.DeleteObject(1, Id(ObjectType::kAnalogInput, 2)));
    EXPECT_TRUE(database.DeleteObject(1, input));
    EXPECT_EQ(database.GetMainDevice()->GetDatabaseRevision(), 3u);
    EXPECT_FALSE(database.ObjectExists(1, input));
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(database.AddObject(1, Id(ObjectType::kAnalogInput, 4194303)));
        EXPECT_TRUE(log.Contains(kInstanceLine));
    }
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(database.AddFileObject(1, 1, true, false, 2));
    EXPECT_TRUE(log.Contains("failed to add file object with instance=[1]"));
    EXPECT_TRUE(database.AddFileObject(1, 1, true, false, BACnetFileAccessMethod::kRecordAccess));
    EXPECT_TRUE(database.SetPropertyByObjectTypeWritable(1, ObjectType::kFile, Property::kArchive, true));
}

BACnetStackNetworkKey Peer(const std::string& name) {
    return BACnetStackNetworkKey(reinterpret_cast<const std::uint8_t*>(name.data()),
                                 static_cast<std::uint8_t>(name.size()), 2, 0, nullptr, 0);
}

const std::uint8_t kMessage[] = {0x01, 0x04, 0x02, 0x75, 0x07, 0x0C};

// A peer with its share of requests outstanding (ids 0 to 63): the ids
// handed to it are the others, each once in a round; another peer has every
// id free; an id freed comes round again.
TEST(BACnetDatabase, InvokeIdsSkipThoseOutstanding) {
    constexpr int kShare = static_cast<int>(BACnetStackSentConfirmedRequests::kMaxRequestsPerPeer);
    constexpr int kIds = 256;
    BACnetDatabase database{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    const BACnetStackNetworkKey peer = Peer("wss://peer");
    for (int id = 0; id < kShare; ++id) {
        std::uint32_t code = 99;
        ASSERT_TRUE(database.AddSentConfirmedRequest(static_cast<std::uint8_t>(id), peer, kMessage, sizeof kMessage,
                                                     10, 3000, 0, 2, &code));
        ASSERT_EQ(code, 0u);
    }
    std::set<int> handed;
    std::uint8_t id = 0;
    for (int n = 0; n < kIds - kShare; ++n) {
        ASSERT_TRUE(database.GetInvokeId(peer, &id));
        EXPECT_GE(id, kShare);
        handed.insert(id);
    }
    EXPECT_EQ(handed.size(), std::size_t{kIds - kShare});
    EXPECT_TRUE(database.GetInvokeId(Peer("wss://other"), &id));
    ASSERT_TRUE(database.RemoveSentConfirmedRequest(7, peer));
    bool freedComesRound = false;
    for (int n = 0; n <= kIds - kShare && !freedComesRound; ++n) {
        ASSERT_TRUE(database.GetInvokeId(peer, &id));
        freedComesRound = id == 7;
    }
    EXPECT_TRUE(freedComesRound);
    std::uint32_t code = 0;
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(database.AddSentConfirmedRequest(7, peer, nullptr, 0, 10, 3000, 0, 2, &code));
    EXPECT_EQ(code, BACnetStackSentConfirmedRequests::kMissingArgument);
    EXPECT_FALSE(database.GetInvokeId(BACnetStackNetworkKey(), &id));
    EXPECT_FALSE(database.GetInvokeId(peer, nullptr));
    EXPECT_TRUE(log.Contains("Confirmed request message does not exist"));
    EXPECT_TRUE(log.Contains("Connection string does not exist"));
    EXPECT_TRUE(log.Contains("Variable to store the invoke id does not exist"));
}

TEST(BACnetDatabase, WithoutATableOfSentRequests) {
    std::unique_ptr<BACnetDatabase> database;
    {
        const ZyrTest::FailNothrowAllocations failing;
        database = std::make_unique<BACnetDatabase>(ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    }
    EXPECT_EQ(database->GetSentConfirmedRequests(), nullptr);
    const BACnetStackNetworkKey peer = Peer("wss://peer");
    std::uint8_t id = 0;
    EXPECT_FALSE(database->GetInvokeId(peer, &id));
    std::uint32_t code = 0;
    EXPECT_FALSE(database->AddSentConfirmedRequest(1, peer, kMessage, sizeof kMessage, 10, 3000, 0, 2, &code));
    EXPECT_EQ(code, BACnetStackSentConfirmedRequests::kNoTable);
    EXPECT_FALSE(database->RemoveSentConfirmedRequest(1, peer));
}

}  // namespace
}  // namespace ZyrBACnetStack
