// A data link with nothing of the stack above the network layer: what it
// hands up goes to a fake upper layer, its devices come from a fake
// database, and what it sends reaches the host's send callback.
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/network/BACnetDataLinkMSTP.h"
#include "stack/network/BACnetMSTPPacket.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "tests/stack/network/alone/FakeNetworkDatabase.h"
#include "tests/stack/network/alone/FakeUpperLayer.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ZyrBACnetStack::NetworkAlone {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

constexpr std::uint32_t kPort = 4;
constexpr std::uint8_t kOwnMac = 0x01;
constexpr std::uint8_t kPeerMac = 0x05;
constexpr std::uint8_t kBroadcastMac = 0xFF;

// The host: the frames sent, to whom, and whether a send takes them whole.
struct Host {
    struct Frame {
        std::string octets;
        std::string to;
    };
    // The callback is handed no pointer to a test object, so what it records is static. It
    // therefore outlives a test, and SetUp clears it.
    static inline std::vector<Frame> sent;
    static inline bool shortSends = false;

    // The frame is recorded before the return value is chosen, so a short send still shows up in
    // `sent`. Under `shortSends` the host reports one octet fewer than it was given, which the
    // link takes as a failed send.
    static std::uint16_t Send(const std::uint8_t* frame, std::uint16_t length, const std::uint8_t* to,
                              std::uint8_t toLength, std::uint32_t, bool) {
        sent.push_back({Hex(frame, length), Hex(to, toLength)});
        return shortSends ? static_cast<std::uint16_t>(length - 1) : length;
    }
};

// One MS/TP data link on Network Port 4 with the network layer over the
// fake database, handing up to the fake upper layer.
class DataLinkUpperLayerTest : public testing::Test {
protected:
    // Wiring goes from the bottom up: the send callback first, then the network layer, then the
    // link that is given that layer, the fake upper layer and the PDU factory. The upper layer
    // gets the database's device because its answers are sent from there.
    void SetUp() override {
        Host::sent.clear();
        Host::shortSends = false;
        callbacks_.CallbackSendMessageForPort = &Host::Send;
        ASSERT_TRUE(networkLayer_.InitializeServices(&callbacks_, &database_));
        ASSERT_TRUE(link_.InitializeServices(&callbacks_, &database_, &networkLayer_, &upper_, &FakePDU::Factory));
        // Binds the link to device 17 and port 4. The port instance comes back in the record of a
        // delivered message.
        link_.BindToNetworkPort(FakeNetworkDevice::kInstance, kPort);
        upper_.device = &database_.device;
    }

    // A frame from the peer to `to` (the own MAC or the broadcast one).
    bool Receive(const std::string& npduAndApdu, std::uint8_t to = kOwnMac) {
        const Octets frame = FromHex(npduAndApdu);
        const std::uint8_t from = kPeerMac;
        return link_.ProcessIncomingPacket(frame.data(), static_cast<std::uint16_t>(frame.size()), &from, 1, &to, 1);
    }

    // Sends an Unconfirmed-Request APDU of `device` to the peer.
    bool Send(BACnetNetworkDevice* device) {
        // The record stands for the destination: network type and a one-octet MAC. The request
        // takes the link's outgoing path directly, without an incoming message before it.
        BACnetNetworkParameters record;
        record.SetNetworkType(BACnetStackNetworkType::kMSTP);
        const std::uint8_t peer = kPeerMac;
        record.SetConnectionString(&peer, 1);
        BACnetMSTPPacket packet;
        // The high nibble of 0x10 is PDU type 1. FakePDU reports itself as blocked by disabled
        // initiation, which the communication control test relies on.
        packet.InsertAPDUAndTakeOwnership(new FakePDU({0x10, 0x02}));
        return link_.ProcessOutgoingPacket(device, &record, &packet);
    }

    BACnetStackCallbackTable callbacks_;
    FakeNetworkDatabase database_;
    BACnetNetworkLayer networkLayer_;
    FakeUpperLayer upper_;
    BACnetDataLinkMSTP link_;
};

TEST_F(DataLinkUpperLayerTest, AFrameIsDeliveredWithItsIngressRecordAndTheAnswerSent) {
    // The broadcast flag has two sources. In "01 20 FF FF 00 FF" the control octet 0x20 announces
    // a destination, network FFFF with no address and hop count FF, so the message is a broadcast
    // although its frame went to the own MAC. In the last case only the MAC 0xFF says so.
    struct Case {
        const char* what;
        const char* npdu;
        std::uint8_t to;
        bool broadcast;
    } cases[] = {
        {"a local message", "01 00", kOwnMac, false},
        {"a global broadcast", "01 20 FF FF 00 FF", kOwnMac, true},
        {"a local broadcast", "01 00", kBroadcastMac, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        upper_.delivered.clear();
        Host::sent.clear();
        ASSERT_TRUE(Receive(std::string(c.npdu) + " 10 08 AA", c.to));
        ASSERT_EQ(upper_.delivered.size(), 1u);
        const FakeUpperLayer::Delivery& delivery = upper_.delivered[0];
        EXPECT_EQ(Hex(delivery.apdu), "10 08 AA");
        EXPECT_EQ(delivery.record.GetNetworkType(), BACnetStackNetworkType::kMSTP);
        EXPECT_EQ(delivery.record.GetNetworkPortInstance(), kPort);
        EXPECT_EQ(Hex(delivery.record.GetConnectionString(), delivery.record.GetConnectionStringLength()), "05");
        EXPECT_EQ(delivery.broadcast, c.broadcast);
        ASSERT_EQ(Host::sent.size(), 1u);
        // Two octets in hex text take five characters, so this compares the end of the frame with
        // the fake's canned answer and leaves the header before it open.
        EXPECT_EQ(Host::sent[0].octets.substr(Host::sent[0].octets.size() - 5), "10 08");
        // The answer goes to the sender's MAC even when the message was a broadcast.
        EXPECT_EQ(Host::sent[0].to, "05");
    }
    EXPECT_EQ(upper_.undecoded, 0);
    EXPECT_TRUE(upper_.malformed.empty());
}

TEST_F(DataLinkUpperLayerTest, AnAPDUThatDoesNotDecodeIsHandedUpForItsAnswerOnly) {
    ASSERT_TRUE(Receive("01 00 10 EE"));
    EXPECT_TRUE(upper_.delivered.empty());
    ASSERT_EQ(upper_.malformed.size(), 1u);
    // FakePDU::Decode returned 0 and left Reject reason 4. The fake stores that code in the place
    // of an APDU, hence "04".
    EXPECT_EQ(Hex(upper_.malformed[0].apdu), "04");
    EXPECT_EQ(upper_.malformed[0].record.GetNetworkPortInstance(), kPort);
    // Here the fake only puts its answer into the response packet and returns true; the link does
    // the sending. For a delivered APDU the fake calls the link itself.
    ASSERT_EQ(Host::sent.size(), 1u);
    EXPECT_EQ(Host::sent[0].to, "05");
    EXPECT_EQ(Host::sent[0].octets.substr(Host::sent[0].octets.size() - 5), "10 08");

    // One the factory has no class for is handed up not at all.
    Host::sent.clear();
    upper_.malformed.clear();
    // 0x50 carries PDU type 5, for which FakePDU::Factory returns null.
    EXPECT_FALSE(Receive("01 00 50 00"));
    EXPECT_TRUE(upper_.delivered.empty());
    EXPECT_TRUE(upper_.malformed.empty());
    EXPECT_TRUE(Host::sent.empty());
}

TEST_F(DataLinkUpperLayerTest, ADeviceWhoseCommunicationIsDisabledSendsNoRequest) {
    struct Case {
        const char* what;
        bool communicationDisabled;
        bool initiationDisabled;
        bool sent;
    } cases[] = {
        {"enabled", false, false, true},
        {"initiation disabled", false, true, false},
        {"communication disabled", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host::sent.clear();
        upper_.tracked = 0;
        database_.device.communicationDisabled = c.communicationDisabled;
        database_.device.initiationDisabled = c.initiationDisabled;
        EXPECT_EQ(Send(&database_.device), c.sent);
        EXPECT_EQ(Host::sent.size(), c.sent ? 1u : 0u);
        // A refused request leaves the count at 0, so the link checks the device's communication
        // state before it calls TrackBeforeSend.
        EXPECT_EQ(upper_.tracked, c.sent ? 1 : 0);
    }
}

TEST_F(DataLinkUpperLayerTest, ASendThatFailsForgetsWhatWasTrackedAndAnUntrackableOneIsNotSent) {
    Host::shortSends = true;
    EXPECT_FALSE(Send(&database_.device));
    EXPECT_EQ(Host::sent.size(), 1u);
    // Tracking comes before the send, so a send that fails has to be undone by one ForgetUnsent
    // call.
    EXPECT_EQ(upper_.tracked, 1);
    EXPECT_EQ(upper_.forgotten, 1);

    Host::shortSends = false;
    Host::sent.clear();
    upper_.trackSucceeds = false;
    EXPECT_FALSE(Send(&database_.device));
    EXPECT_TRUE(Host::sent.empty());
    // The fake counts the attempt even when it refuses, which makes two. Nothing was created, so
    // there is nothing to forget and that count stays at 1.
    EXPECT_EQ(upper_.tracked, 2);
    EXPECT_EQ(upper_.forgotten, 1);
}

}  // namespace
}  // namespace ZyrBACnetStack::NetworkAlone
