/*
 * Exercises a table that ties device instances to network addresses, driving it through its public
 * calls. Entries come from Acquire and go when their last user calls Release; BindFromIAm fills in
 * the address, and BuildWhoIsList with RecordWhoIsSent drives the timed search for devices. Times
 * are plain numbers passed in by the tests, so no clock is involved. Refusals are checked twice,
 * by the returned value and by the text caught in a StackLogCapture. The two helpers keep the long
 * argument lists out of the tests.
 */
#include "stack/db/DABTable.h"

#include "stack/datatypes/BACnetAddressBinding.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Octets;

// At 31 octets this string is longer than a 6-octet address, which the address binding test
// depends on.
const std::string kRoute = "wss://hub.example:4443|client=1";

void Bind(DABTable& table, std::uint32_t instance, const std::string& connection, const Octets& mac = {},
          std::uint16_t network = 0) {
    // Empty arguments go in as a null pointer with length 0, so a test can bind a device that has
    // no MAC. Both lengths are narrowed to 8 bits, so test strings must stay within 255 octets.
    table.BindFromIAm(instance, network, mac.empty() ? nullptr : mac.data(), static_cast<std::uint8_t>(mac.size()), 2,
                      connection.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(connection.data()),
                      static_cast<std::uint8_t>(connection.size()), 0, 2);
}

DABTable::PendingWrite Write(std::uint32_t instance, std::uint8_t priority, double value) {
    DABTable::PendingWrite write;
    write.deviceInstance = instance;
    // The type sits above a 22-bit instance number: type 2, instance 1 gives 8388609.
    write.objectIdentifier = (2U << 22) | 1U;
    write.propertyIdentifier = 85;
    write.priority = priority;
    write.value = value;
    return write;
}

TEST(DABTable, UsersHoldAnEntryUntilTheLastLetsGoWithItsWrites) {
    DABTable table;
    ASSERT_TRUE(table.Acquire(100));
    ASSERT_TRUE(table.Acquire(100));
    ASSERT_TRUE(table.RememberPendingWrite(Write(100, 8, 1.0)));
    // Two Acquire calls count as two users, so this first Release must leave both the entry and
    // its write in place.
    EXPECT_TRUE(table.Release(100));
    EXPECT_EQ(table.GetEntryCount(), 1u);
    EXPECT_TRUE(table.HasPendingWrites(100));
    EXPECT_TRUE(table.Release(100));
    EXPECT_EQ(table.GetEntryCount(), 0u);
    EXPECT_FALSE(table.HasPendingWrites(100));
    EXPECT_FALSE(table.Release(100));

    ZyrTest::StackLogCapture log;
    // 4194303 is 2^22 - 1, the largest number that fits in 22 bits, and it is already refused.
    EXPECT_FALSE(table.Acquire(4194303));
    EXPECT_FALSE(table.RememberPendingWrite(Write(5, 8, 1.0)));
    EXPECT_TRUE(log.Contains("DAB.Acquire: device instance=[4194303] out of range"));
    EXPECT_TRUE(log.Contains("device instance=[5] is not in the table - no I-Am would bind it"));
}

TEST(DABTable, ATableOf4096RefusesTheNextDeviceAndFindsEveryOneItHolds) {
    DABTable table;
    for (std::uint32_t instance = 0; instance < DABTable::kMaxEntries; ++instance) {
        // Multiples of 7 leave gaps between the instances, so instance 1 below is a new device and
        // not a second user of a held one.
        ASSERT_TRUE(table.Acquire(instance * 7));
    }
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(table.Acquire(1));
    EXPECT_TRUE(log.Contains("DAB.Acquire: table full (max=[4096]), rejecting deviceInstance=[1]"));
    // Removing an entry near the front shows whether lookups still reach the ones behind it, both
    // the next (14) and the last (28665).
    EXPECT_TRUE(table.Release(7));
    Bind(table, 4095 * 7, kRoute);
    EXPECT_TRUE(table.Lookup(4095 * 7, nullptr, nullptr, nullptr, nullptr, nullptr)) << "the index follows a removal";
    EXPECT_EQ(table.FindEntry(14)->deviceInstance, 14u);
    EXPECT_EQ(table.FindEntry(7), nullptr);
}

// An I-Am binds the entry waiting for it, even before any Who-Is, and
// restarts its attempts; an I-Am from a device without an entry binds
// nothing but teaches the route for broadcasts.
TEST(DABTable, AnIAmBindsTheEntryThatWaitsForIt) {
    DABTable table;
    ASSERT_TRUE(table.Acquire(10));
    table.RecordWhoIsSent(50);
    EXPECT_FALSE(table.Lookup(10, nullptr, nullptr, nullptr, nullptr, nullptr));
    // Device 11 has no entry, so the count must stay at 1.
    Bind(table, 11, kRoute);
    EXPECT_EQ(table.GetEntryCount(), 1u);
    Bind(table, 10, kRoute, FromHex("02 00 00 00 00 01"), 7);
    BACnetAddress address;
    const std::uint8_t* connection = nullptr;
    std::uint8_t length = 0;
    std::uint32_t port = 0;
    ASSERT_TRUE(table.Lookup(10, &address, nullptr, &connection, &length, &port));
    EXPECT_EQ(address.GetNetworkNumber(), 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(connection), length), kRoute);
    EXPECT_EQ(port, 2u);
    // The sweep recorded at 50 no longer counts once the device has answered.
    EXPECT_EQ(table.FindEntry(10)->attempts, 0u);
    EXPECT_EQ(table.FindEntry(10)->state, DABTable::kBound);
}

// Unbound devices 100, 105, 120, 121 and 140 with a gap of 10 are asked in
// the ranges 100..105, 120..121 and 140..140 on the broadcast route; bound
// ones directed, at their address. Without a route unbound ones are not
// asked, but still counted as asked.
TEST(DABTable, ASweepAsksUnboundDevicesInRangesAndBoundOnesDirectly) {
    DABTable table;
    // The instances are acquired out of order, yet the requests are expected in ascending order.
    for (const std::uint32_t instance : {140u, 100u, 121u, 105u, 120u, 7u}) {
        ASSERT_TRUE(table.Acquire(instance));
    }
    EXPECT_TRUE(table.BuildWhoIsList(1000).empty()) << "no route yet";
    EXPECT_TRUE(table.NeedsSweep());

    Bind(table, 7, kRoute, FromHex("0A 0B"), 9);
    // Asking again at the same time 1000 now gives requests: building a list does not mark entries
    // as asked, only RecordWhoIsSent does.
    const std::vector<DABTable::WhoIsRequest> requests = table.BuildWhoIsList(1000);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    for (const auto& request : requests) {
        ranges.emplace_back(request.low, request.high);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.connectionString), request.connectionStringLength),
                  kRoute);
        EXPECT_EQ(request.broadcast, request.low != 7);
        EXPECT_EQ(request.dnet, request.low == 7 ? 9 : 0xFFFF);
        EXPECT_EQ(request.dadrLength, request.low == 7 ? 2 : 0);
    }
    // From 100 to 105 is a step of 5 and stays in one range; 105 to 120 is 15 and 121 to 140 is
    // 19, both over the gap of 10, so new ranges start there.
    EXPECT_EQ(ranges,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{7, 7}, {100, 105}, {120, 121}, {140, 140}}));

    table.RecordWhoIsSent(1000);
    EXPECT_FALSE(table.NeedsSweep());
    // At 4599 the default interval of 3600 is one short; at 4600 the same four requests are due
    // again.
    EXPECT_TRUE(table.BuildWhoIsList(1000 + 3599).empty()) << "each entry is asked once an interval";
    EXPECT_EQ(table.BuildWhoIsList(1000 + 3600).size(), 4u);
}

// A bound device that answers no Who-Is turns unresponsive after three
// sweeps and is still shown; one heard over BACnet/SC with a connection
// string longer than 6 octets and no MAC is left out.
TEST(DABTable, DeviceAddressBindingShowsTheBoundEntries) {
    DABTable table;
    for (const std::uint32_t instance : {1u, 2u, 3u, 4u}) {
        ASSERT_TRUE(table.Acquire(instance));
    }
    Bind(table, 1, kRoute, FromHex("02 00 00 00 00 01"));
    Bind(table, 2, kRoute);
    // "peer01" is exactly 6 octets, so it can stand in as the address. Device 4 stays unbound and
    // must not be listed.
    Bind(table, 3, "peer01");
    table.SetWhoIsSchedule(60, 10, 3);
    for (std::uint64_t sweep = 1; sweep <= 3; ++sweep) {
        // Checked before each sweep is recorded, so the entry is still bound after two and changes
        // only with the third, at 180.
        EXPECT_EQ(table.FindEntry(1)->state, DABTable::kBound);
        table.RecordWhoIsSent(sweep * 60);
    }
    EXPECT_EQ(table.FindEntry(1)->state, DABTable::kUnresponsive);

    std::vector<std::string> shown;
    for (std::size_t i = 0; i < table.GetEntryCount(); ++i) {
        BACnetAddressBinding binding;
        if (table.GetBindingAt(i, binding)) {
            const BACnetAddress& address = binding.GetDeviceAddress();
            shown.push_back(std::to_string(binding.GetDeviceIdentifier().GetObjectInstance()) + " " +
                            ZyrTest::Hex(address.GetMacAddress(), address.GetMacAddressLength()));
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1 02 00 00 00 00 01", "3 70 65 65 72 30 31"}));
}

TEST(DABTable, AWriteToTheSamePropertyAndPriorityReplacesTheOneKept) {
    DABTable table;
    ASSERT_TRUE(table.Acquire(9));
    ASSERT_TRUE(table.Acquire(10));
    ASSERT_TRUE(table.RememberPendingWrite(Write(9, 8, 1.0)));
    ASSERT_TRUE(table.RememberPendingWrite(Write(10, 8, 5.0)));
    ASSERT_TRUE(table.RememberPendingWrite(Write(9, 8, 2.0)));
    ASSERT_TRUE(table.RememberPendingWrite(Write(9, 9, 3.0)));
    const std::vector<DABTable::PendingWrite> taken = table.TakePendingWrites(9);
    ASSERT_EQ(taken.size(), 2u);
    // The write of 2.0 replaced 1.0 and comes before the one at priority 9; the write for device
    // 10 is not taken.
    EXPECT_EQ(taken[0].value, 2.0);
    EXPECT_EQ(taken[1].value, 3.0);
    EXPECT_FALSE(table.HasPendingWrites(9));
    EXPECT_TRUE(table.HasPendingWrites(10));
    // The value 0.0 differs from the 5.0 kept, so removal matches on the device, property and
    // priority and not on the value.
    table.RemovePendingWrite(Write(10, 8, 0.0));
    EXPECT_FALSE(table.HasPendingWrites(10));

    // Priorities 0 to 254 give 255 distinct writes, and the one for device 9 is the 256th. The
    // limit is shared by the devices, so the next new write is refused.
    for (std::uint8_t priority = 0; priority < 255; ++priority) {
        ASSERT_TRUE(table.RememberPendingWrite(Write(10, priority, 0.0)));
    }
    ASSERT_TRUE(table.RememberPendingWrite(Write(9, 1, 0.0)));
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(table.RememberPendingWrite(Write(9, 2, 0.0)));
    EXPECT_TRUE(log.Contains("pending-write table full (max=[256])"));
}

}  // namespace
}  // namespace ZyrBACnetStack
