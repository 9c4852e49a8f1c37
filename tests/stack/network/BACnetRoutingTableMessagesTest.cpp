/*
 * Checks the octets of routing table entries and of the Initialize-Routing-Table message and its
 * acknowledgement, which carry a list of such entries. An entry is a two-octet network number, a
 * port ID, an information length and that many octets; the message puts a one-octet count in
 * front. Decoding and encoding return the octets used, or 0 on refusal, and the log text tells
 * which check refused. A message is taken whole or not at all, so a failed decode must leave the
 * earlier entries in place.
 */
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/network/BACnetInitializeRoutingTable.h"
#include "stack/network/BACnetRoutingTableEntry.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

// Hands over exactly the octets given, so the length a decoder sees is the real end of the data.
std::uint16_t Decode(ICodable& value, const Octets& octets, BACnetStackErrorContainer& error) {
    return value.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error);
}

TEST(BACnetRoutingTableEntry, DecodesAndRefuses) {
    BACnetRoutingTableEntry entry;
    BACnetStackErrorContainer error;
    // With an information length of 0 the entry is its four fixed octets and nothing more.
    ASSERT_EQ(Decode(entry, FromHex("00 05 02 00"), error), 4);
    EXPECT_TRUE(entry.IsValid());
    EXPECT_EQ(entry.GetConnectedDnet(), 5);
    EXPECT_EQ(entry.GetPortId(), 2);
    EXPECT_EQ(entry.GetPortInfoLength(), 0);

    // The cases are a length that promises three octets where two follow, the two reserved network
    // numbers 0 (local network) and 65535 (global broadcast), and three octets where the fixed
    // part needs four.
    struct Case {
        const char* octets;
        const char* log;
    } cases[] = {
        {"00 05 02 03 AA BB", "PortInfoLength=[3] exceeds the [2] octets remaining in the message"},
        {"00 00 01 00", "Invalid connectedDnet in decoded routing table entry.  ConnectedDnet cannot be 0"},
        {"FF FF 01 00", "Invalid connectedDnet in decoded routing table entry.  ConnectedDnet cannot be 0"},
        {"00 05 02", "not enough bytes in message to decode the BACnetRoutingTableEntry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.octets);
        // A new entry for each case, so that IsValid below speaks of this decode and not of an
        // earlier one.
        BACnetRoutingTableEntry refused;
        BACnetStackErrorContainer refusal;
        StackLogCapture log;
        EXPECT_EQ(Decode(refused, FromHex(c.octets), refusal), 0);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_EQ(refusal.GetKind(), BACnetStackErrorContainer::kAbort);
        EXPECT_TRUE(refusal.IsSet());
        EXPECT_FALSE(refused.IsValid());
    }
}

TEST(BACnetRoutingTableEntry, ConstructorRefusalsAndCopies) {
    StackLogCapture log;
    // A constructor cannot return a failure, so it logs one and leaves the entry invalid. The
    // numbers passed in can still be read, and callers have to ask IsValid before they use the
    // entry.
    const BACnetRoutingTableEntry local(0, 1, 0, nullptr);
    EXPECT_FALSE(local.IsValid());
    EXPECT_EQ(local.GetConnectedDnet(), 0);
    // The length says two octets but there is no data to take them from. With length 0, null is
    // accepted, as the entries of the later tests show.
    const BACnetRoutingTableEntry noInfo(3, 1, 2, nullptr);
    EXPECT_FALSE(noInfo.IsValid());
    EXPECT_EQ(noInfo.GetConnectedDnet(), 3);
    EXPECT_EQ(noInfo.GetPortId(), 1);
    EXPECT_TRUE(log.Contains("Invalid connectedDnet.  ConnectedDnet cannot be 0 (local network) or 65535"));
    EXPECT_TRUE(log.Contains("PortInfo is null, but a portInfoLength greater than zero was specified"));

    const Octets info = FromHex("0A FF");
    const BACnetRoutingTableEntry entry(9, 4, 2, info.data());
    ASSERT_TRUE(entry.IsValid());
    const std::unique_ptr<BACnetObjectBase> clone(entry.Clone());
    EXPECT_TRUE(clone->IsValid());
    EXPECT_TRUE(clone->IsEqual(&entry));
    // Only the last information octet differs, FE against FF, so a comparison of numbers and
    // lengths alone would wrongly find the entries equal. The octets come from a temporary that is
    // gone after this line, so the comparison relies on the entry not pointing into it.
    const BACnetRoutingTableEntry otherInfo(9, 4, 2, FromHex("0A FE").data());
    EXPECT_FALSE(otherInfo.IsEqual(&entry));

    RenderableElementList elements;
    ASSERT_TRUE(entry.GetElements(elements));
    const IRenderable* portInfo = elements.GetElements()[0].value;
    EXPECT_EQ(portInfo->GetName(), "PortInfo");
    // The information is shown as lower-case hex without spaces, unlike the text that Hex makes.
    EXPECT_EQ(portInfo->GetValueText(), "0aff");
    RenderableAttributes attributes;
    portInfo->GetAttributes(attributes);
    EXPECT_EQ(attributes["length"], "2");
}

TEST(BACnetRoutingTableEntry, EncodeNeedsRoomForThePortInfo) {
    const Octets info = FromHex("01 02 03");
    const BACnetRoutingTableEntry entry(5, 1, 3, info.data());
    std::array<std::uint8_t, 8> out{};
    BACnetStackErrorContainer error;
    StackLogCapture log;
    // Four fixed octets and three of information need 7. With room for 6 nothing counts as
    // written, although the fixed part alone would fit.
    EXPECT_EQ(entry.Encode(out.data(), 6, &error), 0);
    EXPECT_TRUE(log.Contains("not enough space to encode RoutingTableEntry: need [7] octets, have [6]"));
    EXPECT_EQ(entry.Encode(out.data(), 7, &error), 7);
    EXPECT_EQ(Hex(out.data(), 7), "00 05 01 03 01 02 03");
}

TEST(BACnetInitializeRoutingTable, DecodeKeepsTheOldContentsOnFailure) {
    BACnetInitializeRoutingTable table;
    BACnetStackErrorContainer error;
    // A count of 0 is a complete message of one octet, not a truncated one.
    ASSERT_EQ(Decode(table, FromHex("00"), error), 1);
    EXPECT_EQ(table.GetNumberOfPorts(), 0);
    std::array<std::uint8_t, 16> out{};
    EXPECT_EQ(table.Encode(out.data(), 16, &error), 1);
    EXPECT_EQ(out[0], 0x00);

    // Fills the table with network 7: one octet of count, four fixed and one of information make
    // 6. The refused messages below both carry network 5, so finding 7 afterwards proves that the
    // old entry stayed.
    ASSERT_EQ(Decode(table, FromHex("01 00 07 03 01 AB"), error), 6);
    // The first message declares two entries and ends after one whole entry. The second ends
    // inside its entry, with one of two information octets.
    struct Case {
        const char* octets;
        const char* log;
    } cases[] = {
        {"02 00 05 01 00", "Message declares [2] ports but ran out of octets after [1]"},
        {"01 00 05 01 02 AA", "Error decoding a routing table entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.octets);
        BACnetStackErrorContainer refusal;
        StackLogCapture log;
        EXPECT_EQ(Decode(table, FromHex(c.octets), refusal), 0);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_EQ(refusal.GetKind(), BACnetStackErrorContainer::kAbort);
        // ASSERT, because the next line reads entry 0 and must not run on an empty table.
        ASSERT_EQ(table.GetNumberOfPorts(), 1);
        EXPECT_EQ(table.GetEntries()[0].GetConnectedDnet(), 7);
    }
}

TEST(BACnetInitializeRoutingTable, AckEncodesTheSameBody) {
    const Octets info = FromHex("AB");
    std::vector<BACnetRoutingTableEntry> entries{BACnetRoutingTableEntry(5, 1, 0, nullptr),
                                                 BACnetRoutingTableEntry(6, 2, 1, info.data())};
    BACnetInitializeRoutingTable table;
    BACnetInitializeRoutingTableAck ack;
    ASSERT_TRUE(table.AddPorts(entries));
    ASSERT_TRUE(ack.AddPorts(entries));
    std::array<std::uint8_t, 16> a{};
    std::array<std::uint8_t, 16> b{};
    BACnetStackErrorContainer error;
    const std::uint16_t length = table.Encode(a.data(), 16, &error);
    // One octet of count, four for the first entry and five for the second, which has one octet of
    // information.
    ASSERT_EQ(length, 10);
    EXPECT_EQ(ack.Encode(b.data(), 16, &error), length);
    EXPECT_EQ(Hex(a.data(), length), Hex(b.data(), length));
    EXPECT_EQ(Hex(a.data(), length), "02 00 05 01 00 00 06 02 01 AB");
    EXPECT_EQ(table.GetMessageType(), 0x06);
    EXPECT_EQ(ack.GetMessageType(), 0x07);
    // The copy is held through the base class, so the type and name show that Clone made an
    // acknowledgement and not the request with the same body.
    const std::unique_ptr<BACnetNetworkLayerProtocolMessage> copy(ack.Clone());
    EXPECT_EQ(copy->GetMessageType(), 0x07);
    EXPECT_EQ(copy->GetName(), "InitializeRoutingTableAck");

    // The room runs out before the second entry, and before the first.
    StackLogCapture log;
    // Five octets hold the count and the first entry, so nothing is left for entry 1. One octet
    // holds the count alone, so entry 0 already fails.
    EXPECT_EQ(table.Encode(a.data(), 5, &error), 0);
    EXPECT_EQ(table.Encode(a.data(), 1, &error), 0);
    EXPECT_TRUE(log.Contains("Ran out of buffer space encoding routing table entry [1] of [2]"));
    EXPECT_TRUE(log.Contains("Ran out of buffer space encoding routing table entry [0] of [2]"));
    // A second capture, so that the text found comes from this call. Of 7 octets 2 are left for
    // the second entry, which needs 5, so here the entry's own encoding fails and not the check
    // before it.
    StackLogCapture entryLog;
    EXPECT_EQ(table.Encode(a.data(), 7, &error), 0);
    EXPECT_TRUE(entryLog.Contains("Error encoding routing table entry"));
}

// The full message is 1 + 6 + 4 = 11 octets, and lengths 1 to 10 must fail. Length 7 is the subtle
// one: it ends cleanly after the first entry, and only the count of 2 shows that another is
// missing.
TEST(BACnetInitializeRoutingTable, EveryCutShortFormIsRefused) {
    const Octets full = FromHex("02 00 05 01 02 AA BB 00 06 02 00");
    for (std::size_t length = 1; length <= full.size(); ++length) {
        SCOPED_TRACE(length);
        // A heap block of exactly the octets given, so that a read past them is caught.
        const std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[length]);
        std::copy(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length), block.get());
        BACnetInitializeRoutingTable table;
        BACnetStackErrorContainer error;
        StackLogCapture log;
        const std::uint16_t decoded = table.Decode(block.get(), static_cast<std::uint16_t>(length), &error);
        EXPECT_EQ(decoded, length == full.size() ? full.size() : 0u);
        EXPECT_EQ(error.IsSet(), length != full.size());
    }
}

// The count is one octet on the wire, so 256 ports would be sent as 0. The limit is therefore kept
// when ports are added, not when they are encoded.
TEST(BACnetInitializeRoutingTable, AtMost255Ports) {
    const BACnetRoutingTableEntry entry(5, 1, 0, nullptr);
    BACnetInitializeRoutingTable table;
    ASSERT_TRUE(table.AddPorts(std::vector<BACnetRoutingTableEntry>(255, entry)));
    StackLogCapture log;
    EXPECT_FALSE(table.AddPort(entry));
    // This list is too long by itself, whatever the table holds, and the log names its 256 ports.
    // Neither refusal may change the table.
    EXPECT_FALSE(table.AddPorts(std::vector<BACnetRoutingTableEntry>(256, entry)));
    EXPECT_TRUE(log.Contains("AddPort refused: already at the maximum of 255 ports"));
    EXPECT_TRUE(log.Contains("AddPorts refused: [256] ports exceeds the maximum of 255"));
    EXPECT_EQ(table.GetNumberOfPorts(), 255);
}

}  // namespace
}  // namespace ZyrBACnetStack
