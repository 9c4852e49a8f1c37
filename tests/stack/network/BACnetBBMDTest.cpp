#include "stack/network/BACnetBBMD.h"
#include "stack/network/BACnetIPPacket.h"
#include "tests/stack/network/BipTestBed.h"
#include "tests/stack/support/CountAllocations.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack::BipTest {
namespace {

using ZyrTest::CaptureStackLog;
using ZyrTest::Contains;
using Frames = std::vector<Sent>;

const std::string kWhoIs = "01 00 10 08";
const std::string kForeignA = "AC 10 00 01 BA C0";  // 172.16.0.1
const std::string kForeignB = "AC 10 00 02 BA C0";  // 172.16.0.2
const std::string kStranger = "0A 00 02 01 BA C0";  // 10.0.2.1, in no table
// Where broadcasts for the table's entries go: this BBMD's own subnet
// (kOwnSubnet, its local broadcast however its own entry reads), peer A
// itself (two-hop) and peer B's subnet (one-hop).
const std::string kPeerBSubnet = "0A 00 01 FF BA C0";

// The destinations `frame` was sent to, in order, "!" marking a broadcast.
std::vector<std::string> DestinationsOf(const Frames& sent, const std::string& frame) {
    std::vector<std::string> to;
    for (const Sent& one : sent) {
        if (one.frame == frame) {
            to.push_back((one.broadcast ? "!" : "") + one.to);
        }
    }
    return to;
}

// How many I-Ams the device sent as a local broadcast.
std::size_t LocalIAms(const Frames& sent) {
    std::size_t count = 0;
    for (const Sent& one : sent) {
        count += one.frame.substr(0, 5) == "81 0B" && one.frame.find("10 00 C4 02 00 00 01") != std::string::npos;
    }
    return count;
}

class BBMDTest : public BipTestBed {
protected:
    BACnetBBMD& Bbmd() { return *link_->GetBBMD(); }

    // This BBMD (one-hop, or two-hop with `twoHop`) with peers A (two-hop)
    // and B (one-hop), and the foreign devices of `foreign`.
    void EnableWithPeers(bool twoHop, const std::vector<std::string>& foreign) {
        EnableBbmd({{kOwnAddress, twoHop ? "FF FF FF FF" : "FF FF FF 00"},
                    {kRemoteA, "FF FF FF FF"},
                    {kRemoteB, "FF FF FF 00"}},
                   0);
        for (const std::string& device : foreign) {
            ASSERT_TRUE(Receive("81 05 00 06 00 3C", device));
            ASSERT_EQ(BipHost::Take(), (Frames{{Result("00 00"), device, false, kPort}}));
        }
    }
};

TEST_F(BBMDTest, ForeignDeviceTableHoldsAHundredAndTwentyEight) {
    EnableBbmd({{kOwnAddress, "FF FF FF FF"}}, 0);
    for (std::uint8_t i = 0; i < 128; ++i) {
        const std::string device = "0A 09 00 " + Hex(&i, 1) + " BA C0";
        ASSERT_TRUE(Receive("81 05 00 06 00 3C", device));
    }
    EXPECT_EQ(BipHost::Take().size(), 128U);
    const std::string log = CaptureStackLog([&] { EXPECT_TRUE(Receive("81 05 00 06 00 3C", kForeignA)); });
    EXPECT_TRUE(Contains(log,
                         "foreign device table is full (STACK_OPTION_MAX_FOREIGN_DEVICE_TABLE_ENTRIES=128); "
                         "refusing new entry"));
    EXPECT_EQ(BipHost::Take(), (Frames{{Result("00 30"), kForeignA, false, kPort}}));
    // A device in the table renews its registration all the same.
    BipHost::now = 1010;
    EXPECT_TRUE(Receive("81 05 00 06 00 78", "0A 09 00 07 BA C0"));
    EXPECT_EQ(BipHost::Take(), (Frames{{Result("00 00"), "0A 09 00 07 BA C0", false, kPort}}));
    EXPECT_EQ(Bbmd().GetForeignDeviceTable().size(), 128U);
    EXPECT_EQ(Bbmd().GetForeignDeviceTable()[7].GetTimeToLive(), 120);
    EXPECT_EQ(Bbmd().GetForeignDeviceTable()[7].GetRegistrationTime(), 1010U);
}

TEST_F(BBMDTest, AForeignDeviceLivesForItsTimeToLivePlusThirtySeconds) {
    EnableWithPeers(false, {kForeignA});
    BipHost::now = 1089;
    link_->Loop();
    ASSERT_EQ(Bbmd().GetForeignDeviceTable().size(), 1U);
    EXPECT_EQ(Bbmd().GetForeignDeviceTable()[0].GetRemainingTime(), 1);
    BipHost::now = 1090;
    link_->Loop();
    EXPECT_TRUE(Bbmd().GetForeignDeviceTable().empty());
}

TEST_F(BBMDTest, TablesAreReadAndForeignDevicesDeleted) {
    EnableWithPeers(false, {kForeignA, kForeignB});
    EXPECT_TRUE(Receive("81 02 00 04", kPeerA));
    EXPECT_EQ(
        BipHost::Take(),
        (Frames{{Frame("03", kOwnAddress + " FF FF FF 00 " + kRemoteA + " FF FF FF FF " + kRemoteB + " FF FF FF 00"),
                 kPeerA, false, kPort}}));
    EXPECT_TRUE(Receive("81 06 00 04", kPeerA));
    EXPECT_EQ(BipHost::Take(),
              (Frames{{Frame("07", kForeignA + " 00 3C 00 5A " + kForeignB + " 00 3C 00 5A"), kPeerA, false, kPort}}));
    EXPECT_TRUE(Receive(Frame("08", kForeignA), kPeerA));
    EXPECT_EQ(BipHost::Take(), (Frames{{Result("00 00"), kPeerA, false, kPort}}));
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_TRUE(Receive(Frame("08", kForeignA), kPeerA)); }),
                         "Issue removing foreign device from table"));
    EXPECT_EQ(BipHost::Take(), (Frames{{Result("00 50"), kPeerA, false, kPort}}));
    EXPECT_EQ(Bbmd().GetForeignDeviceTable().size(), 1U);

    // An empty table is an acknowledgement without entries.
    EnableBbmd({}, 0);
    EXPECT_TRUE(Receive("81 02 00 04", kPeerA));
    EXPECT_EQ(BipHost::Take(), (Frames{{"81 03 00 04", kPeerA, false, kPort}}));
}

TEST_F(BBMDTest, ATableTooLongForOneAnswerIsAnsweredWithTheNak) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (unsigned i = 0; i < 153; ++i) {
        const auto high = static_cast<std::uint8_t>(i >> 8);
        const auto low = static_cast<std::uint8_t>(i & 0xFF);
        entries.emplace_back("0A 08 " + Hex(&high, 1) + " " + Hex(&low, 1) + " BA C0", "FF FF FF FF");
    }
    EnableBbmd(entries, 0);
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_TRUE(Receive("81 02 00 04", kPeerA)); }),
                         "does not fit one frame (at most [152])"));
    EXPECT_EQ(BipHost::Take(), (Frames{{Result("00 20"), kPeerA, false, kPort}}));
    entries.pop_back();
    EnableBbmd(entries, 0);
    EXPECT_TRUE(Receive("81 02 00 04", kPeerA));
    const Frames sent = BipHost::Take();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].frame.substr(0, 11), "81 03 05 F4") << "152 entries in 1524 octets";
}

TEST_F(BBMDTest, TheBroadcastDistributionTableIsBoundedAndReplacedWhole) {
    EnableBbmd({{kOwnAddress, "FF FF FF FF"}}, 0);
    const Octets own = FromHex(kOwnAddress);
    const Octets allOnes = FromHex("FF FF FF FF");
    EXPECT_TRUE(Bbmd().AddBroadcastDistributionTableEntry(BACnetBVLLBDTEntry(own.data(), 6, allOnes.data(), 4)));
    EXPECT_EQ(Bbmd().GetBroadcastDistributionTable().size(), 1U) << "an equal entry is overwritten in place";
    std::vector<BACnetBVLLBDTEntry> full;
    for (unsigned i = 0; i < 513; ++i) {
        const std::uint8_t address[] = {10,   7,   static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i),
                                        0xBA, 0xC0};
        full.emplace_back(address, 6, allOnes.data(), 4);
    }
    for (std::size_t i = 0; i < 511; ++i) {
        ASSERT_TRUE(Bbmd().AddBroadcastDistributionTableEntry(full[i]));
    }
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(Bbmd().AddBroadcastDistributionTableEntry(full[511])); }),
                         "broadcast distribution table is full (STACK_OPTION_MAX_BROADCAST_DISTRIBUTION_TABLE_ENTRIES="
                         "512); refusing new entry"));

    // A replacement that does not fit leaves the table in force.
    const std::vector<BACnetBVLLBDTEntry> before = Bbmd().GetBroadcastDistributionTable();
    std::size_t refused = 0;
    CaptureStackLog([&] { EXPECT_FALSE(Bbmd().ReplaceBroadcastDistributionTable(full, 0, &refused)); });
    EXPECT_EQ(refused, 512U);
    EXPECT_EQ(Bbmd().GetBroadcastDistributionTable(), before);
    EXPECT_FALSE(Bbmd().ReplaceBroadcastDistributionTable({full[0]}, 1, &refused)) << "own entry outside";
    EXPECT_EQ(Bbmd().GetBroadcastDistributionTable(), before);
    EXPECT_TRUE(Bbmd().ReplaceBroadcastDistributionTable({full[0], full[1]}, 1));
    EXPECT_EQ(Bbmd().GetHostBDTEntryIndex(), 1);
    EXPECT_FALSE(Bbmd().SetHostBDTEntryIndex(2));
}

TEST_F(BBMDTest, ADistributedBroadcastGoesToEveryPeerAndForeignDevice) {
    EnableWithPeers(false, {kForeignA, kForeignB});
    EXPECT_TRUE(Receive(Frame("09", kWhoIs), kForeignA));
    const Frames sent = BipHost::Take();
    EXPECT_EQ(DestinationsOf(sent, Forwarded(kForeignA, kWhoIs)),
              (std::vector<std::string>{"!" + kOwnSubnet, kRemoteA, kPeerBSubnet, kForeignB}));
    // Delivered here too: the device answers, and its broadcast is passed on.
    EXPECT_EQ(LocalIAms(sent), 1U);
}

TEST_F(BBMDTest, ADistributedBroadcastFromAStrangerIsRefusedAndNotDelivered) {
    EnableWithPeers(false, {kForeignA});
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_TRUE(Receive(Frame("09", kWhoIs), kStranger)); }),
                         "Distribute Broadcast to Network message received from unregistered foreign device"));
    EXPECT_EQ(BipHost::Take(), (Frames{{Result("00 60"), kStranger, false, kPort}}));
}

TEST_F(BBMDTest, AForwardedNpduIsPassedOnOnlyFromAPeerOutsideTheOwnDomain) {
    struct Case {
        const char* what;
        bool twoHop;
        std::string from;
        std::vector<std::string> passedTo;
    } cases[] = {
        {"from the own subnet, one-hop", false, kPeerA, {}},
        {"from a peer, one-hop: the peer reached the subnet itself", false, kRemoteA, {kForeignA}},
        {"from a peer, two-hop: re-broadcast here", true, kRemoteA, {"!" + kOwnSubnet, kForeignA}},
        {"from a sender in no table", false, kStranger, {}},
        {"from a sender in no table, two-hop", true, kStranger, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EnableWithPeers(c.twoHop, {kForeignA});
        EXPECT_TRUE(Receive(Forwarded(kRemoteB, kWhoIs), c.from));
        const Frames sent = BipHost::Take();
        EXPECT_EQ(DestinationsOf(sent, Forwarded(kRemoteB, kWhoIs)), c.passedTo);
        EXPECT_EQ(LocalIAms(sent), 1U) << "delivered all the same";
    }
}

// A Forwarded-NPDU whose originator is this node is its own broadcast come
// back: it is dropped, neither passed on (a two-hop BBMD would broadcast it
// on its own subnet again) nor answered, BBMD or not.
TEST_F(BBMDTest, AForwardedNpduOfItsOwnBroadcastIsDropped) {
    for (const bool bbmd : {true, false}) {
        SCOPED_TRACE(bbmd ? "BBMD, two-hop" : "no BBMD");
        EnableWithPeers(true, {kForeignA});
        Bbmd().SetEnabled(bbmd);
        EXPECT_TRUE(Receive(Forwarded(kOwnAddress, kWhoIs), kRemoteA));
        EXPECT_TRUE(BipHost::Take().empty());
        // Another's broadcast is still taken.
        EXPECT_TRUE(Receive(Forwarded(kRemoteB, kWhoIs), kRemoteA));
        EXPECT_EQ(LocalIAms(BipHost::Take()), 1U);
    }
}

TEST_F(BBMDTest, ALocalBroadcastGoesToThePeersAndForeignDevices) {
    EnableWithPeers(false, {kForeignA, kForeignB});
    EXPECT_TRUE(Receive(Frame("0B", kWhoIs), kPeerA));
    const Frames sent = BipHost::Take();
    EXPECT_EQ(DestinationsOf(sent, Forwarded(kPeerA, kWhoIs)),
              (std::vector<std::string>{kRemoteA, kPeerBSubnet, kForeignA, kForeignB}));
    // The device's own answer, a local broadcast, is passed on with this
    // BBMD as its origin.
    ASSERT_EQ(LocalIAms(sent), 1U);
    std::string iAm;
    for (const Sent& one : sent) {
        if (one.frame.substr(0, 5) == "81 0B") {
            iAm = one.frame.substr(12);
        }
    }
    EXPECT_EQ(DestinationsOf(sent, Forwarded(kOwnAddress, iAm)),
              (std::vector<std::string>{kRemoteA, kPeerBSubnet, kForeignA, kForeignB}));
    // Its own broadcast, looped back by the subnet, is not forwarded twice.
    EXPECT_TRUE(Receive(Frame("0B", kWhoIs), kOwnAddress));
    EXPECT_TRUE(DestinationsOf(BipHost::Take(), Forwarded(kOwnAddress, kWhoIs)).empty());
}

TEST_F(BBMDTest, ThisNodesBroadcastUpToTheLongestForwardedNpdu) {
    EnableWithPeers(false, {kForeignA});
    const Octets longest = ZyrTest::Counting(1519);
    EXPECT_TRUE(Bbmd().DistributeLocallyOriginatedBroadcast(longest.data(), 1519));
    const Frames sent = BipHost::Take();
    ASSERT_EQ(sent.size(), 3U);
    for (const Sent& one : sent) {
        EXPECT_EQ(FromHex(one.frame).size(), 1529U);
        EXPECT_EQ(one.frame.substr(0, 29), "81 04 05 F9 " + kOwnAddress);
    }
    const Octets tooLong = ZyrTest::Counting(1520);
    EXPECT_TRUE(Contains(
        CaptureStackLog([&] { EXPECT_FALSE(Bbmd().DistributeLocallyOriginatedBroadcast(tooLong.data(), 1520)); }),
        "NPDU of 1520 octets is too long to forward"));
    EXPECT_TRUE(BipHost::Take().empty());
    // Every destination is tried, and a failed send is reported at the end.
    BipHost::shortSends = true;
    CaptureStackLog([&] { EXPECT_FALSE(Bbmd().DistributeLocallyOriginatedBroadcast(longest.data(), 100)); });
    EXPECT_EQ(BipHost::Take().size(), 3U);
}

TEST_F(BBMDTest, TheDistributionNeedsItsRecord) {
    EnableWithPeers(false, {});
    BACnetIPPacket packet;
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(Bbmd().ProcessOutgoingMessageBBMD(nullptr, &packet)); }),
                         "Network parameters does not exist"));
    Bbmd().SetEnabled(false);
    EXPECT_TRUE(Bbmd().ProcessOutgoingMessageBBMD(nullptr, &packet));
}

}  // namespace
}  // namespace ZyrBACnetStack::BipTest

namespace ZyrBACnetStack::BipTest {
namespace {

std::uint16_t TakeEverything(const std::uint8_t*, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                             std::uint32_t, bool) {
    return length;
}

// A broadcast passed on to a hundred peers and a hundred foreign devices
// allocates nothing, however many destinations it has.
TEST(BBMDDistribution, AllocatesNothingPerDestination) {
    BACnetStackCallbackTable callbacks;
    callbacks.CallbackSendMessageForPort = &TakeEverything;
    callbacks.CallbackGetSystemTime = &BipHost::Now;
    BACnetBBMD bbmd;
    ASSERT_TRUE(bbmd.InitializeServices(&callbacks));
    const std::uint8_t allOnes[] = {0xFF, 0xFF, 0xFF, 0xFF};
    std::vector<BACnetBVLLBDTEntry> table;
    for (std::uint8_t i = 0; i <= 100; ++i) {
        const std::uint8_t address[] = {10, 1, 0, i, 0xBA, 0xC0};
        table.emplace_back(address, 6, allOnes, 4);
        const std::uint8_t foreign[] = {10, 2, 0, i, 0xBA, 0xC0};
        if (i < 100) {
            ASSERT_TRUE(bbmd.AddForeignDevice(foreign, 6, 600));
        }
    }
    ASSERT_TRUE(bbmd.ReplaceBroadcastDistributionTable(table, 0));
    bbmd.SetEnabled(true);
    bbmd.SetProcessingReceivedBvll(true);
    const Octets npdu = FromHex("01 20 FF FF 00 FF 10 00 C4 02 00 00 05 22 05 C4 91 00 21 0F");

    BACnetIPPacket received;
    const std::uint8_t sender[] = {10, 1, 0, 200, 0xBA, 0xC0};
    received.GetBVLL().SetForwardedNPDU(sender, 6, static_cast<std::uint16_t>(npdu.size()));
    ASSERT_TRUE(received.GetBVLL().SetNPDU(npdu.data(), static_cast<std::uint16_t>(npdu.size())));
    received.SetValid(true);
    received.SetNpduInBvll(true);
    BACnetNetworkParameters record;
    record.SetConnectionString(sender, 6);
    record.SetBvlcFunction(BACnetBVLCFunction::kOriginalBroadcastNPDU);

    const ZyrTest::CountAllocations allocations;
    EXPECT_TRUE(bbmd.DistributeLocallyOriginatedBroadcast(npdu.data(), static_cast<std::uint16_t>(npdu.size())));
    EXPECT_TRUE(bbmd.ProcessOutgoingMessageBBMD(&record, &received));
    EXPECT_EQ(allocations.Count(), 0U);
}

}  // namespace
}  // namespace ZyrBACnetStack::BipTest
