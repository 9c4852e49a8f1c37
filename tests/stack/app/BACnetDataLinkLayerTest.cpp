/*
 * Runs the data link layer against a fake host: frames come in through a receive helper, and
 * whatever the stack sends is recorded by a static callback. A Network Port must first claim a
 * data link; its instance number then decides which link a frame enters or leaves by. The fixture
 * joins callbacks, database, network layer and data link layer, and resets the host's static state
 * before each of its tests. Other tests use packets or a single link directly, to check which
 * APDUs disabled initiation holds back, how an answer that is too long becomes an Abort, and which
 * frames and services are refused.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetAPDUFactory.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/network/BACnetMSTPPacket.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetStackNetworkPortBase.h"
#include "stack/parameters/BACnetOpaqueServiceBody.h"
#include "stack/services/BACnetApplicationServicesBinding.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

constexpr std::uint32_t kDevice = 1;

// What the host's send callback was given.
struct SentFrame {
    std::string octets;
    std::string connectionString;
    std::uint32_t networkPortInstance;
    bool broadcast;
};

// The stack calls back through plain function pointers with no context argument, so this state is
// static. It outlives each test, which is why SetUp has to put it back to its starting values.
struct Host {
    static inline std::vector<SentFrame> sent;
    static inline std::uint64_t now = 1000;
    static inline bool shortWrite = false;

    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                              std::uint8_t connectionStringLength, std::uint32_t networkPortInstance, bool broadcast) {
        // The frame is recorded before the result is chosen, so `sent` also holds a frame whose
        // send is then reported as failed. A null connection string and an empty one both show as
        // an empty text.
        sent.push_back({Hex(message, length),
                        connectionString == nullptr ? "" : Hex(connectionString, connectionStringLength),
                        networkPortInstance, broadcast});
        return shortWrite ? static_cast<std::uint16_t>(length - 1) : length;
    }
    static std::uint64_t Now() { return now; }
};

// A packet carrying `apdu` (hex) behind an empty local NPDU.
std::unique_ptr<BACnetPacket> PacketWithApdu(const std::string& apdu) {
    auto packet = std::make_unique<BACnetMSTPPacket>();
    // The factory has to be set before Decode, because it is what turns the APDU octets into a PDU
    // object.
    packet->SetAPDUFactory(&BACnetAPDUFactory);
    BACnetStackErrorContainer error;
    const Octets octets = FromHex("01 00 " + apdu);
    EXPECT_NE(packet->Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error), 0);
    return packet;
}

// The layers are given pointers to the callback table, the database and each other. The members
// are declared in order of dependence, so they are destroyed in reverse and the data link layer
// goes before anything it points to.
class DataLinkLayerTest : public testing::Test {
protected:
    void SetUp() override {
        Host::sent.clear();
        Host::now = 1000;
        Host::shortWrite = false;
        callbacks_.CallbackSendMessageForPort = &Host::Send;
        callbacks_.CallbackGetSystemTime = &Host::Now;
        ASSERT_TRUE(database_.AddDevice(kDevice));
        // The network layer is set up first because the data link layer receives a pointer to it.
        // A failed ASSERT in SetUp keeps the test body from running on a half-built stack.
        ASSERT_TRUE(networkLayer_.InitializeServices(&callbacks_, &database_));
        ASSERT_TRUE(layer_.InitializeServices(&callbacks_, &database_, &networkLayer_, &services_));
    }

    // A frame from the host for Network Port `port`.
    bool Receive(const std::string& npdu, const std::string& source, const std::string& destination,
                 std::uint32_t port) {
        const Octets message = FromHex(npdu);
        const Octets from = FromHex(source);
        const Octets to = FromHex(destination);
        // An empty text is passed as a null pointer with length 0, the way a host would report a
        // missing part. The pointer has to be chosen explicitly, as `data()` of an empty vector
        // may or may not be null.
        return layer_.ProcessIncomingPacketForPort(
            message.empty() ? nullptr : message.data(), static_cast<std::uint16_t>(message.size()),
            from.empty() ? nullptr : from.data(), static_cast<std::uint8_t>(from.size()),
            to.empty() ? nullptr : to.data(), static_cast<std::uint8_t>(to.size()), port);
    }

    // Sends `packet` to the MS/TP station `mac` (none: a broadcast).
    bool SendMstp(BACnetPacket& packet, const std::string& mac, std::uint32_t port, BACnetDBDevice* device) {
        BACnetNetworkParameters record;
        const Octets octets = FromHex(mac);
        // Without this call the record has no connection string, and that absence is what the
        // MS/TP link takes as a broadcast.
        if (!octets.empty()) {
            record.SetConnectionString(octets.data(), static_cast<std::uint8_t>(octets.size()));
        }
        record.SetNetworkType(BACnetStackNetworkType::kMSTP);
        return layer_.ProcessOutgoingPacket(device, &record, BACnetStackNetworkType::kMSTP, &packet, port);
    }

    BACnetStackCallbackTable callbacks_;
    BACnetDatabase database_{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    BACnetNetworkLayer networkLayer_;
    const BACnetApplicationServicesBinding services_{};
    BACnetDataLinkLayer layer_;
};

// Two instances of each link type can be claimed. A claim is tied to the device and port pair, so
// repeating it returns the same link and uses up nothing.
TEST_F(DataLinkLayerTest, ClaimLimits) {
    const Octets address = FromHex("C0 A8 01 02 BA C0");
    BACnetDataLinkIPv4* first = layer_.ClaimIpv4DataLinkForNetworkPort(kDevice, 10, address.data(), 6);
    ASSERT_NE(first, nullptr);
    // The repeated claim passes no address, and the one from the first claim is kept, as the next
    // check shows.
    EXPECT_EQ(layer_.ClaimIpv4DataLinkForNetworkPort(kDevice, 10, nullptr, 0), first);
    EXPECT_TRUE(first->HasLocalAddress());
    BACnetDataLinkIPv4* second = layer_.ClaimIpv4DataLinkForNetworkPort(kDevice, 11, nullptr, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetNetworkPortInstance(), 11u);

    const Octets mac = FromHex("05");
    BACnetDataLinkMSTP* mstp = layer_.ClaimMstpDataLinkForNetworkPort(kDevice, 20, mac.data(), 1);
    ASSERT_NE(mstp, nullptr);
    EXPECT_EQ(mstp, layer_.GetMstpDataLinks());
    EXPECT_EQ(mstp->GetMacAddress(), 0x05);
    ASSERT_NE(layer_.ClaimMstpDataLinkForNetworkPort(kDevice, 21, nullptr, 0), nullptr);

    ASSERT_NE(layer_.ClaimSCDataLinkForNetworkPort(kDevice, 2), nullptr);
    EXPECT_EQ(layer_.GetSCDataLinkCount(), 1);
    BACnetDataLinkSC* secondSc = layer_.ClaimSCDataLinkForNetworkPort(kDevice, 3);
    ASSERT_NE(secondSc, nullptr);
    EXPECT_EQ(layer_.GetSCDataLinkCount(), 2);
    EXPECT_EQ(layer_.GetSCDataLink(1), secondSc);
    EXPECT_EQ(layer_.GetSCDataLink(2), nullptr);

    // Both instances of all three types are taken by now, so a further port of any type gets null.
    StackLogCapture log;
    EXPECT_EQ(layer_.ClaimIpv4DataLinkForNetworkPort(kDevice, 12, nullptr, 0), nullptr);
    EXPECT_EQ(layer_.ClaimMstpDataLinkForNetworkPort(kDevice, 22, nullptr, 0), nullptr);
    EXPECT_EQ(layer_.ClaimSCDataLinkForNetworkPort(kDevice, 4), nullptr);
    // An address of 4 octets lacks the 2 octets of the UDP port, and an MS/TP MAC is a single
    // octet. Both are reported as a wrong length even though the instances are used up as well.
    EXPECT_EQ(layer_.ClaimIpv4DataLinkForNetworkPort(kDevice, 13, address.data(), 4), nullptr);
    EXPECT_EQ(layer_.ClaimMstpDataLinkForNetworkPort(kDevice, 23, address.data(), 2), nullptr);
    const std::string& text = log.Text();
    EXPECT_TRUE(ZyrTest::Contains(text,
                                  "Cannot claim a BACnet/IP data link instance for device=[1] object=[12]: all 2 "
                                  "instance(s) are already claimed by other Network Port objects "
                                  "(STACK_OPTION_MAX_DATA_LINK_INSTANCES_IPV4)"));
    EXPECT_TRUE(ZyrTest::Contains(text,
                                  "object=[22]: all 2 instance(s) are already claimed by other Network Port "
                                  "objects (STACK_OPTION_MAX_DATA_LINK_INSTANCES_MSTP)"));
    EXPECT_TRUE(ZyrTest::Contains(text,
                                  "Cannot serve BACnet/SC Network Port object=[4]: all [2] BACnet/SC data link "
                                  "instances are already assigned to other Network Port objects."));
    EXPECT_TRUE(ZyrTest::Contains(text, "object=[13]: invalid local address length"));
    EXPECT_TRUE(ZyrTest::Contains(text, "object=[23]: invalid MAC address length"));
    // A refused claim must not raise the count.
    EXPECT_EQ(layer_.GetSCDataLinkCount(), 2);
}

// Types 2, 1 and 0 stand for BACnet/SC, MS/TP and BACnet/IP, the three kinds claimed here in that
// order. Port 5 was claimed by nobody and has to be refused; no other link may step in for it.
TEST_F(DataLinkLayerTest, ResolutionByNetworkPort) {
    ASSERT_NE(layer_.ClaimSCDataLinkForNetworkPort(kDevice, 2), nullptr);
    ASSERT_NE(layer_.ClaimMstpDataLinkForNetworkPort(kDevice, 3, nullptr, 0), nullptr);
    ASSERT_NE(layer_.ClaimIpv4DataLinkForNetworkPort(kDevice, 4, nullptr, 0), nullptr);
    struct Case {
        std::uint32_t port;
        bool resolves;
        std::uint8_t type;
    } cases[] = {{2, true, 2}, {3, true, 1}, {4, true, 0}, {5, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        BACnetDataLink* link = nullptr;
        // 0xFF is none of the three types, so a call that leaves the output untouched fails the
        // comparison below.
        std::uint8_t type = 0xFF;
        StackLogCapture log;
        EXPECT_EQ(layer_.ResolveOutgoingDataLink(c.port, &link, &type), c.resolves);
        if (c.resolves) {
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(link->GetNetworkPortInstance(), c.port);
        } else {
            EXPECT_TRUE(log.Contains("networkPortInstance=[5] does not match any claimed Network Port's data link"));
        }
    }
    // This lookup does not give out the MS/TP link, although port 3 is claimed and
    // ResolveOutgoingDataLink finds it. Code that needs an MS/TP link by port cannot rely on it.
    EXPECT_EQ(layer_.FindDataLinkForNetworkPort(3), nullptr);
    EXPECT_EQ(layer_.FindDataLinkForNetworkPort(2)->GetDataLinkType(), 2);

    // The default instance is refused, and said so once per run of such calls.
    const auto warnings = [&](int calls) {
        StackLogCapture log;
        for (int i = 0; i < calls; ++i) {
            EXPECT_FALSE(layer_.ResolveOutgoingDataLink(BACNET_NETWORK_PORT_DEFAULT, nullptr, nullptr));
        }
        const std::string& text = log.Text();
        std::size_t count = 0;
        for (std::size_t at = text.find("is ambiguous in a build with 3 data-link transports"); at != std::string::npos;
             at = text.find("is ambiguous", at + 1)) {
            ++count;
        }
        return count;
    };
    // The warning is held back after its first use, even across log captures: three calls log one,
    // and two more log none. A successful resolve makes it available again, so the last run logs
    // one more.
    EXPECT_EQ(warnings(3), 1u);
    EXPECT_EQ(warnings(2), 0u);
    ASSERT_TRUE(layer_.ResolveOutgoingDataLink(2, nullptr, nullptr));
    EXPECT_EQ(warnings(2), 1u);
}

// With a single link claimed, the default instance could be resolved by elimination, yet it is
// refused: a frame is taken only for a port that is named and claimed.
TEST_F(DataLinkLayerTest, ReceivedFramesGoToTheDataLinkOfTheirPort) {
    ASSERT_NE(layer_.ClaimMstpDataLinkForNetworkPort(kDevice, 3, nullptr, 0), nullptr);
    {
        StackLogCapture log;
        EXPECT_FALSE(Receive("01 00 10 08", "05", "FF", BACNET_NETWORK_PORT_DEFAULT));
        EXPECT_FALSE(Receive("01 00 10 08", "05", "FF", BACNET_NETWORK_PORT_DEFAULT));
        EXPECT_FALSE(Receive("01 00 10 08", "05", "FF", 9));
        EXPECT_FALSE(Receive("", "05", "FF", 3));
        EXPECT_FALSE(Receive("01 00 10 08", "", "FF", 3));
        const std::string& text = log.Text();
        // The first and last positions are equal only if the text does not occur twice, so the
        // second default frame must not have repeated the warning.
        EXPECT_EQ(text.find("ResolveIncomingDataLink: the default networkPortInstance"),
                  text.rfind("ResolveIncomingDataLink: the default networkPortInstance"));
        EXPECT_TRUE(ZyrTest::Contains(text,
                                      "networkPortInstance=[9] does not match any claimed Network Port's data "
                                      "link - refusing to guess, the frame is dropped"));
        EXPECT_TRUE(ZyrTest::Contains(text, "FYI: No message to process"));
        EXPECT_TRUE(ZyrTest::Contains(text, "FYI: No source connection string"));
    }
    // An accepted frame also ends the run of refused ones. The default instance used after it is
    // reported anew, in a fresh log.
    EXPECT_TRUE(Receive("01 00 10 08", "05", "FF", 3));
    StackLogCapture log;
    EXPECT_FALSE(Receive("01 00 10 08", "05", "FF", BACNET_NETWORK_PORT_DEFAULT));
    EXPECT_TRUE(log.Contains("ResolveIncomingDataLink: the default networkPortInstance"));
}

TEST_F(DataLinkLayerTest, OutgoingPacketsByNetworkType) {
    ASSERT_NE(layer_.ClaimMstpDataLinkForNetworkPort(kDevice, 3, nullptr, 0), nullptr);
    ASSERT_NE(layer_.ClaimMstpDataLinkForNetworkPort(kDevice, 4, nullptr, 0), nullptr);
    ASSERT_NE(layer_.ClaimSCDataLinkForNetworkPort(kDevice, 2), nullptr);
    const auto answer = PacketWithApdu("20 01 0C");

    // MS/TP: the data link bound to the port, instance 0 for any other.
    for (const auto& [port, reported] :
         {std::pair{4u, 4u}, std::pair{3u, 3u}, std::pair{99u, 3u}, std::pair{BACNET_NETWORK_PORT_DEFAULT, 3u}}) {
        Host::sent.clear();
        ASSERT_TRUE(SendMstp(*answer, "05", port, nullptr)) << port;
        ASSERT_EQ(Host::sent.size(), 1u);
        EXPECT_EQ(Host::sent[0].networkPortInstance, reported);
        // The host gets the NPDU and APDU alone, without any MS/TP framing.
        EXPECT_EQ(Host::sent[0].octets, "01 00 20 01 0C");
    }

    BACnetNetworkParameters record;
    // BACnet/SC: an Encapsulated-NPDU with the data link's first message id.
    Host::sent.clear();
    ASSERT_TRUE(layer_.ProcessOutgoingPacket(nullptr, &record, BACnetStackNetworkType::kSC, answer.get(), 2));
    ASSERT_EQ(Host::sent.size(), 1u);
    EXPECT_EQ(Host::sent[0].networkPortInstance, 2u);
    // 01 is the message function, 00 the control flags and 00 01 the message id; the NPDU 01 00
    // and the Simple-ACK 20 01 0C follow unchanged. The id would differ had this link sent
    // anything before.
    EXPECT_EQ(Host::sent[0].octets, "01 00 00 01 01 00 20 01 0C");
    StackLogCapture log;
    // BACnet/IP for a port that a BACnet/SC data link serves goes to BACnet/IP instance 0.
    EXPECT_FALSE(layer_.ProcessOutgoingPacket(nullptr, &record, BACnetStackNetworkType::kIPv4, answer.get(), 2));
    // Each of these three calls has a single thing wrong: no packet, a network type outside 0 to
    // 2, and no parameters. A separate message is expected for each, so the cause can be told from
    // the log.
    EXPECT_FALSE(layer_.ProcessOutgoingPacket(nullptr, &record, BACnetStackNetworkType::kSC, nullptr, 2));
    EXPECT_FALSE(layer_.ProcessOutgoingPacket(nullptr, &record, 3, answer.get(), 2));
    EXPECT_FALSE(layer_.ProcessOutgoingPacket(nullptr, nullptr, 1, answer.get(), 2));
    const std::string& text = log.Text();
    EXPECT_TRUE(ZyrTest::Contains(text, "Failed to process the outgoing BACnetIPv4 packet"));
    EXPECT_TRUE(ZyrTest::Contains(text, "Outgoing packet does not exist"));
    EXPECT_TRUE(ZyrTest::Contains(text, "Unknown or unsupported networkType=[3]"));
    EXPECT_TRUE(ZyrTest::Contains(text, "NetworkParameters are null"));
    EXPECT_EQ(layer_.FindSCDataLinkForConnectionString(FromHex("77").data(), 1), nullptr);
    EXPECT_EQ(layer_.FindSCDataLinkForConnectionString(nullptr, 0), nullptr);
}

// Requests are stopped while communication is disabled, but answers to others still leave, and so
// do I-Am and I-Have, although they are unconfirmed requests too. The device has to be passed to
// the send, since its state is what decides; the other tests pass null and are not held back.
TEST_F(DataLinkLayerTest, DeviceCommunicationControlHoldsBackRequests) {
    ASSERT_NE(layer_.ClaimMstpDataLinkForNetworkPort(kDevice, 3, nullptr, 0), nullptr);
    BACnetDBDevice* device = database_.GetMainDevice();
    struct Case {
        const char* what;
        const char* apdu;
        bool sent;
    } cases[] = {
        {"ReadProperty request", "00 05 01 0C 0C 00 00 00 01 19 55", false},
        {"Who-Is", "10 08", false},
        {"I-Am", "10 00 C4 02 00 00 01 22 05 C4 91 00 21 2A", true},
        {"I-Have", "10 01 C4 02 00 00 01 C4 00 00 00 05 71 00", true},
        {"Complex-ACK", "30 01 0C 0C 02 00 00 01 19 4B 3E C4 02 00 00 01 3F", true},
        {"Simple-ACK", "20 01 0F", true},
        {"Error", "50 01 0C 91 01 91 1F", true},
        {"Abort", "70 01 04", true},
    };
    // Disabling communication altogether holds back initiation as well.
    for (const std::uint8_t state :
         std::initializer_list<std::uint8_t>{BACnetEnableDisable::kDisableInitiation, BACnetEnableDisable::kDisable})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(static_cast<int>(state));
            // An end time of 0 sets no limit: the host's clock stands at 1000 and the state still
            // holds.
            ASSERT_TRUE(device->SetDeviceCommunicationControl(state, 0));
            Host::sent.clear();
            const auto packet = PacketWithApdu(c.apdu);
            StackLogCapture log;
            EXPECT_EQ(SendMstp(*packet, "05", 3, device), c.sent);
            // A request held back must not reach the host at all, so the return value, the
            // recorded frames and the log line are checked together.
            EXPECT_EQ(Host::sent.size(), c.sent ? 1u : 0u);
            EXPECT_EQ(log.Contains("FYI: Device tried to initiate a request when device communication control has "
                                   "disabled initiation"),
                      !c.sent);
        }

    // With an end time the state lasts until the host's clock reaches it.
    const auto request = PacketWithApdu("10 08");
    // The clock reads 1000 and the end is 2000, so the request has to be refused at first.
    ASSERT_TRUE(device->SetDeviceCommunicationControl(BACnetEnableDisable::kDisableInitiation, 2000));
    {
        StackLogCapture log;
        EXPECT_FALSE(SendMstp(*request, "", 3, device));
    }
    // The table is changed after it was handed to the layers, which works because they read it
    // through a pointer. With no clock the end cannot be seen to have come, so the state stays on
    // although the time is now 2000.
    callbacks_.CallbackGetSystemTime = nullptr;
    Host::now = 2000;
    {
        StackLogCapture log;
        EXPECT_FALSE(SendMstp(*request, "", 3, device));
    }
    callbacks_.CallbackGetSystemTime = &Host::Now;
    Host::sent.clear();
    // 2000 equals the end time, and that is enough: reaching it counts as over. Nothing else runs
    // in between, so it is the send itself that ends the state, lets the request out and resets
    // the end time to 0.
    EXPECT_TRUE(SendMstp(*request, "", 3, device));
    EXPECT_FALSE(device->IsDeviceCommunicationInitiationDisabled());
    EXPECT_EQ(device->GetDeviceCommunicationControlEndTime(), 0u);
    ASSERT_EQ(Host::sent.size(), 1u);
    EXPECT_TRUE(Host::sent[0].broadcast);
}

// Tests the decision on the packet alone, without a device or a link. In the NPDU, control octet
// 04 asks for a reply and 80 marks a network-layer message, which has no APDU and is not held
// back.
TEST(BACnetPacket, WhatDisabledInitiationHoldsBack) {
    struct Case {
        const char* npdu;
        bool blocked;
    } cases[] = {
        {"01 04 00 05 01 0C 0C 00 00 00 01 19 55", true},                     // ReadProperty
        {"01 04 08 00 01 00 10 0C", true},                                    // segmented ReadProperty
        {"01 00 10 08", true},                                                // Who-Is
        {"01 00 10 00 C4 02 00 00 01 22 05 C4 91 00 21 2A", false},           // I-Am
        {"01 00 10 01 C4 02 00 00 01 C4 00 00 00 05 71 00", false},           // I-Have
        {"01 00 20 01 0C", false},                                            // Simple-ACK
        {"01 00 30 01 0C 0C 02 00 00 01 19 4B 3E C4 02 00 00 01 3F", false},  // Complex-ACK
        {"01 00 40 01 00 01", false},                                         // Segment-ACK
        {"01 00 50 01 0C 91 02 91 20", false},                                // Error
        {"01 00 60 01 00", false},                                            // Reject
        {"01 00 70 01 04", false},                                            // Abort
        {"01 80 12", false},                                                  // a network-layer message
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.npdu);
        BACnetPacket packet;
        packet.SetAPDUFactory(&BACnetAPDUFactory);
        BACnetStackErrorContainer error;
        const Octets octets = FromHex(c.npdu);
        // The whole frame has to be consumed, so a row with a mistake in its octets fails here and
        // is not judged on a half-read packet.
        ASSERT_EQ(packet.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error), octets.size());
        EXPECT_EQ(packet.IsBlockedByDisabledInitiation(), c.blocked);
    }
    BACnetPacket empty;
    // A packet into which nothing was decoded counts as blocked, so one without content is not let
    // through by default.
    EXPECT_TRUE(empty.IsBlockedByDisabledInitiation());

    // The audit notifications have no request class to decode them; they are
    // built instead.
    BACnetPacket audit;
    auto* confirmedAudit = new BACnetConfirmedRequestPDU();
    // There is no request object to set, so the choice and the valid flag are given by hand. The
    // packet owns the PDU once the insert succeeds, and the raw pointer must not be deleted here.
    confirmedAudit->SetServiceChoice(32);
    confirmedAudit->SetValid(true);
    ASSERT_TRUE(audit.InsertAPDUAndTakeOwnership(confirmedAudit));
    EXPECT_FALSE(audit.IsBlockedByDisabledInitiation());
    auto* body = new BACnetOpaqueUnconfirmedRequest(12);
    // Decoding zero octets gives a body without parameters. It is done before the hand-over, which
    // is expected to accept the body.
    body->Decode(nullptr, 0, nullptr);
    auto* unconfirmedAudit = new BACnetUnconfirmedRequestPDU();
    ASSERT_TRUE(unconfirmedAudit->SetServiceRequestAndTakeControl(body));
    // The same packet takes the second PDU in place of the first, so the check after it is about
    // unconfirmed choice 12.
    ASSERT_TRUE(audit.InsertAPDUAndTakeOwnership(unconfirmedAudit));
    EXPECT_FALSE(audit.IsBlockedByDisabledInitiation());
}

// Refused input returns 0 and leaves the packet invalid, but not each refusal is recorded in the
// container. An unknown PDU type (8, from the octet 80) sets no record, while a missing APDU and
// an NPDU that starts with 02 in place of version 01 do.
TEST(BACnetPacket, DecodeAndEncode) {
    struct Refusal {
        const char* octets;
        bool recorded;
        const char* log;
    } refusals[] = {
        {"01 00", true, "Truncated PDU - no APDU bytes after the NPDU"},
        {"01 00 80 00", false, "Invalid PDU Type"},
        {"02 00 10 08", true, "Unable to decode the NPDU"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.octets);
        BACnetPacket packet;
        packet.SetAPDUFactory(&BACnetAPDUFactory);
        BACnetStackErrorContainer error;
        const Octets octets = FromHex(r.octets);
        StackLogCapture log;
        EXPECT_EQ(packet.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error), 0);
        EXPECT_EQ(error.IsSet(), r.recorded);
        EXPECT_TRUE(log.Contains(r.log)) << log.Text();
        EXPECT_FALSE(packet.IsValid());
    }

    // The APDU gets no more room than the peer's max APDU length.
    BACnetPacket packet;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    BACnetStackErrorContainer error;
    const Octets octets = FromHex("01 00 30 01 0C 0C 02 00 00 01 19 4D 3E 75 06 00 41 42 43 44 45 3F");
    ASSERT_EQ(packet.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error), octets.size());
    EXPECT_EQ(packet.GetDecodedNPDULength(), 2);
    std::uint8_t out[64] = {};
    EXPECT_EQ(packet.Encode(out, sizeof out, &error), octets.size());
    EXPECT_EQ(Hex(out, static_cast<std::uint16_t>(octets.size())), Hex(octets));
    // An answer too long for it goes to the requester as an Abort of the
    // server, reason segmentation-not-supported.
    packet.SetMaxApduLength(10);
    BACnetStackErrorContainer tooLong;
    // Encoding still succeeds, with 2 octets of NPDU and 3 of Abort. 71 is an Abort with the
    // server bit, 01 the invoke id taken from the Complex-ACK and 04 the reason.
    EXPECT_EQ(packet.Encode(out, sizeof out, &tooLong), 5);
    EXPECT_EQ(Hex(out, 5), "01 00 71 01 04");
    // Encode has changed the packet: the Abort has taken the place of the Complex-ACK, so a later
    // Encode cannot bring the long answer back, not even with a higher limit.
    EXPECT_EQ(packet.GetAPDU()->GetPDUType(), BACnetPDUType::kAbort);
}

// Calls the link directly, so that its own checks are tested without the port lookup of the layer
// in front of them.
TEST_F(DataLinkLayerTest, MstpFrameChecks) {
    BACnetDataLinkMSTP* link = layer_.ClaimMstpDataLinkForNetworkPort(kDevice, 3, nullptr, 0);
    ASSERT_NE(link, nullptr);
    const Octets npdu = FromHex("01 00 10 08");
    const Octets mac = FromHex("05");
    const Octets two = FromHex("05 06");
    const Octets broadcast = FromHex("FF");
    struct Case {
        const std::uint8_t* message;
        const std::uint8_t* source;
        std::uint8_t sourceLength;
        const std::uint8_t* destination;
        std::uint8_t destinationLength;
        const char* log;
    } cases[] = {
        {nullptr, mac.data(), 1, mac.data(), 1, "Buffer is NULL or empty"},
        {npdu.data(), nullptr, 0, mac.data(), 1, "SourceConnectionString is NULL or empty"},
        {npdu.data(), mac.data(), 1, mac.data(), 0, "DestinationConnectionString is NULL or empty"},
        {npdu.data(), two.data(), 2, mac.data(), 1, "Invalid sourceConnectionStringLength for BACnetMSTP"},
        {npdu.data(), mac.data(), 1, two.data(), 2, "Invalid destinationConnectionStringLength for BACnetMSTP"},
        {npdu.data(), broadcast.data(), 1, mac.data(), 1,
         "source MAC 0xFF is the MS/TP broadcast address and is never legal as a station's own source address - "
         "discarding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        StackLogCapture log;
        // Each row breaks one thing only, so the logged reason belongs to that check. A pointer
        // with length 0, as in the third row, is refused like a null one.
        EXPECT_FALSE(link->ProcessIncomingPacket(c.message, c.message == nullptr ? 0 : 4, c.source, c.sourceLength,
                                                 c.destination, c.destinationLength));
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        // No mention of an NPDU means that the frame was dropped before any attempt to decode it.
        EXPECT_FALSE(log.Contains("NPDU"));
    }
    // A frame the network layer refuses is dropped without an answer; a
    // message of a type it does not know is rejected, four times a second at
    // most for one sender.
    StackLogCapture log;
    // The result is true although the NPDU is refused: the link took the frame, and what the
    // network layer makes of it is not reported as a failure. The temporary from FromHex lives
    // until the full call has returned, so its pointer stays valid.
    EXPECT_TRUE(link->ProcessIncomingPacket(FromHex("02 00 10 08").data(), 4, mac.data(), 1, mac.data(), 1));
    EXPECT_TRUE(Host::sent.empty());
    // The host's clock stands still, so all five frames fall within the same second. The first
    // four are answered and the fifth is only logged, yet each call returns true.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(link->ProcessIncomingPacket(FromHex("01 80 20").data(), 3, mac.data(), 1, mac.data(), 1));
    }
    ASSERT_EQ(Host::sent.size(), 4U);
    // 80 marks a network-layer message and the first 03 is Reject-Message-To-Network. The second
    // 03 is the reason, an unknown message type, and 00 00 is the network number.
    EXPECT_EQ(Host::sent[0].octets, "01 80 03 03 00 00");
    EXPECT_EQ(Host::sent[0].connectionString, "05");
    EXPECT_TRUE(log.Contains("Suppressing an unknownNetworkLayerMessageType RejectMessageToNetwork"));
}

TEST_F(DataLinkLayerTest, MstpAnswersWhatIsNetworkNumberToTheSender) {
    // The port needs its database object here, since the answer reports the network number 5 and
    // its configured quality from it.
    ASSERT_TRUE(database_.AddNetworkPortObject(kDevice, 3, BACnetNetworkType::kMstp,
                                               BACnetProtocolLevel::kBacnetApplication, 5,
                                               BACnetNetworkNumberQuality::kConfigured, 4194303));
    ASSERT_NE(layer_.ClaimMstpDataLinkForNetworkPort(kDevice, 3, FromHex("01").data(), 1), nullptr);
    // 12 is What-Is-Network-Number, sent to the broadcast MAC FF.
    ASSERT_TRUE(Receive("01 80 12", "05", "FF", 3));
    ASSERT_EQ(Host::sent.size(), 1u);
    // 13 is Network-Number-Is, 00 05 the network number and 01 says that it is configured. The
    // answer goes to station 05 alone, although the question was a broadcast.
    EXPECT_EQ(Host::sent[0].octets, "01 80 13 00 05 01");
    EXPECT_EQ(Host::sent[0].connectionString, "05");
    EXPECT_EQ(Host::sent[0].networkPortInstance, 3u);
    EXPECT_FALSE(Host::sent[0].broadcast);

    // A send callback that takes fewer octets than given is a failed send.
    Host::shortWrite = true;
    StackLogCapture log;
    // The answer has 6 octets and the callback reports 5. The failed send shows in the result of
    // the receive call, because the answer is sent from within it.
    EXPECT_FALSE(Receive("01 80 12", "05", "FF", 3));
    EXPECT_TRUE(log.Contains("Error occurred while sending the encoded packet, sentBytes=[5] outBufferLength=[6]"));
}

// Only a missing connection string sets the broadcast flag. A MAC of FF is passed on as it stands
// with the flag off, so the host has to look at both.
TEST_F(DataLinkLayerTest, MstpBroadcastsWithoutAMac) {
    ASSERT_NE(layer_.ClaimMstpDataLinkForNetworkPort(kDevice, 3, nullptr, 0), nullptr);
    const auto packet = PacketWithApdu("10 08");
    ASSERT_TRUE(SendMstp(*packet, "", 3, nullptr));
    ASSERT_TRUE(SendMstp(*packet, "05", 3, nullptr));
    ASSERT_TRUE(SendMstp(*packet, "FF", 3, nullptr));
    ASSERT_EQ(Host::sent.size(), 3u);
    EXPECT_TRUE(Host::sent[0].broadcast);
    EXPECT_EQ(Host::sent[0].connectionString, "");
    EXPECT_FALSE(Host::sent[1].broadcast);
    EXPECT_FALSE(Host::sent[2].broadcast);
    EXPECT_EQ(Host::sent[2].connectionString, "FF");
}

// SetMacAddress returns the length it stored, so 0 means refused. A wrong length or a null pointer
// leaves the link without a MAC.
TEST(BACnetDataLinkMSTP, BindingAndMac) {
    BACnetDataLinkMSTP link;
    EXPECT_EQ(link.GetNetworkPortInstance(), BACNET_NETWORK_PORT_DEFAULT);
    EXPECT_EQ(link.SetMacAddress(FromHex("01 02").data(), 2), 0);
    EXPECT_EQ(link.GetMacAddressLength(), 0);
    EXPECT_EQ(link.SetMacAddress(nullptr, 1), 0);
    EXPECT_EQ(link.SetMacAddress(FromHex("07").data(), 1), 1);
    link.BindToNetworkPort(1, 3);
    EXPECT_EQ(link.GetNetworkPortInstance(), 3u);
    EXPECT_TRUE(link.IsBoundTo(1, 3));
    // The link is bound to device 1, so a change from device 2 to 9 does not concern it and must
    // leave it alone. Only the change from 1 to 9 moves the binding, and the port stays 3.
    link.UpdateBoundDeviceInstance(2, 9);
    EXPECT_TRUE(link.IsBoundTo(1, 3));
    link.UpdateBoundDeviceInstance(1, 9);
    EXPECT_TRUE(link.IsBoundTo(9, 3));
    // Reset drops the binding and the MAC together, which brings the link back to the state it was
    // constructed in.
    link.Reset();
    EXPECT_FALSE(link.IsBoundToNetworkPort());
    EXPECT_EQ(link.GetNetworkPortInstance(), BACNET_NETWORK_PORT_DEFAULT);
    EXPECT_EQ(link.GetMacAddressLength(), 0);
    EXPECT_FALSE(link.Loop());
}

// The layer has to pass a new device instance on to its links of each type. Otherwise a later
// claim under the new instance would not match the old binding and would take a second link for
// the same port.
TEST_F(DataLinkLayerTest, BoundDeviceFollowsAnInstanceChange) {
    ASSERT_NE(layer_.ClaimSCDataLinkForNetworkPort(kDevice, 2), nullptr);
    ASSERT_NE(layer_.ClaimMstpDataLinkForNetworkPort(kDevice, 3, nullptr, 0), nullptr);
    layer_.UpdateBoundDeviceInstance(kDevice, 42);
    EXPECT_TRUE(layer_.GetSCDataLink(0)->IsBoundTo(42, 2));
    EXPECT_TRUE(layer_.GetMstpDataLinks()->IsBoundTo(42, 3));
    // The claim under instance 42 has to return the link claimed earlier under instance 1.
    EXPECT_EQ(layer_.ClaimSCDataLinkForNetworkPort(42, 2), layer_.GetSCDataLink(0));
    EXPECT_FALSE(layer_.IsAnySCDataLinkFlagged());
    EXPECT_FALSE(layer_.Loop());
}

TEST(BACnetMSTPPacket, MaxApduLengthOfMstp) {
    BACnetMSTPPacket packet;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    EXPECT_EQ(packet.GetMaxApduLength(), 480);
    EXPECT_EQ(packet.GetNetworkType(), 1);
    BACnetStackErrorContainer error;
    const Octets octets = FromHex("01 00 10 08");
    ASSERT_EQ(packet.Decode(octets.data(), 4, &error), 4);
    // 1476 is above what MS/TP takes. The clone made next must still report 480, so the larger
    // limit does not travel with a copy.
    packet.SetMaxApduLength(1476);
    const std::unique_ptr<BACnetPacket> copy(packet.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMaxApduLength(), 480);
    EXPECT_EQ(copy->GetNetworkType(), 1);
    EXPECT_TRUE(copy->IsValid());
    ASSERT_NE(copy->GetAPDU(), nullptr);
    // The clone has an APDU of its own, so it stays usable after the original is reset below.
    EXPECT_NE(copy->GetAPDU(), packet.GetAPDU());
    packet.Reset();
    EXPECT_EQ(packet.GetMaxApduLength(), 480);
    EXPECT_FALSE(packet.IsValid());

    StackLogCapture log;
    BACnetStackErrorContainer refusal;
    // Zero octets are recorded as a Reject with code 0. The same container is then passed to
    // Encode, where the packet is invalid after its reset, and the record has to change to an
    // Abort.
    EXPECT_EQ(packet.Decode(octets.data(), 0, &refusal), 0);
    EXPECT_EQ(refusal.GetKind(), BACnetStackErrorContainer::kReject);
    EXPECT_EQ(refusal.GetCode(), 0);
    std::uint8_t out[8] = {};
    EXPECT_EQ(packet.Encode(out, sizeof out, &refusal), 0);
    EXPECT_EQ(refusal.GetKind(), BACnetStackErrorContainer::kAbort);
    EXPECT_EQ(refusal.GetCode(), 0);
    EXPECT_TRUE(log.Contains("Invalid object"));
}

// Each call leaves out one service and supplies the other three, so every pointer is shown to be
// required by itself and to have its own message.
TEST(BACnetDataLinkLayerSetUp, RefusesMissingServices) {
    BACnetDataLinkLayer layer;
    BACnetStackCallbackTable callbacks;
    BACnetDatabase database{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    BACnetNetworkLayer networkLayer;
    const BACnetApplicationServicesBinding services{};
    StackLogCapture log;
    EXPECT_FALSE(layer.InitializeServices(nullptr, &database, &networkLayer, &services));
    EXPECT_FALSE(layer.InitializeServices(&callbacks, nullptr, &networkLayer, &services));
    EXPECT_FALSE(layer.InitializeServices(&callbacks, &database, nullptr, &services));
    EXPECT_FALSE(layer.InitializeServices(&callbacks, &database, &networkLayer, nullptr));
    EXPECT_TRUE(log.Contains("Callbacks are NULL"));
    EXPECT_TRUE(log.Contains("Database is NULL"));
    EXPECT_TRUE(log.Contains("NetworkLayer is NULL"));
    EXPECT_TRUE(log.Contains("Application services are NULL"));
}

}  // namespace
}  // namespace ZyrBACnetStack
