/*
 * Checks that a Network Port object shows and changes the state of the BBMD behind it. The fixture
 * loads a broadcast distribution table of two rows before a test starts, and the tests then go in
 * through the property services by way of Read and WriteTable. What a write did is judged by
 * Table, which asks the BBMD itself, so a property that merely echoed the written value would not
 * pass. Some reads name the data link and some pass null, where the stack has to find the link
 * from the port.
 */
#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/sc/BACnetBDTEntry.h"
#include "stack/sc/BACnetFDTEntry.h"
#include "stack/sc/BACnetStackNetworkPortIpv4.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/network/BipTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack::BipTest {
namespace {

using ZyrTest::CaptureStackLog;
using ZyrTest::Contains;
using Property = BACnetPropertyIdentifier;

class NetworkPortBbmdTest : public BipTestBed {
protected:
    // The BBMD of the port with its own entry (two-hop) and peer A (one-hop).
    void SetUp() override {
        BipTestBed::SetUp();
        // A row is ten octets: four of IP address, two of UDP port, four of mask. The 2 passed
        // below counts rows, not octets, so it has to match the twenty octets built here.
        const Octets table = FromHex(kOwnAddress + " FF FF FF FF " + kRemoteA + " FF FF FF 00");
        ASSERT_TRUE(stack_.SetBBMD(kDevice, kPort, true, table.data(), 2, 0));
    }

    // Reads the property of the Network Port, through the data link given.
    bool Read(std::uint32_t property, BACnetAbstractSyntaxType& value, BACnetStackErrorContainer& error,
              BACnetDataLink* through) {
        // The false and 0 after the property mean that no array index is given, so the whole value
        // is asked for.
        return BACnetBusinessLogic::GetProperty(stack_.GetDatabase()->GetMainDevice(), BACnetObjectType::kNetworkPort,
                                                kPort, property, false, 0, stack_.GetCallbacks(), &error, &value,
                                                through);
    }
    // Writes the entries as one list value, the way a WriteProperty of the whole table arrives,
    // and returns whether the stack took it. On refusal the reason is left in `error`.
    bool WriteTable(const std::vector<BACnetBDTEntry>& entries, BACnetStackErrorContainer& error) {
        BACnetAbstractSyntaxType value;
        for (const BACnetBDTEntry& entry : entries) {
            // The value takes ownership of what is inserted, while the entries belong to the
            // caller's vector. Without the clone both would own the same object.
            value.InsertObjectAndTakeOwnership(entry.Clone());
        }
        // The value is put together by hand rather than decoded, so it has to be marked valid by
        // hand too.
        value.SetValid(true);
        return BACnetBusinessLogic::SetProperty(stack_.GetDatabase()->GetMainDevice(), BACnetObjectType::kNetworkPort,
                                                kPort, Property::kBbmdBroadcastDistributionTable, false, 0, 0, &value,
                                                stack_.GetCallbacks(), &error, false, nullptr, link_);
    }
    static BACnetBDTEntry Entry(const std::string& address, const std::string& mask) {
        const Octets a = FromHex(address);
        const Octets m = FromHex(mask);
        // The port is in network order behind the address: BA C0 gives 0xBA * 256 + 0xC0 = 47616 +
        // 192 = 47808.
        return BACnetBDTEntry(a.data(), 4, static_cast<std::uint16_t>((a[4] << 8) | a[5]), m.data(), 4);
    }
    // Renders the table in force, one text per row in table order, such as "0A 00 00 01 BA C0 / FF
    // FF FF 00". Comparing texts checks order, address, port and mask at once.
    std::vector<std::string> Table() const {
        std::vector<std::string> rows;
        for (const BACnetBVLLBDTEntry& entry : link_->GetBBMD()->GetBroadcastDistributionTable()) {
            rows.push_back(Hex(entry.Address().data(), 6) + " / " + Hex(entry.Mask().data(), 4));
        }
        return rows;
    }
};

TEST_F(NetworkPortBbmdTest, TheTablesAreReadFromTheBbmd) {
    // Register-Foreign-Device from peer B with a time to live of 003C, 60 seconds. It gives the
    // foreign device table its one row for the reads below.
    ASSERT_TRUE(Receive("81 05 00 06 00 3C", kRemoteB));
    for (BACnetDataLink* through : {static_cast<BACnetDataLink*>(link_), static_cast<BACnetDataLink*>(nullptr)}) {
        BACnetAbstractSyntaxType bdt;
        BACnetStackErrorContainer error;
        ASSERT_TRUE(Read(Property::kBbmdBroadcastDistributionTable, bdt, error, through));
        ASSERT_EQ(bdt.GetNumberOfObjects(), 2U);
        // Offset 1 is peer A, the second row of SetUp; its mask differs from that of the own
        // entry, so swapped rows would show.
        const auto* first = dynamic_cast<const BACnetBDTEntry*>(bdt.GetObjectAtOffset(1));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Hex(first->GetBbmdIpAddress(), first->GetBbmdIpAddressLength()), "0A 00 00 01");
        EXPECT_EQ(first->GetBbmdPort(), 47808);
        EXPECT_EQ(Hex(first->GetBroadcastMask(), first->GetBroadcastMaskLength()), "FF FF FF 00");

        BACnetAbstractSyntaxType fdt;
        ASSERT_TRUE(Read(Property::kBbmdForeignDeviceTable, fdt, error, through));
        ASSERT_EQ(fdt.GetNumberOfObjects(), 1U);
        const auto* device = dynamic_cast<const BACnetFDTEntry*>(fdt.GetObjectAtOffset(0));
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(Hex(device->GetIpAddress(), device->GetIpAddressLength()), kRemoteB);
        EXPECT_EQ(device->GetTimeToLive(), 60);
        // The BBMD adds a grace period of 30 seconds to the registered time: 60 + 30 = 90.
        EXPECT_EQ(device->GetRemainingTimeToLive(), 90);

        BACnetAbstractSyntaxType accepts;
        ASSERT_TRUE(Read(Property::kBbmdAcceptFdRegistrations, accepts, error, through));
        EXPECT_EQ(accepts.GetObjectAtOffset(0)->GetValueText(), "true");
    }
    // The cast is needed because the BACnet/IP mode is read from the IPv4 port type. SetBBMD alone
    // must have moved the mode to BBMD.
    auto* port =
        dynamic_cast<BACnetStackNetworkPortIpv4*>(stack_.GetDatabase()->GetMainDevice()->GetNetworkPort(kPort));
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetBacnetIpMode(), BACnetIPMode::kBbmd);

    // An empty table reads as an empty list.
    ASSERT_TRUE(stack_.SetBBMD(kDevice, kPort, true, FromHex("00").data(), 0, 0));
    BACnetAbstractSyntaxType empty;
    BACnetStackErrorContainer error;
    ASSERT_TRUE(Read(Property::kBbmdBroadcastDistributionTable, empty, error, link_));
    // No rows is still a valid value, which sets an empty table apart from a failed read.
    EXPECT_TRUE(empty.IsValid());
    EXPECT_EQ(empty.GetNumberOfObjects(), 0U);
}

TEST_F(NetworkPortBbmdTest, AWrittenTableReplacesTheOldOneWholeOrNotAtAll) {
    BACnetStackErrorContainer error;
    ASSERT_TRUE(WriteTable({Entry(kRemoteB, "FF FF FF FF"), Entry(kOwnAddress, "FF FF FF FF")}, error));
    EXPECT_EQ(Table(), (std::vector<std::string>{kRemoteB + " / FF FF FF FF", kOwnAddress + " / FF FF FF FF"}));
    // The own entry may stand anywhere in the list. It was row 0 after SetUp and is row 1 here, so
    // its index has to be found again after a write.
    EXPECT_EQ(link_->GetBBMD()->GetHostBDTEntryIndex(), 1);

    const std::vector<std::string> before = Table();
    const std::string log = CaptureStackLog([&] { EXPECT_FALSE(WriteTable({Entry(kRemoteA, "FF FF FF FF")}, error)); });
    EXPECT_TRUE(Contains(log, "the replacement list omits this BBMD's own host entry"));
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kValueOutOfRange);
    EXPECT_EQ(Table(), before);

    // The own entry comes first so that the list fails on its size alone. With the 512 that follow
    // it has 513 rows, and the one at index 512 is the first that does not fit.
    std::vector<BACnetBDTEntry> tooMany{Entry(kOwnAddress, "FF FF FF FF")};
    for (unsigned i = 0; i < 512; ++i) {
        // Spreading i over two octets keeps the addresses distinct: 300 becomes 10.7.1.44.
        // Duplicates could be refused for another reason than the size.
        const std::uint8_t address[] = {10, 7, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
        const std::uint8_t mask[] = {0xFF, 0xFF, 0xFF, 0xFF};
        tooMany.emplace_back(address, 4, 47808, mask, 4);
    }
    // The container still holds the code of the refusal above, which could otherwise be taken for
    // the result of this write.
    error.Clear();
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(WriteTable(tooMany, error)); }),
                         "Failed to add BDTEntry at index=[512] to the BBMD"));
    EXPECT_EQ(error.GetErrorClass(), BACnetErrorClass::kResources);
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kNoSpaceForObject);
    EXPECT_EQ(Table(), before) << "the table in force stays";

    error.Clear();
    const std::uint8_t name[] = {0, 0, 0, 0};
    BACnetBDTEntry maskless(name, 4, 47808, nullptr, 0);
    // The own entry is present, so this refusal cannot be the one for a missing host entry, though
    // the error code is the same.
    CaptureStackLog([&] { EXPECT_FALSE(WriteTable({Entry(kOwnAddress, "FF FF FF FF"), maskless}, error)); });
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kValueOutOfRange);
    EXPECT_EQ(Table(), before);
}

TEST_F(NetworkPortBbmdTest, TheForeignDeviceRegistrationShowsOnThePort) {
    // Reads the BBMD address property and renders it as "address:port", so that one comparison
    // covers both parts.
    const auto bbmdAddress = [&](BACnetDataLink* through) {
        BACnetAbstractSyntaxType value;
        BACnetStackErrorContainer error;
        EXPECT_TRUE(Read(Property::kFdBbmdAddress, value, error, through));
        const auto* address = dynamic_cast<const BACnetHostNPort*>(value.GetObjectAtOffset(0));
        // A missing or differently typed value becomes a text that fails the comparison, instead
        // of a null dereference that ends the test run.
        if (address == nullptr) {
            return std::string("none");
        }
        const BACnetHostAddress& host = address->GetHost();
        return (host.IsIpAddress() ? Hex(host.GetIpAddress(), host.GetIpAddressLength()) : std::string("no host")) +
               ":" + std::to_string(address->GetPort());
    };
    // Before a registration the property can still be read: it holds an entry without a host and
    // with port 0.
    EXPECT_EQ(bbmdAddress(link_), "no host:0");
    const Octets bbmd = FromHex(kRemoteA);
    ASSERT_TRUE(link_->RegisterAsForeignDevice(bbmd.data(), 6, 300));
    // Result code 0000 is the BBMD's acceptance of the registration.
    ASSERT_TRUE(Receive(Result("00 00"), kRemoteA));
    EXPECT_EQ(bbmdAddress(link_), "0A 00 00 01:47808");
    EXPECT_EQ(bbmdAddress(nullptr), "0A 00 00 01:47808") << "found through the port's own data link";
    BACnetAbstractSyntaxType lifetime;
    BACnetStackErrorContainer error;
    ASSERT_TRUE(Read(Property::kFdSubscriptionLifetime, lifetime, error, link_));
    EXPECT_EQ(lifetime.GetObjectAtOffset(0)->GetValueText(), "300");
}

}  // namespace
}  // namespace ZyrBACnetStack::BipTest
