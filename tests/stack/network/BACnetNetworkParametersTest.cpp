#include "stack/datatypes/BACnetAddress.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetStackNetworkPortBase.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

std::string HexOf(const std::uint8_t* octets, std::uint8_t length) {
    return octets == nullptr ? "null" : Hex(octets, length);
}

// A record with every field set away from its default.
void FillEveryField(BACnetNetworkParameters& record) {
    const Octets peer = FromHex("C0 A8 01 02 BA C0");
    const Octets dadr = FromHex("01 02 03");
    const Octets sadr = FromHex("0A");
    ASSERT_TRUE(
        record.SetNetworkParameters(BACnetStackNetworkType::kSC, 5, peer.data(), 6, dadr.data(), 3, 9, sadr.data(), 1));
    record.SetBvlcFunction(11);
    record.SetNpduPriority(3);
    record.SetHopCount(7);
    record.SetMaxApduLengthAccepted(5);
    record.SetMaxSegmentsAccepted(2);
    record.SetInvokeId(42);
    record.SetSegmentedResponseAccepted(true);
    record.SetBroadcast(true);
    record.SetResponseToSentRequest(true);
    ASSERT_TRUE(record.SetOriginatingVirtualAddress(std::string("0011223344aa")));
    record.SetMessageId(0x1234);
    ASSERT_TRUE(record.SetMacAddress(peer.data(), 6));
    record.SetRouterPortId(3);
    record.SetNetworkPortInstance(2);
}

void ExpectCarriedFields(const BACnetNetworkParameters& copy) {
    EXPECT_EQ(HexOf(copy.GetConnectionString(), copy.GetConnectionStringLength()), "C0 A8 01 02 BA C0");
    EXPECT_EQ(copy.GetNetworkType(), BACnetStackNetworkType::kSC);
    EXPECT_EQ(copy.GetDestinationNetwork(), 5);
    EXPECT_EQ(HexOf(copy.GetDestinationAddress(), copy.GetDestinationAddressLength()), "01 02 03");
    EXPECT_EQ(copy.GetSourceNetwork(), 9);
    EXPECT_EQ(HexOf(copy.GetSourceAddress(), copy.GetSourceAddressLength()), "0A");
    EXPECT_EQ(copy.GetBvlcFunction(), 11);
    EXPECT_EQ(copy.GetInvokeId(), 42);
    EXPECT_EQ(HexOf(copy.GetMacAddress(), copy.GetMacAddressLength()), "C0 A8 01 02 BA C0");
    EXPECT_TRUE(copy.HasRouterPortId());
    EXPECT_EQ(copy.GetRouterPortId(), 3);
    EXPECT_EQ(copy.GetNetworkPortInstance(), 2u);
    EXPECT_TRUE(copy.HasHopCount());
    EXPECT_EQ(copy.GetHopCount(), 7);
    EXPECT_EQ(HexOf(copy.GetOriginatingVirtualAddress(), 6), "00 11 22 33 44 AA");
    EXPECT_EQ(copy.GetMessageId(), 0x1234);
}

// What belongs to one message and is never carried by a copy.
void ExpectPerMessageDefaults(const BACnetNetworkParameters& copy) {
    EXPECT_EQ(copy.GetNpduPriority(), 0);
    EXPECT_EQ(copy.GetMaxApduLengthAccepted(), 255);
    EXPECT_EQ(copy.GetMaxSegmentsAccepted(), 255);
    EXPECT_FALSE(copy.GetSegmentedResponseAccepted());
    EXPECT_FALSE(copy.IsBroadcast());
    EXPECT_FALSE(copy.IsResponseToSentRequest());
    EXPECT_FALSE(copy.IsClientRequest());
}

TEST(BACnetNetworkParameters, Defaults) {
    BACnetNetworkParameters record;
    EXPECT_EQ(record.GetHopCount(), 255);
    EXPECT_FALSE(record.HasHopCount());
    EXPECT_EQ(record.GetNetworkPortInstance(), BACNET_NETWORK_PORT_DEFAULT);
    EXPECT_FALSE(record.HasNetworkPortInstance());
    EXPECT_EQ(record.GetConnectionString(), nullptr);
    EXPECT_EQ(record.GetDestinationAddress(), nullptr);
    EXPECT_EQ(record.GetSourceAddress(), nullptr);
    EXPECT_EQ(record.GetMacAddress(), nullptr);
    EXPECT_FALSE(record.HasOriginatingVirtualAddress());
    ExpectPerMessageDefaults(record);

    FillEveryField(record);
    record.Reset();
    EXPECT_EQ(record.GetConnectionString(), nullptr);
    EXPECT_EQ(record.GetDestinationNetwork(), 0);
    EXPECT_FALSE(record.HasRouterPortId());
    EXPECT_FALSE(record.HasNetworkPortInstance());
    ExpectPerMessageDefaults(record);
}

TEST(BACnetNetworkParameters, CopyConstructionCarriesThePeerNotTheMessage) {
    BACnetNetworkParameters source;
    FillEveryField(source);
    const BACnetNetworkParameters copy(source);
    ExpectCarriedFields(copy);
    ExpectPerMessageDefaults(copy);
}

TEST(BACnetNetworkParameters, AssignmentGivesTheSameAsCopyConstruction) {
    BACnetNetworkParameters source;
    FillEveryField(source);

    // A target that held another message keeps nothing of it.
    BACnetNetworkParameters target;
    FillEveryField(target);
    const Octets other = FromHex("07");
    target.SetClientNetworkParameters(other.data(), 1, BACnetStackNetworkType::kMSTP, true, 3, other.data(), 1);
    target = source;
    ExpectCarriedFields(target);
    ExpectPerMessageDefaults(target);

    // Without a connection string the addressing is not carried: the
    // target ends with the defaults there, as a copy-constructed record.
    BACnetNetworkParameters peerless;
    peerless.SetDestinationNetwork(5);
    peerless.SetSourceNetwork(9);
    peerless.SetMessageId(77);
    peerless.SetNetworkPortInstance(2);
    const Octets mac = FromHex("0A");
    peerless.SetMacAddress(mac.data(), 1);
    target = peerless;
    const BACnetNetworkParameters constructed(peerless);
    for (const BACnetNetworkParameters* record : {&std::as_const(target), &constructed}) {
        EXPECT_EQ(record->GetConnectionString(), nullptr);
        EXPECT_EQ(record->GetDestinationNetwork(), 0);
        EXPECT_EQ(record->GetSourceNetwork(), 0);
        EXPECT_EQ(record->GetDestinationAddress(), nullptr);
        EXPECT_EQ(record->GetSourceAddress(), nullptr);
        EXPECT_EQ(record->GetNetworkType(), BACnetStackNetworkType::kIPv4);
        EXPECT_EQ(record->GetMessageId(), 77);
        EXPECT_EQ(record->GetNetworkPortInstance(), 2u);
        EXPECT_EQ(HexOf(record->GetMacAddress(), record->GetMacAddressLength()), "0A");
        ExpectPerMessageDefaults(*record);
    }
}

TEST(BACnetNetworkParameters, CheckedSetters) {
    BACnetNetworkParameters record;
    const Octets octets = FromHex("01 02 03 04 05 06 07 08");
    StackLogCapture log;

    ASSERT_TRUE(record.SetConnectionString(octets.data(), 2));
    EXPECT_FALSE(record.SetConnectionString(nullptr, 2));
    EXPECT_FALSE(record.SetConnectionString(octets.data(), 0));
    EXPECT_EQ(HexOf(record.GetConnectionString(), record.GetConnectionStringLength()), "01 02");

    ASSERT_TRUE(record.SetDestinationAddress(octets.data(), 7));
    EXPECT_TRUE(record.SetDestinationAddress(octets.data(), 0));
    EXPECT_EQ(record.GetDestinationAddress(), nullptr);
    EXPECT_FALSE(record.SetDestinationAddress(octets.data(), 8));
    ASSERT_TRUE(record.SetSourceAddress(octets.data(), 6));
    EXPECT_FALSE(record.SetSourceAddress(octets.data(), 7));
    EXPECT_EQ(record.GetSourceAddressLength(), 6);

    EXPECT_FALSE(record.SetMacAddress(octets.data(), 8));
    EXPECT_EQ(record.GetMacAddressLength(), 0);
    ASSERT_TRUE(record.SetMacAddress(octets.data(), 7));

    ASSERT_TRUE(record.SetNpduPriority(2));
    EXPECT_FALSE(record.SetNpduPriority(4));
    EXPECT_EQ(record.GetNpduPriority(), 2);

    EXPECT_FALSE(record.SetOriginatingVirtualAddress(octets.data(), 5));
    EXPECT_FALSE(record.SetOriginatingVirtualAddress(std::string("00112233445G")));
    EXPECT_FALSE(record.SetOriginatingVirtualAddress(std::string("0011223344")));
    EXPECT_FALSE(record.HasOriginatingVirtualAddress());
    ASSERT_TRUE(record.SetOriginatingVirtualAddress(std::string("AABBCCddeeff")));
    EXPECT_EQ(HexOf(record.GetOriginatingVirtualAddress(), 6), "AA BB CC DD EE FF");

    const std::string& text = log.Text();
    EXPECT_TRUE(ZyrTest::Contains(text, "DADR length=[8] exceeds BACNET_NPDU_MAX_DLEN=[7]"));
    EXPECT_TRUE(ZyrTest::Contains(text, "SADR length=[7] exceeds BACNET_NPDU_MAX_SLEN=[6]"));
    EXPECT_TRUE(ZyrTest::Contains(text, "invalid npdu priority"));
    EXPECT_TRUE(ZyrTest::Contains(text, "Invalid originatingAddress, must be an octetstring of 6 bytes"));
    EXPECT_TRUE(ZyrTest::Contains(text, "Invalid originatingVirtualAddress string.  Contains a non-hex character"));
    EXPECT_TRUE(ZyrTest::Contains(text,
                                  "Invalid originatingVirtualAddress string.  Must be a string consisting of "
                                  "6 hex values: example: 001122334455"));
}

TEST(BACnetNetworkParameters, SetNetworkParametersStopsAtTheFirstRefusal) {
    BACnetNetworkParameters record;
    const Octets octets = FromHex("01 02 03 04 05 06 07 08");
    EXPECT_FALSE(record.SetNetworkParameters(2, 5, nullptr, 0, octets.data(), 1, 9, octets.data(), 1));
    EXPECT_EQ(record.GetDestinationNetwork(), 0);
    StackLogCapture log;
    EXPECT_FALSE(record.SetNetworkParameters(2, 5, octets.data(), 1, octets.data(), 1, 9, octets.data(), 7));
    EXPECT_EQ(record.GetDestinationNetwork(), 5);
    EXPECT_EQ(record.GetSourceNetwork(), 9);
    EXPECT_EQ(record.GetSourceAddressLength(), 0);
    EXPECT_TRUE(log.Contains("SADR length=[7] exceeds BACNET_NPDU_MAX_SLEN=[6]"));
}

TEST(BACnetNetworkParameters, ClientRequestFromRawParts) {
    const Octets peer = FromHex("C0 A8 01 02 BA C0");
    const Octets dadr = FromHex("05");
    struct Case {
        std::uint8_t networkType;
        bool broadcast;
        std::uint8_t bvlcFunction;
    } cases[] = {{0, false, 10}, {0, true, 11}, {2, true, 0}};
    for (const auto& c : cases) {
        BACnetNetworkParameters record;
        ASSERT_TRUE(record.SetClientNetworkParameters(peer.data(), 6, c.networkType, c.broadcast, 4, dadr.data(), 1));
        EXPECT_TRUE(record.IsClientRequest());
        EXPECT_EQ(record.GetBvlcFunction(), c.bvlcFunction);
        EXPECT_EQ(record.GetDestinationNetwork(), 4);
        EXPECT_EQ(HexOf(record.GetDestinationAddress(), 1), "05");
    }
    BACnetNetworkParameters record;
    StackLogCapture log;
    EXPECT_FALSE(record.SetClientNetworkParameters(nullptr, 0, 0, false, 4, dadr.data(), 1));
    EXPECT_FALSE(record.SetClientNetworkParameters(peer.data(), 6, 1, false, 4, dadr.data(), 8));
    EXPECT_EQ(record.GetDestinationNetwork(), 4);
    EXPECT_EQ(record.GetNetworkType(), 1);
    EXPECT_FALSE(record.IsClientRequest());
    EXPECT_TRUE(log.Contains("failed to set the connection string"));
    EXPECT_TRUE(log.Contains("failed to set the destination address"));
}

// A device with Network Ports on network 10, given as (instance, type, quality).
struct Port {
    std::uint32_t instance;
    std::uint8_t networkType;
    std::uint16_t networkNumber;
    std::uint8_t quality;
};

TEST(BACnetNetworkParameters, ClientRequestToAnAddressPicksTheDataLink) {
    constexpr std::uint8_t kSc = BACnetNetworkType::kSecureConnect;
    constexpr std::uint8_t kIp = BACnetNetworkType::kIpv4;
    constexpr std::uint8_t kMstp = BACnetNetworkType::kMstp;
    const Octets vmac = FromHex("01 02 03 04 05 06");
    const Octets allOnes = FromHex("FF FF FF FF FF FF");
    const Octets ipBroadcast = FromHex("FF FF FF FF BA C0");
    struct Case {
        const char* what;
        std::vector<Port> ports;
        const Octets* mac;
        std::uint8_t networkType;
        bool broadcast;  // read from the BVLC function for BACnet/IP
    } cases[] = {
        {"no device ports", {}, &vmac, BACnetStackNetworkType::kIPv4, false},
        {"one SC port", {{2, kSc, 10, 3}}, &vmac, BACnetStackNetworkType::kSC, false},
        {"SC broadcast", {{2, kSc, 10, 3}}, &allOnes, BACnetStackNetworkType::kSC, true},
        {"IP broadcast", {}, &ipBroadcast, BACnetStackNetworkType::kIPv4, true},
        {"SC port on another network", {{2, kSc, 11, 3}}, &vmac, BACnetStackNetworkType::kIPv4, false},
        {"SC and IP of equal quality", {{2, kSc, 10, 1}, {3, kIp, 10, 1}}, &vmac, BACnetStackNetworkType::kIPv4, false},
        {"IP first, SC of higher quality",
         {{2, kIp, 10, 1}, {3, kSc, 10, 3}},
         &vmac,
         BACnetStackNetworkType::kSC,
         false},
        {"SC then a better SC after a tie",
         {{2, kSc, 10, 1}, {3, kIp, 10, 1}, {4, kSc, 10, 2}},
         &vmac,
         BACnetStackNetworkType::kSC,
         false},
        {"SC of higher quality than IP", {{2, kSc, 10, 3}, {3, kIp, 10, 1}}, &vmac, BACnetStackNetworkType::kSC, false},
        {"MS/TP ports do not count", {{2, kSc, 10, 1}, {3, kMstp, 10, 3}}, &vmac, BACnetStackNetworkType::kSC, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetDatabase database{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
        ASSERT_TRUE(database.AddDevice(1));
        for (const Port& port : c.ports) {
            ASSERT_TRUE(database.AddNetworkPortObject(1, port.instance, port.networkType,
                                                      BACnetProtocolLevel::kBacnetApplication, port.networkNumber,
                                                      port.quality, 4194303));
        }
        const BACnetAddress address(10, c.mac->data(), 6);
        BACnetNetworkParameters record;
        ASSERT_TRUE(record.SetClientNetworkParameters(address, database.GetMainDevice()));
        EXPECT_EQ(record.GetNetworkType(), c.networkType);
        EXPECT_EQ(record.GetDestinationNetwork(), 10);
        EXPECT_EQ(HexOf(record.GetConnectionString(), record.GetConnectionStringLength()), Hex(*c.mac));
        EXPECT_TRUE(record.IsClientRequest());
        if (c.networkType == BACnetStackNetworkType::kIPv4) {
            EXPECT_EQ(record.GetBvlcFunction(), c.broadcast ? 11 : 10);
        } else {
            EXPECT_EQ(record.GetBvlcFunction(), 0);
        }
    }
}

TEST(BACnetNetworkParameters, ClientRequestToAnAddressByMacLength) {
    const Octets mstp = FromHex("0A");
    const BACnetAddress station(3, mstp.data(), 1);
    BACnetNetworkParameters record;
    ASSERT_TRUE(record.SetClientNetworkParameters(station));
    EXPECT_EQ(record.GetNetworkType(), BACnetStackNetworkType::kMSTP);
    EXPECT_EQ(record.GetDestinationNetwork(), 3);

    StackLogCapture log;
    const BACnetAddress empty(3, nullptr, 0);
    const BACnetAddress twoOctets(3, FromHex("01 02").data(), 2);
    BACnetNetworkParameters refused;
    EXPECT_FALSE(refused.SetClientNetworkParameters(empty));
    EXPECT_FALSE(refused.SetClientNetworkParameters(twoOctets));
    EXPECT_FALSE(refused.IsClientRequest());
    EXPECT_TRUE(log.Contains("PANIC: unsupported networkType and address"));
}

TEST(BACnetAddress, EncodesComparesAndCopies) {
    const Octets mac = FromHex("0A");
    const BACnetAddress a(5, mac.data(), 1);
    std::uint8_t out[8] = {};
    BACnetStackErrorContainer error;
    ASSERT_EQ(a.Encode(out, sizeof out, &error), 4);
    EXPECT_EQ(Hex(out, 4), "21 05 61 0A");
    BACnetAddress decoded;
    ASSERT_EQ(decoded.Decode(out, 4, &error), 4);
    EXPECT_TRUE(decoded.IsEqual(&a));
    EXPECT_FALSE(BACnetAddress(6, mac.data(), 1).IsEqual(&a));
    EXPECT_FALSE(BACnetAddress(5, FromHex("0A 00").data(), 2).IsEqual(&a));

    const BACnetAddress empty(0, nullptr, 0);
    ASSERT_EQ(empty.Encode(out, sizeof out, &error), 3);
    EXPECT_EQ(Hex(out, 3), "21 00 60");
    const BACnetAddress copy(empty);
    EXPECT_EQ(copy.GetMacAddress(), nullptr);
    EXPECT_TRUE(copy.IsValid());

    StackLogCapture log;
    BACnetStackErrorContainer refusal;
    EXPECT_EQ(decoded.Decode(out, 0, &refusal), 0);
    EXPECT_EQ(refusal.GetKind(), BACnetStackErrorContainer::kReject);
}

}  // namespace
}  // namespace ZyrBACnetStack
