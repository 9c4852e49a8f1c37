#include "stack/db/BACnetDBDevice.h"
#include "stack/network/BACnetBVLL.h"
#include "stack/network/BACnetIPPacket.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/sc/BACnetStackNetworkPortIpv4.h"
#include "tests/stack/network/BipTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack::BipTest {
namespace {

using ZyrTest::CaptureStackLog;
using ZyrTest::Contains;
using Frames = std::vector<Sent>;

// Who-Is for every device, behind a local NPDU.
const std::string kWhoIs = "01 00 10 08";
// ReadProperty of Device 1's Object_Name, invoke id 1.
const std::string kReadProperty = "01 04 00 05 01 0C 0C 02 00 00 01 19 4D";

class DataLinkIPv4Test : public BipTestBed {
protected:
    // The BACnet_IP_Mode of the port.
    std::uint8_t IpMode() {
        auto* port =
            dynamic_cast<BACnetStackNetworkPortIpv4*>(stack_.GetDatabase()->GetMainDevice()->GetNetworkPort(kPort));
        return port == nullptr ? 0xFF : port->GetBacnetIpMode();
    }

    // Registered with the BBMD at `bbmd` for 60 seconds at time 1000.
    void Register(const std::string& bbmd) {
        const Octets address = FromHex(bbmd);
        ASSERT_TRUE(link_->RegisterAsForeignDevice(address.data(), 6, 60));
        ASSERT_EQ(BipHost::Take(), (Frames{{"81 05 00 06 00 3C", Hex(address), false, kPort}}));
        ASSERT_TRUE(Receive(Result("00 00"), bbmd));
        ASSERT_TRUE(link_->IsRegisteredAsForeignDevice());
    }
};

TEST_F(DataLinkIPv4Test, FramesThatCannotBeReadAreRefused) {
    struct Case {
        const char* what;
        std::string frame;
        std::string from;
        const char* log;
    } cases[] = {
        {"a 4-octet source", Frame("0A", kWhoIs), "C0 A8 01 14", "Invalid sourceConnectionStringLength for BACnetIPv4"},
        {"no source", Frame("0A", kWhoIs), "", "SourceConnectionString is NULL or empty"},
        {"no frame", "", kPeerA, "Buffer is NULL or empty"},
        {"another type", "82 0A 00 08 01 00 10 08", kPeerA, "Failed to decode the incoming BVLL"},
        {"Secure-BVLL", "81 0C 00 04", kPeerA, "Failed to decode the incoming BVLL"},
        {"a length below its own header", "81 05 00 05 00 3C", kPeerA,
         "BVLC declared length is shorter than this message's own header. declaredLength=[5], headerLength=[6]"},
        {"no NPDU", "81 0A 00 04", kPeerA, "buffer is empty when an NPDU is expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Octets frame = FromHex(c.frame);
        const Octets from = FromHex(c.from);
        bool processed = true;
        const std::string log = CaptureStackLog([&] {
            processed = link_->ProcessIncomingPacket(
                frame.empty() ? nullptr : frame.data(), static_cast<std::uint16_t>(frame.size()),
                from.empty() ? nullptr : from.data(), static_cast<std::uint8_t>(from.size()), nullptr, 0);
        });
        EXPECT_FALSE(processed);
        EXPECT_TRUE(Contains(log, c.log)) << log;
        EXPECT_TRUE(BipHost::Take().empty());
    }
}

TEST_F(DataLinkIPv4Test, BbmdFunctionsOfAnIdleBbmdAreAnsweredWithTheirNak) {
    const struct {
        const char* frame;
        const char* nak;
    } cases[] = {
        {"81 01 00 0E C0 A8 01 0A BA C0 FF FF FF FF", "00 10"},
        {"81 02 00 04", "00 20"},
        {"81 05 00 06 00 3C", "00 30"},
        {"81 06 00 04", "00 40"},
        {"81 08 00 0A C0 A8 01 14 BA C0", "00 50"},
        {"81 09 00 08 01 00 10 08", "00 60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_TRUE(Receive(c.frame, kPeerA));
        EXPECT_EQ(BipHost::Take(), (Frames{{Result(c.nak), kPeerA, false, kPort}}));
    }
    // The table is never written through BVLL, whether the BBMD is on or off.
    EnableBbmd({{kOwnAddress, "FF FF FF FF"}}, 0);
    EXPECT_TRUE(Receive(cases[0].frame, kPeerA));
    EXPECT_EQ(BipHost::Take(), (Frames{{Result("00 10"), kPeerA, false, kPort}}));

    // Acknowledgements and a result nobody waits for are taken in silence.
    for (const char* quiet : {"81 03 00 0E C0 A8 01 0A BA C0 FF FF FF FF", "81 07 00 04", "81 00 00 06 00 00"}) {
        EXPECT_TRUE(Receive(quiet, kPeerA)) << quiet;
    }
    EXPECT_TRUE(BipHost::Take().empty());
}

TEST_F(DataLinkIPv4Test, BroadcastAnswersGoToTheSubnetAndUnicastOnesToTheAsker) {
    const std::string bbmd = "C0 A8 01 01 BA C0";
    for (const char* origin :
         {"C0 A8 02 14 BA C0", "00 00 00 00 BA C0", "FF FF FF FF BA C0", "E0 00 00 01 BA C0", "C0 A8 02 14 00 00"}) {
        SCOPED_TRACE(origin);
        EXPECT_TRUE(Receive(Forwarded(origin, kWhoIs), bbmd));
        const Frames sent = BipHost::Take();
        ASSERT_EQ(sent.size(), 1U);
        // The I-Am to a Who-Is goes out as a broadcast: to this port's
        // subnet, wherever the asker is.
        EXPECT_EQ(sent[0].frame.substr(0, 5), "81 0B");
        EXPECT_TRUE(sent[0].broadcast);
        EXPECT_EQ(sent[0].to, kOwnSubnet);
    }
    // A unicast request is answered where it came from.
    EXPECT_TRUE(Receive(Frame("0A", kReadProperty), kPeerA));
    const Frames answer = BipHost::Take();
    ASSERT_EQ(answer.size(), 1U);
    EXPECT_EQ(answer[0].frame.substr(0, 5), "81 0A");
    EXPECT_EQ(answer[0].frame.substr(18, 8), "30 01 0C") << answer[0].frame;
    EXPECT_EQ(answer[0].to, kPeerA);
    EXPECT_FALSE(answer[0].broadcast);
}

// A confirmed request that fails to decode is answered only when it is
// addressed to this stack's device, from the device's own address: never in
// the name of the station it was sent to.
TEST_F(DataLinkIPv4Test, AMalformedRequestIsAnsweredOnlyForTheStacksOwnDevice) {
    // ReadProperty without parameters, invoke id 7, and a first segment
    // proposing window 0.
    const std::string noParameters = "00 05 07 0C";
    const std::string windowZero = "08 75 07 00 00 0C";
    struct Case {
        const char* what;
        std::string npdu;
        std::string answer;  // the NPDU answered; empty: none
    } cases[] = {
        {"on this network", "01 04 " + noParameters, "01 00 60 07 05"},
        {"from network 7 through a router", "01 0C 00 07 01 0A " + noParameters, "01 20 00 07 01 0A FF 60 07 05"},
        {"to station 05 of network 9", "01 24 00 09 01 05 FF " + noParameters, ""},
        {"from network 7 to station 05 of network 9", "01 2C 00 09 01 05 00 07 01 0A FF " + noParameters, ""},
        {"to every network", "01 24 FF FF 00 FF " + noParameters, ""},
        {"a window of 0 on this network", "01 04 " + windowZero, "01 00 71 07 07"},
        {"a window of 0 to station 05 of network 9", "01 24 00 09 01 05 FF " + windowZero, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureStackLog([&] { Receive(Frame("0A", c.npdu), kPeerA); });
        const Frames expected = c.answer.empty() ? Frames{} : Frames{{Frame("0A", c.answer), kPeerA, false, kPort}};
        EXPECT_EQ(BipHost::Take(), expected);
    }
}

// The BVLC function an outgoing message takes, by the record's function,
// the APDU and the registration.
TEST_F(DataLinkIPv4Test, OutgoingMessagesChooseTheirBvll) {
    const auto apduOf = [](const std::string& npdu) {
        auto packet = std::make_unique<BACnetIPPacket>();
        const Octets frame = FromHex(Frame("0A", npdu));
        EXPECT_NE(packet->Decode(frame.data(), static_cast<std::uint16_t>(frame.size()), nullptr), 0);
        return packet;
    };
    const auto confirmed = apduOf(kReadProperty);
    const auto iAm = apduOf("01 00 10 00 C4 02 00 00 01 22 05 C4 91 00 21 0F");
    const auto whoIs = apduOf(kWhoIs);
    struct Case {
        const char* what;
        std::uint8_t recordFunction;
        const BACnetPacket* packet;
        bool registered;
        std::uint8_t function;
        bool broadcast;
    } cases[] = {
        {"unicast request", 10, confirmed.get(), false, 10, false},
        {"broadcast Who-Is", 11, whoIs.get(), false, 11, true},
        {"I-Am answering a forwarded Who-Is", 4, iAm.get(), false, 11, true},
        {"answer to a forwarded ReadProperty", 4, confirmed.get(), false, 10, false},
        {"answer to a distributed broadcast, BBMD off", 9, whoIs.get(), false, 9, false},
        // From here on registered as a foreign device.
        {"broadcast Who-Is of a foreign device", 11, whoIs.get(), true, 9, false},
        {"broadcast confirmed request of a foreign device", 11, confirmed.get(), true, 11, true},
        {"I-Am of a foreign device answering a forwarded Who-Is", 4, iAm.get(), true, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.registered && !link_->IsRegisteredAsForeignDevice()) {
            Register(kRemoteA);
        }
        BACnetNetworkParameters record;
        record.SetBvlcFunction(c.recordFunction);
        BACnetBVLL bvll;
        bool broadcast = !c.broadcast;
        ASSERT_TRUE(link_->PrepareOutgoingBvllWithAPDU(&record, c.packet->GetAPDU(), &bvll, &broadcast));
        EXPECT_EQ(bvll.GetFunction(), c.function);
        EXPECT_EQ(broadcast, c.broadcast);
    }
    BACnetNetworkParameters record;
    record.SetBvlcFunction(2);
    BACnetBVLL bvll;
    bool broadcast = false;
    EXPECT_TRUE(Contains(CaptureStackLog([&] {
                             EXPECT_FALSE(
                                 link_->PrepareOutgoingBvllWithAPDU(&record, whoIs->GetAPDU(), &bvll, &broadcast));
                         }),
                         "PANIC - do not know how to handle bvll function=[2] here"));
}

TEST_F(DataLinkIPv4Test, ForeignDeviceRegistrationAnnouncesTheDeviceAndLapses) {
    const Octets bbmd = FromHex(kRemoteA);
    ASSERT_TRUE(link_->RegisterAsForeignDevice(bbmd.data(), 6, 60));
    EXPECT_EQ(BipHost::Take(), (Frames{{"81 05 00 06 00 3C", kRemoteA, false, kPort}}));
    EXPECT_TRUE(link_->IsRegistrationPending());

    // A result from anyone else is not the BBMD's answer.
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_TRUE(Receive(Result("00 00"), kRemoteB)); }),
                         "it did not arrive from the registered BBMD"));
    EXPECT_FALSE(link_->IsRegisteredAsForeignDevice());

    EXPECT_TRUE(Receive(Result("00 00"), kRemoteA));
    EXPECT_TRUE(link_->IsRegisteredAsForeignDevice());
    EXPECT_EQ(IpMode(), BACnetIPMode::kForeign);
    // Announced once, through the BBMD.
    Frames sent = BipHost::Take();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].frame.substr(0, 5), "81 09");
    EXPECT_EQ(sent[0].frame.substr(12, 17), "01 20 FF FF 00 FF") << "to every network";
    EXPECT_EQ(sent[0].to, kRemoteA);
    EXPECT_FALSE(sent[0].broadcast);
    // A local Who-Is is answered through the BBMD as well.
    EXPECT_TRUE(Receive(Frame("0B", kWhoIs), kPeerA));
    sent = BipHost::Take();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].frame.substr(0, 5), "81 09");
    EXPECT_EQ(sent[0].to, kRemoteA);

    // Renewed at half the time-to-live; a renewal that is not answered
    // lets the registration lapse. Still wanted, it is tried again at once,
    // then every half time-to-live.
    const struct {
        std::uint64_t now;
        bool lapses;
        bool registers;
    } steps[] = {{1029, false, false}, {1030, false, true},  {1060, false, true},
                 {1061, true, true},   {1090, false, false}, {1091, false, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.now);
        BipHost::now = step.now;
        EXPECT_EQ(link_->Loop(), step.lapses);
        const Frames expected = step.registers ? Frames{{"81 05 00 06 00 3C", kRemoteA, false, kPort}} : Frames{};
        EXPECT_EQ(BipHost::Take(), expected);
    }
    EXPECT_FALSE(link_->IsRegisteredAsForeignDevice());
    EXPECT_TRUE(link_->IsRegistrationPending());
    EXPECT_EQ(IpMode(), BACnetIPMode::kNormal);
    // No longer wanted: nothing more is sent.
    link_->EndForeignDeviceRegistration();
    EXPECT_FALSE(link_->IsRegistrationPending());
    BipHost::now = 5000;
    EXPECT_FALSE(link_->Loop());
    EXPECT_TRUE(BipHost::Take().empty());
}

TEST_F(DataLinkIPv4Test, ARefusedRegistrationEndsItUntilItsNextAttempt) {
    const Octets bbmd = FromHex(kRemoteA);
    ASSERT_TRUE(link_->RegisterAsForeignDevice(bbmd.data(), 6, 60));
    BipHost::Take();
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(Receive(Result("00 30"), kRemoteA)); }),
                         "Received RegisterForeignDeviceNak, resetting ForeignDevice flags and settings"));
    EXPECT_FALSE(link_->IsRegistrationPending());
    EXPECT_FALSE(link_->IsRegisteredAsForeignDevice());
    EXPECT_TRUE(BipHost::Take().empty());
    BipHost::now = 1029;
    EXPECT_FALSE(link_->Loop());
    EXPECT_TRUE(BipHost::Take().empty());
    BipHost::now = 1030;
    EXPECT_FALSE(link_->Loop());
    EXPECT_EQ(BipHost::Take(), (Frames{{"81 05 00 06 00 3C", kRemoteA, false, kPort}}));
    EXPECT_FALSE(link_->RegisterAsForeignDevice(bbmd.data(), 6, 0));
    EXPECT_FALSE(link_->RegisterAsForeignDevice(bbmd.data(), 4, 60));
}

// What the host heard of the registration: true when it came up, false
// when it ended.
struct Registrations {
    static inline std::vector<bool> told;
    static void Changed(std::uint32_t, std::uint32_t, bool registered) { told.push_back(registered); }
};

// The BBMD's answer to a renewal: an ACK keeps the registration; a NAK
// ends it, the host is told and the port's foreign-device properties go.
TEST_F(DataLinkIPv4Test, ARefusedRenewalEndsTheRegistrationAndTellsTheHost) {
    const struct {
        const char* answer;
        bool registered;
        std::vector<bool> told;  // after the "up" of the first registration
    } cases[] = {
        {"81 00 00 06 00 00", true, {}},
        {"81 00 00 06 00 30", false, {false}},  // Register-Foreign-Device NAK
        {"81 00 00 06 00 60", false, {false}},  // no NAK of a registration, taken as a refusal
    };
    stack_.GetCallbacks()->CallbackForeignDeviceRegistration = &Registrations::Changed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Registrations::told.clear();
        BipHost::now = 1000;
        Register(kRemoteA);
        BipHost::Take();  // the I-Am it announces itself with
        ASSERT_EQ(Registrations::told, std::vector<bool>{true});
        ASSERT_EQ(IpMode(), BACnetIPMode::kForeign);
        Registrations::told.clear();
        BipHost::now = 1030;
        link_->Loop();
        ASSERT_EQ(BipHost::Take(), (Frames{{"81 05 00 06 00 3C", kRemoteA, false, kPort}})) << "the renewal";
        CaptureStackLog([&] { Receive(c.answer, kRemoteA); });
        EXPECT_EQ(link_->IsRegisteredAsForeignDevice(), c.registered);
        EXPECT_EQ(Registrations::told, c.told);
        EXPECT_EQ(IpMode(), c.registered ? BACnetIPMode::kForeign : BACnetIPMode::kNormal);
        link_->EndForeignDeviceRegistration();
        BipHost::Take();
    }
    // A first registration refused was never up: the host hears nothing.
    Registrations::told.clear();
    const Octets bbmd = FromHex(kRemoteA);
    ASSERT_TRUE(link_->RegisterAsForeignDevice(bbmd.data(), 6, 60));
    CaptureStackLog([&] { Receive(Result("00 30"), kRemoteA); });
    EXPECT_TRUE(Registrations::told.empty());
    stack_.GetCallbacks()->CallbackForeignDeviceRegistration = nullptr;
}

// A port is added before the host knows its address, without a fault; the
// host then gives it its address, subnet and UDP port, and its broadcasts
// go to that subnet on that port. An address without its parts is refused.
TEST_F(DataLinkIPv4Test, APortIsGivenItsAddressAfterItIsAdded) {
    constexpr std::uint32_t kSecondPort = 2;
    const std::string log = CaptureStackLog([&] {
        ASSERT_TRUE(stack_.AddNetworkPortObjectWithNetworkNumber(
            kDevice, kSecondPort, BACnetNetworkType::kIpv4, BACnetProtocolLevel::kBacnetApplication, 0,
            BACnetNetworkNumberQuality::kUnknown, BACNET_NETWORK_PORT_DEFAULT));
    });
    EXPECT_FALSE(Contains(log, "Failed to get the IpAddress")) << log;
    auto* second = static_cast<BACnetDataLinkIPv4*>(stack_.GetDataLinkLayer()->FindDataLinkForNetworkPort(kSecondPort));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Hex(second->GetBroadcastAddress().data(), 6), "FF FF FF FF BA C0");

    const Octets ip = FromHex("0A 01 02 03");
    const Octets mask = FromHex("FF FF F0 00");
    CaptureStackLog([&] {
        EXPECT_FALSE(stack_.SetIpPortAddress(kDevice, kSecondPort, nullptr, mask.data(), 47809));
        EXPECT_FALSE(stack_.SetIpPortAddress(kDevice, kSecondPort, ip.data(), nullptr, 47809));
        EXPECT_FALSE(stack_.SetIpPortAddress(kDevice, kSecondPort, ip.data(), mask.data(), 0));
        EXPECT_FALSE(stack_.SetIpPortAddress(kDevice, 9, ip.data(), mask.data(), 47809)) << "no such port";
    });
    ASSERT_TRUE(stack_.SetIpPortAddress(kDevice, kSecondPort, ip.data(), mask.data(), 47809));
    EXPECT_EQ(Hex(second->GetBroadcastAddress().data(), 6), "0A 01 0F FF BA C1");
    Octets shown(6);
    Octets shownMask(4);
    ASSERT_TRUE(stack_.GetHostInfoFromNetworkPort(kDevice, kSecondPort, shown.data(), 6, shownMask.data(), 4));
    EXPECT_EQ(Hex(shown), "0A 01 02 03 BA C1");
    EXPECT_EQ(shownMask, mask);
}

TEST_F(DataLinkIPv4Test, LoopWithoutAClockDoesNothing) {
    Register(kRemoteA);
    EnableBbmd({{kOwnAddress, "FF FF FF FF"}}, 0);
    ASSERT_TRUE(Receive("81 05 00 06 00 3C", kPeerA));
    BipHost::Take();
    stack_.GetCallbacks()->CallbackGetSystemTime = nullptr;
    BipHost::now = 5000;
    EXPECT_FALSE(link_->Loop());
    EXPECT_TRUE(link_->IsRegisteredAsForeignDevice());
    EXPECT_EQ(link_->GetBBMD()->GetForeignDeviceTable().size(), 1U);
}

TEST_F(DataLinkIPv4Test, AShortSendIsAFailure) {
    BipHost::shortSends = true;
    const Octets bbmd = FromHex(kRemoteA);
    EXPECT_TRUE(Contains(CaptureStackLog([&] { EXPECT_FALSE(link_->RegisterAsForeignDevice(bbmd.data(), 6, 60)); }),
                         "Error occurred while sending the encoded packet, sentBytes=[5] outBufferLength=[6]"));
}

}  // namespace
}  // namespace ZyrBACnetStack::BipTest
