#include "stack/app/BACnetAPDUFactory.h"
#include "stack/app/BACnetApplicationEntry.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetRespondingStateMachine.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPDU.h"
#include "stack/network/BACnetPacket.h"
#include "stack/services/BACnetApplicationServicesBinding.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/app/PropertyTestBed.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::PropertyTestBed;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Sent = std::vector<std::string>;

// A data link that keeps the APDU of every packet it is asked to send.
class RecordingDataLink : public BACnetDataLink {
public:
    std::uint8_t GetDataLinkType() const override { return BACnetPacket::kNetworkTypeSC; }
    bool ProcessIncomingPacket(const std::uint8_t*, std::uint16_t, const std::uint8_t*, std::uint8_t,
                               const std::uint8_t*, std::uint8_t) override {
        return false;
    }
    bool ProcessOutgoingPacket(BACnetNetworkDevice*, BACnetNetworkParameters*, BACnetPacket* packet) override {
        sent.push_back(packet->GetAPDU() == nullptr ? "" : ZyrTest::EncodeValue(*packet->GetAPDU()).hex);
        return true;
    }

    Sent sent;
};

// A PDU of a type outside the eight.
class PDUOfTypeNine : public BACnetPDU {
public:
    PDUOfTypeNine() { SetValid(true); }
    BACnetPDU* Clone() const override { return new PDUOfTypeNine(); }
    std::uint8_t GetPDUType() const override { return 9; }
    void Reset() override { BACnetPDU::Reset(); }
    std::string GetName() const override { return "PDUOfTypeNine"; }
};

// What one received message leaves: the answers sent and the log.
struct Dispatched {
    Sent sent;
    std::string log;
};

Dispatched Dispatch(const std::string& hex, const std::function<void(BACnetNetworkParameters&)>& setUp = nullptr) {
    PropertyTestBed bed;
    RecordingDataLink dataLink;
    BACnetPacket incoming;
    incoming.SetAPDUFactory(&BACnetAPDUFactory);
    const ZyrTest::Octets octets = ZyrTest::FromHex(hex);
    BACnetStackErrorContainer error;
    EXPECT_EQ(incoming.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error), octets.size());
    BACnetNetworkParameters networkParameters;
    if (setUp) {
        setUp(networkParameters);
    }
    BACnetPacket outgoing;
    // A confirmed request reaches the dispatch through the responding state
    // machine, as the application-layer entry hands it on: its answer leaves
    // through the transaction the machine keeps for it.
    BACnetDatabase database{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    BACnetNetworkLayer networkLayer;
    const BACnetApplicationServicesBinding services{};
    BACnetRespondingStateMachine machine;
    EXPECT_TRUE(machine.InitializeServices(bed.Callbacks(), &services));
    BACnetApplicationEntry entry;
    entry.InitializeServices(&database, &services, &machine, nullptr);
    EXPECT_TRUE(dataLink.InitializeServices(bed.Callbacks(), &database, &networkLayer, &entry, &BACnetAPDUFactory));
    const BACnetConfirmedRequestPDU* request = incoming.GetConfirmedRequestPDU();
    if (request != nullptr) {
        networkParameters.SetInvokeId(request->GetInvokeId());
        networkParameters.SetMaxApduLengthAccepted(static_cast<std::uint8_t>(request->GetMaxApduLengthAccepted()));
        networkParameters.SetMaxSegmentsAccepted(static_cast<std::uint8_t>(request->GetMaxSegmentsAccepted()));
        networkParameters.SetSegmentedResponseAccepted(request->IsSegmentedResponseAccepted());
    }
    Dispatched dispatched;
    dispatched.log = ZyrTest::CaptureStackLog([&] {
        if (request != nullptr) {
            machine.RunStateMachine(&bed.Device(), &dataLink, &incoming, &networkParameters, &outgoing, {});
        } else {
            BACnetBusinessLogic::ProcessMessage(bed.Callbacks(), &bed.Device(), &incoming, &dataLink,
                                                &networkParameters, &outgoing);
        }
    });
    dispatched.sent = dataLink.sent;
    return dispatched;
}

// GetAlarmSummary, invoke id 7, in an NPDU that asks for a reply: a service
// the stack has no processor for.
constexpr const char* kGetAlarmSummary = "01 04 00 05 07 03";

TEST(BACnetBusinessLogicDispatch, RejectsAConfirmedServiceWithoutProcessor) {
    const Dispatched dispatched = Dispatch(kGetAlarmSummary);
    // Reject, invoke id 7, unrecognized-service.
    EXPECT_EQ(dispatched.sent, Sent{"60 07 09"});
    EXPECT_TRUE(
        ZyrTest::Contains(dispatched.log, "Confirmed Service=[getAlarmSummary] is not supported by this device"))
        << dispatched.log;
}

TEST(BACnetBusinessLogicDispatch, DropsAConfirmedRequestReceivedAsABroadcast) {
    const struct {
        const char* what;
        const char* hex;
        std::function<void(BACnetNetworkParameters&)> setUp;
    } cases[] = {
        {"a BACnet/IP Original-Broadcast-NPDU", kGetAlarmSummary,
         [](BACnetNetworkParameters& np) { np.SetBvlcFunction(BACnetNetworkParameters::kOriginalBroadcastNpdu); }},
        {"to the global broadcast network", "01 24 FF FF 00 FF 00 05 07 03", nullptr},
        {"flagged as a broadcast by the data link", kGetAlarmSummary,
         [](BACnetNetworkParameters& np) { np.SetBroadcast(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Dispatched dispatched = Dispatch(c.hex, c.setUp);
        EXPECT_EQ(dispatched.sent, Sent{});
        EXPECT_FALSE(ZyrTest::Contains(dispatched.log, "Confirmed Service=[getAlarmSummary]")) << dispatched.log;
    }
    // A unicast over BACnet/IP is answered.
    EXPECT_EQ(
        Dispatch(kGetAlarmSummary,
                 [](BACnetNetworkParameters& np) { np.SetBvlcFunction(BACnetNetworkParameters::kOriginalUnicastNpdu); })
            .sent,
        Sent{"60 07 09"});
}

TEST(BACnetBusinessLogicDispatch, SendsNothingForWhatIsNotAnswered) {
    const struct {
        const char* what;
        const char* hex;
        const char* log;
    } cases[] = {
        {"Who-Has for an object the device lacks", "01 00 10 07 2C 00 00 00 09",
         "Did not find an object with the objectType=[analogInput], objectInstance=[9]"},
        {"Simple-ACK", "01 00 20 07 0F", nullptr},
        {"Error", "01 00 50 07 0C 91 02 91 20", nullptr},
        {"Reject", "01 00 60 07 09", nullptr},
        {"Abort", "01 00 71 07 00", nullptr},
        {"Segment-ACK", "01 00 40 07 00 01", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Dispatched dispatched = Dispatch(c.hex);
        EXPECT_EQ(dispatched.sent, Sent{});
        if (c.log != nullptr) {
            EXPECT_TRUE(ZyrTest::Contains(dispatched.log, c.log)) << dispatched.log;
        } else {
            EXPECT_EQ(dispatched.log, "");
        }
    }

    PropertyTestBed bed;
    RecordingDataLink dataLink;
    BACnetPacket incoming;
    incoming.InsertAPDUAndTakeOwnership(new PDUOfTypeNine());
    BACnetNetworkParameters networkParameters;
    BACnetPacket outgoing;
    const std::string log = ZyrTest::CaptureStackLog([&] {
        BACnetBusinessLogic::ProcessMessage(bed.Callbacks(), &bed.Device(), &incoming, &dataLink, &networkParameters,
                                            &outgoing);
    });
    EXPECT_TRUE(ZyrTest::Contains(log, "Invalid PDU type=[9]")) << log;
    EXPECT_TRUE(ZyrTest::Contains(log, "Outgoing packet is not valid, not sending anything")) << log;
    EXPECT_EQ(dataLink.sent, Sent{});
}

TEST(BACnetBusinessLogicDispatch, NamesTheFirstMissingArgument) {
    PropertyTestBed bed;
    RecordingDataLink dataLink;
    BACnetPacket incoming;
    BACnetPacket outgoing;
    BACnetNetworkParameters networkParameters;
    const struct {
        BACnetStackCallbackTable* callbacks;
        BACnetDBDevice* device;
        BACnetPacket* incoming;
        BACnetDataLink* dataLink;
        BACnetNetworkParameters* networkParameters;
        BACnetPacket* outgoing;
        const char* log;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Callback interface does not exist"},
        {bed.Callbacks(), nullptr, nullptr, nullptr, nullptr, nullptr, "Device does not exist"},
        {bed.Callbacks(), &bed.Device(), nullptr, nullptr, nullptr, nullptr, "Incoming packet does not exist"},
        {bed.Callbacks(), &bed.Device(), &incoming, nullptr, nullptr, nullptr, "Network parameters does not exist"},
        {bed.Callbacks(), &bed.Device(), &incoming, nullptr, &networkParameters, nullptr, "Router does not exist"},
        {bed.Callbacks(), &bed.Device(), &incoming, &dataLink, &networkParameters, nullptr,
         "Outgoing packet does not exist"},
        {bed.Callbacks(), &bed.Device(), &incoming, &dataLink, &networkParameters, &outgoing,
         "Incoming apdu does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        const std::string log = ZyrTest::CaptureStackLog([&] {
            BACnetBusinessLogic::ProcessMessage(c.callbacks, c.device, c.incoming, c.dataLink, c.networkParameters,
                                                c.outgoing);
        });
        EXPECT_TRUE(ZyrTest::Contains(log, std::string("BACnetBusinessLogic::ProcessMessage() in file")) &&
                    ZyrTest::Contains(log, c.log))
            << log;
    }
}

// The answer to a refused confirmed request, from the error container, with
// the request's invoke id.
TEST(BACnetBusinessLogicDispatch, BuildsTheAnswerFromTheErrorContainer) {
    const auto container = [](const std::function<void(BACnetStackErrorContainer&)>& fill) {
        BACnetStackErrorContainer error;
        fill(error);
        return error;
    };
    const struct {
        const char* what;
        BACnetStackErrorContainer error;
        std::uint32_t serviceChoice;
        const char* hex;
    } cases[] = {
        {"nothing recorded", BACnetStackErrorContainer(), 12, nullptr},
        {"a reject", container([](auto& e) { e.SetReject(9); }), 12, "60 2A 09"},
        {"an abort, from the server", container([](auto& e) { e.SetAbort(4); }), 12, "71 2A 04"},
        {"an error", container([](auto& e) { e.SetError(2, 32); }), 12, "50 2A 0C 91 02 91 20"},
        {"AddListElement: a ChangeList-Error with the first failed element",
         container([](auto& e) { e.SetError(2, 37, 3); }), 8, "50 2A 08 0E 91 02 91 25 0F 19 03"},
        {"RemoveListElement without a first failed element: 0", container([](auto& e) { e.SetError(2, 37); }), 9,
         "50 2A 09 0E 91 02 91 25 0F 19 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<BACnetPDU> pdu(BACnetBusinessLogic::CreateErrorPDU(&c.error, c.serviceChoice, 0x2A));
        if (c.hex == nullptr) {
            EXPECT_EQ(pdu, nullptr);
            continue;
        }
        ASSERT_NE(pdu, nullptr);
        EXPECT_EQ(ZyrTest::EncodeValue(*pdu).hex, c.hex);
    }
    EXPECT_EQ(BACnetBusinessLogic::CreateErrorPDU(nullptr, 12, 1), nullptr);
}

// The least of the device's Max_APDU_Length_Accepted, the network's limit
// and the peer's.
TEST(BACnetBusinessLogicDispatch, LimitsAnAnswerToWhatEveryoneAccepts) {
    const struct {
        const char* what;
        std::uint32_t deviceLimit;  // 0: the device's default, 1476
        std::uint8_t networkType;
        std::uint8_t peerCode;
        std::uint32_t octets;
        const char* log;
    } cases[] = {
        {"BACnet/IP, a peer of 480", 0, BACnetPacket::kNetworkTypeIPv4, 3, 480, nullptr},
        {"MS/TP carries 480", 0, BACnetPacket::kNetworkTypeMSTP, 5, 480, nullptr},
        {"BACnet/SC, a peer of 1476", 0, BACnetPacket::kNetworkTypeSC, 5, 1476, nullptr},
        {"the device's own limit", 206, BACnetPacket::kNetworkTypeSC, 5, 206, nullptr},
        // A reserved code counts as the 50 octets every device takes.
        {"a reserved peer code", 0, BACnetPacket::kNetworkTypeSC, 6, 50, nullptr},
        {"an unknown network type", 0, 7, 5, 0, "Not supported network type: [7]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyTestBed bed;
        if (c.deviceLimit != 0) {
            bed.Host().Hold(ObjectType::kDevice, PropertyTestBed::kDevice, Property::kMaxApduLengthAccepted,
                            ZyrTest::FakePropertyHost::UInt{c.deviceLimit});
        }
        std::uint32_t octets = 0;
        const std::string log = ZyrTest::CaptureStackLog([&] {
            octets = BACnetBusinessLogic::GetMaxAPDULength(&bed.Device(), bed.Callbacks(), c.networkType, c.peerCode);
        });
        EXPECT_EQ(octets, c.octets);
        if (c.log != nullptr) {
            EXPECT_TRUE(ZyrTest::Contains(log, c.log)) << log;
        }
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
