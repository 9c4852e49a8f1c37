// The hub's stack as a client over real TLS on loopback: it sends a
// ReadProperty through its own hub function to a device's connection, and
// the device's answer, whole or in segments of several windows, reaches
// the host.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hub/host/ScPortBinding.h"
#include "hub/host/StackApi.h"
#include "stack/api/BACnetStackAPI.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/app/BACnetStackSentConfirmedRequests.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/interface/BACnetInterface.h"
#include "tests/support/ApduTestMessages.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/OctetText.h"
#include "tests/support/ProcessStackHub.h"
#include "tests/support/ScTransportTestBed.h"

namespace ZyrTest {
namespace {

using ZyrBACnetStack::BACnetInterface;
namespace Constants = ZyrBACnetStack::BACnetStackConstants;

constexpr std::uint32_t kDevice = 260001;
constexpr std::uint32_t kPort = 2;

// The host's side of the stack that the test plays: the answers it is told of.
struct Host {
    struct Answer {
        std::uint8_t invokeId;
        std::uint32_t serviceChoice;
        Octets octets;
        std::string connection;
    };
    // Static because the stack calls back through a plain function pointer, with no object to
    // carry. It outlives a single test, so SetUp() empties it.
    static inline std::vector<Answer> answers;

    static void ComplexAck(std::uint8_t invokeId, std::uint32_t serviceChoice, const std::uint8_t* ack,
                           std::uint32_t length, const std::uint8_t* connection, std::uint8_t connectionLength,
                           std::uint32_t, std::uint16_t, const std::uint8_t*, std::uint8_t) {
        // The octets and the connection name are copied, so an answer stays readable after the
        // callback has returned.
        answers.push_back({invokeId, serviceChoice, Octets(ack, ack + length),
                           std::string(reinterpret_cast<const char*>(connection), connectionLength)});
    }
};

struct ClientOverTls : ::testing::Test {
    // The order of the members matters: binding is built from bed's transport and log, so bed must
    // come first. Destruction runs the other way, so the device, whose pump uses both, goes before
    // them.
    ScTransportTestBed bed;
    ZyrSc::ScPortBinding binding{kPort, bed.transport, ZyrSc::ProcessStackApi(), bed.log,
                                 bed.transport.RepeatedLines()};
    std::unique_ptr<ScTestPeer> device;
    std::string connection;  // the device's connection as the stack names it

    // The pump of the device's waits: the transport, its status changes and
    // one tick of the stack.
    void Pump() {
        bed.transport.ServiceListener();
        binding.Tick();
        BACnetStack_Tick();
    }

    void SetUp() override {
        ASSERT_TRUE(bed.Listen());
        Host::answers.clear();
        binding.RegisterCallbacks();
        // Set after RegisterCallbacks(), so that the registration cannot replace the test's own
        // callback.
        BACnetInterface::Instance().GetCallbacks()->CallbackReceivedComplexAck = &Host::ComplexAck;
        ASSERT_TRUE(StartProcessStackHub(kDevice, kPort, bed.uri, 10));

        device = std::make_unique<ScTestPeer>(bed.PeerOptions(bed.deviceCert), [this] { Pump(); });
        ASSERT_TRUE(device->Connect());
        const BvlcSc::Vmac vmac = {0x02, 0x00, 0x00, 0x00, 0x00, 0x07};
        const BvlcSc::Uuid uuid = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                   0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x07};
        ASSERT_TRUE(device->SendBinary(BvlcSc::ConnectRequest(vmac, uuid, 1, BvlcSc::WithHello())));
        const auto accept = ReceiveFromHub();
        ASSERT_TRUE(accept && accept->function == BvlcSc::kConnectAccept);
        // The hub must know exactly one peer once it has accepted the connection. That peer is the
        // device, and its connection string is what Read() uses to address requests.
        const auto& peers = BACnetInterface::Instance().GetDataLinkLayer()->GetSCDataLink(0)->GetHubFunctionPeers();
        ASSERT_EQ(peers.GetPeers().size(), 1u);
        connection = peers.GetPeers().front()->connectionString;
    }

    // Gives no value when nothing arrives within ten seconds or when the message is not binary, so
    // callers test the result before they use it.
    std::optional<BvlcSc::Parsed> ReceiveFromHub() {
        const auto message = device->Receive(std::chrono::seconds(10));
        if (!message || message->opcode != WsOpcode::Binary) {
            return std::nullopt;
        }
        return BvlcSc::Parse(message->payload);
    }
    // The APDU of the next Encapsulated-NPDU from the hub (a local NPDU).
    Octets ReceiveApdu() {
        // Other messages are skipped, and each new wait has its own ten seconds. The first two
        // octets of the payload are the NPDU's version and control, and the rest is the APDU. An
        // empty result means that the wait failed.
        for (;;) {
            const auto message = ReceiveFromHub();
            if (!message) {
                return {};
            }
            if (message->function == BvlcSc::kEncapsulatedNpdu && message->payload.size() > 2) {
                return Octets(message->payload.begin() + 2, message->payload.end());
            }
        }
    }
    bool SendApdu(const Octets& apdu, std::uint16_t messageId) {
        return device->SendBinary(BvlcSc::EncapsulatedNpdu(Apdu::Npdu(apdu, false), messageId));
    }
    // A ReadProperty of Device 7's `property` by the hub's stack; its invoke id.
    std::uint8_t Read(std::uint8_t property) {
        // The object type 8 and the instance 7 stand low octet first, and the property is the
        // eighth octet. The record has 15 octets, which must agree with the length passed to
        // SendReadProperty() below.
        const Octets record = FromHex("00 08 00 07 00 00 00 " + Hex(Octets{property}) + " 00 00 00 00 00 00 00");
        // The peer points into the fixture's connection string and owns nothing, so that string
        // must stay unchanged during the call. Its length has to fit in one octet.
        const ZyrBACnetStack::BACnetClientPeer peer{reinterpret_cast<const std::uint8_t*>(connection.data()),
                                                    static_cast<std::uint8_t>(connection.size()),
                                                    kPort,
                                                    0,
                                                    nullptr,
                                                    0};
        std::uint8_t invokeId = 0;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a refusal the test goes on with whatever id was left.
        EXPECT_TRUE(BACnetInterface::Instance().SendReadProperty(&invokeId, 12, peer, 1, record.data(), 15));
        return invokeId;
    }
};

TEST_F(ClientOverTls, AReadPropertyToADeviceIsAnsweredWholeOrInSegmentsOfSeveralWindows) {
    // An answer in one APDU.
    const std::uint8_t first = Read(77);
    const Octets request = ReceiveApdu();
    EXPECT_EQ(request, FromHex("02 45 " + Hex(Octets{first}) + " 0C 0C 02 00 00 07 19 4D"));
    const Octets name = FromHex("0C 02 00 00 07 19 4D 3E 75 07 00 64 65 76 69 63 65 3F");
    // The answer's header is three octets: PDU type, invoke id and service choice. The host is
    // told only what follows them, which is why name is compared below and not whole.
    Octets whole = FromHex("30 " + Hex(Octets{first}) + " 0C");
    whole.insert(whole.end(), name.begin(), name.end());
    ASSERT_TRUE(SendApdu(whole, 2));
    ASSERT_TRUE(bed.ServiceUntil([&] {
        Pump();
        return !Host::answers.empty();
    }));
    EXPECT_EQ(Host::answers[0].invokeId, first);
    EXPECT_EQ(Host::answers[0].serviceChoice, 12u);
    EXPECT_EQ(Host::answers[0].octets, name);
    EXPECT_EQ(Host::answers[0].connection, connection);

    // Object_List of 600 objects, 3008 octets, in segments of 300 octets;
    // the hub's device grants windows of three.
    ZyrBACnetStack::BACnetDBDevice::SegmentationSettings settings;
    settings.actualWindowSize = 3;
    BACnetInterface::Instance().GetDatabase()->GetMainDevice()->SetSegmentationSettings(settings);
    const std::uint8_t second = Read(76);
    ASSERT_EQ(ReceiveApdu(), FromHex("02 45 " + Hex(Octets{second}) + " 0C 0C 02 00 00 07 19 4C"));
    Octets list = FromHex("0C 02 00 00 07 19 4C 3E");
    for (std::uint32_t i = 0; i < 600; ++i) {
        const Octets object = Apdu::ObjectId(0, i);
        list.insert(list.end(), object.begin(), object.end());
    }
    list.push_back(0x3F);
    constexpr std::size_t kSegment = 300;
    // Rounds up, so a shorter last segment counts too. Here that makes 11 segments, numbered 0 to
    // 10.
    const std::size_t segments = (list.size() + kSegment - 1) / kSegment;
    std::vector<std::string> acknowledgements;
    std::size_t next = 0;
    std::uint16_t messageId = 3;
    // The windows cover segments 0, 1 to 3, 4 to 6, 7 to 9 and 10. After each the device waits for
    // the hub's acknowledgement, as a real sender would, before it goes on.
    while (next < segments) {
        // A window: one segment at first, then as many as the client grants.
        const std::size_t window = next == 0 ? 1 : 3;
        for (std::size_t i = next; i < std::min(segments, next + window); ++i) {
            const bool more = i + 1 < segments;
            // 3C marks a segment with more to follow and 38 the last one. Then come the invoke id,
            // the sequence number, the window the device proposes and the service choice. The
            // device proposes 4, but the hub grants only the 3 set above.
            Octets segment = FromHex(std::string(more ? "3C " : "38 ") + Hex(Octets{second}) + " " +
                                     Hex(Octets{static_cast<std::uint8_t>(i)}) + " 04 0C");
            const auto from = list.begin() + static_cast<std::ptrdiff_t>(i * kSegment);
            segment.insert(segment.end(), from,
                           list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), (i + 1) * kSegment)));
            ASSERT_TRUE(SendApdu(segment, messageId++));
        }
        const Octets acknowledgement = ReceiveApdu();
        ASSERT_EQ(acknowledgement.size(), 4u);
        acknowledgements.push_back(Hex(acknowledgement));
        // The third octet is the number of the last segment the hub took, so sending resumes right
        // after it: an acknowledgement of 03 leads to segment 4.
        next = static_cast<std::size_t>(acknowledgement[2]) + 1;
    }
    const std::string id = Hex(Octets{second});
    // Each acknowledgement ends with the granted window, 03. The last one names segment 0A, which
    // is 10, although its window was not full.
    EXPECT_EQ(acknowledgements,
              (std::vector<std::string>{"40 " + id + " 00 03", "40 " + id + " 03 03", "40 " + id + " 06 03",
                                        "40 " + id + " 09 03", "40 " + id + " 0A 03"}));
    ASSERT_TRUE(bed.ServiceUntil([&] {
        Pump();
        return Host::answers.size() == 2;
    }));
    EXPECT_EQ(Host::answers[1].invokeId, second);
    EXPECT_EQ(Host::answers[1].octets, list);
    // Both requests must be gone from the stack's list once answered; one left behind would still
    // hold its invoke id.
    EXPECT_EQ(BACnetInterface::Instance().GetDatabase()->GetSentConfirmedRequests()->GetRequestCount(), 0u);
}

}  // namespace
}  // namespace ZyrTest
