/*
 * Scripts conversations of several peers with the hub and returns each as the octets of one input
 * for HubSequence to run. Scene records joins, messages, closes and waits through a
 * SequenceWriter; nothing reaches a stack while the seeds are built. A peer is known by a
 * one-octet seed that gives both its VMAC and its UUID, while the slot it sends from decides its
 * connection and certificate. Four functions append to one shared vector: relaying between peers,
 * hostile peers, requests to the hub's device, and segmented transfers.
 */
#include "tests/fuzz/hub/HubSequenceSeeds.h"

#include "tests/fuzz/hub/HubSequence.h"
#include "tests/fuzz/hub/SequenceWriter.h"
#include "tests/support/ApduTestMessages.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/OctetText.h"
#include "tests/support/RefusedRequestCases.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZyrFuzz {
namespace {

namespace BvlcSc = ZyrTest::BvlcSc;
using namespace ZyrTest::Apdu;
using BvlcSc::Vmac;

constexpr Vmac kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr std::uint32_t kDevice = HubSequence::kDevice;
constexpr std::uint16_t kObjectFile = 10;
constexpr std::uint8_t kUnknownUnconfirmedService = 0x99;

// The seed is the last octet, so 0x0A gives 02 00 00 00 10 0A. A destination made from the same
// seed reaches the peer that joined with it.
Vmac VmacOf(std::uint8_t seed) {
    return {0x02, 0, 0, 0, 0x10, seed};
}

// All sixteen octets are the seed, so joining twice with one seed presents the same UUID again, as
// a device that reconnects does.
BvlcSc::Uuid UuidOf(std::uint8_t seed) {
    BvlcSc::Uuid uuid{};
    uuid.fill(seed);
    return uuid;
}

// Without a value the message carries no destination VMAC, which makes the hub itself the
// receiver.
BvlcSc::Addressing To(std::optional<Vmac> destination) {
    BvlcSc::Addressing addressing;
    addressing.destination = destination;
    return addressing;
}

// A run of the tests as operations: the peers in the slots they dial from.
class Scene {
public:
    // Peer `seed` joins from `slot`, with a Hello option unless `hello` is false.
    Scene& Join(unsigned slot, std::uint8_t seed, bool hello = true) {
        // One counter numbers the Connect-Requests and the NPDUs of a scene, from 1. Messages
        // given straight to Send keep the id they were built with and do not advance it.
        return Send(slot, BvlcSc::ConnectRequest(VmacOf(seed), UuidOf(seed), ++messageId_,
                                                 hello ? BvlcSc::WithHello() : BvlcSc::Addressing{}));
    }
    // Needs no earlier Join: when the sequence runs, a frame on a slot without an open connection
    // opens one, which is how a scene speaks before its Connect-Request.
    Scene& Send(unsigned slot, const Octets& message) {
        writer_.Frame(slot, message);
        return *this;
    }
    // An Encapsulated-NPDU to `destination`, or to the hub's device.
    Scene& Npdu(unsigned slot, const Octets& npdu, std::optional<Vmac> destination = std::nullopt) {
        return Send(slot, BvlcSc::EncapsulatedNpdu(npdu, ++messageId_, To(destination)));
    }
    // The qualified name is needed, as plain Npdu would find the member above and not the function
    // that puts an APDU into an NPDU.
    Scene& Ask(unsigned slot, const Octets& apdu) { return Npdu(slot, ZyrTest::Apdu::Npdu(apdu, true)); }
    // With an error HubSequence reports the close to the stack with code 1006, otherwise with 0.
    // Closing a slot that is not open does nothing.
    Scene& Close(unsigned slot, bool withError = false) {
        writer_.Close(slot, withError);
        return *this;
    }
    // Moves the fake host's clock at this place in the sequence; no real time passes.
    Scene& Wait(unsigned seconds) {
        writer_.Clock(seconds);
        return *this;
    }
    // The reference belongs to the Scene. A chain on a temporary Scene must copy it in the same
    // statement, as push_back does here.
    const std::vector<std::uint8_t>& Input() const { return writer_.Input(); }

private:
    SequenceWriter writer_;
    std::uint16_t messageId_ = 0;
};

// Three peers as the relay tests have them: a and c with one certificate, b with another.
Scene Three() {
    Scene scene;
    // Slots 0 and 1 halve to certificate 0 and slot 2 to certificate 1, so 0x0A and 0x0C share
    // one. The hub sees them join in the order a, b, c.
    scene.Join(0, 0x0A).Join(2, 0x0B).Join(1, 0x0C);
    return scene;
}

// Each seed starts from known peers and then exercises what the hub function does with a message:
// pass it on, answer it itself, or turn the sender away.
void RelaySeeds(std::vector<std::vector<std::uint8_t>>& seeds) {
    const Octets unknown = Npdu({0x10, kUnknownUnconfirmedService, 0x01}, false);
    seeds.push_back(Three().Npdu(0, unknown, VmacOf(0x0B)).Npdu(0, unknown, kBroadcast).Input());
    // Peer 0x0A asks to disconnect, 0x0B then sends to the address it had, and five seconds later
    // 0x0A joins again from the same slot with the same VMAC and UUID.
    seeds.push_back(Three()
                        .Send(0, BvlcSc::Message(BvlcSc::kHeartbeatRequest, 0x1234, {}))
                        .Send(0, BvlcSc::Message(BvlcSc::kDisconnectRequest, 0x4321, {}))
                        .Npdu(2, Npdu({0x10, kUnknownUnconfirmedService}, false), VmacOf(0x0A))
                        .Wait(5)
                        .Join(0, 0x0A)
                        .Input());
    // A broadcast as long as a peer takes, and one the sender's VMAC makes too long.
    Octets longest = Npdu({0x10, kUnknownUnconfirmedService}, false);
    // 1600 is the whole message. Ten octets are the header with a destination: function, control,
    // two of message id, six of VMAC. Six more are the originating VMAC the hub adds to a relayed
    // broadcast. The NPDU of 1584 octets thus arrives as 1594 and leaves as 1600.
    longest.resize(1600 - 10 - 6, 0x5A);
    Octets tooLong = longest;
    // Without room for the sender's VMAC the NPDU has 1590 octets: it arrives as 1600, which still
    // fits, but would leave as 1606.
    tooLong.resize(1600 - 10, 0x5A);
    seeds.push_back(Three().Npdu(0, tooLong, kBroadcast).Npdu(0, longest, kBroadcast).Input());
    // The other functions the hub function relays, to one peer and to every one.
    const Octets uris = {'w', 's', 's', ':', '/', '/', 'b', ':', '4', '4', '4', '3'};
    const Octets proprietary = {0x05, 0x55, 0x07, 0xDE, 0xAD};
    Scene others = Three();
    // The last two destinations both mean the hub, once by its own VMAC and once by leaving the
    // destination out. In the first round slot 2 addresses itself, since it joined as 0x0B.
    for (const std::optional<Vmac>& to : {std::optional<Vmac>(VmacOf(0x0B)), std::optional<Vmac>(kBroadcast),
                                          std::optional<Vmac>(HubSequence::HubVmac()), std::optional<Vmac>()}) {
        // The Address-Resolution-ACK from slot 2 repeats message id 0x21 of the request before it,
        // as an answer does.
        others.Send(0, BvlcSc::Message(BvlcSc::kAddressResolution, 0x21, {}, To(to)))
            .Send(2, BvlcSc::Message(BvlcSc::kAddressResolutionAck, 0x21, uris, To(to)))
            .Send(0, BvlcSc::Message(BvlcSc::kAdvertisementSolicitation, 0x22, {}, To(to)))
            .Send(0, BvlcSc::Message(BvlcSc::kProprietaryMessage, 0x23, proprietary, To(to)))
            .Send(2, BvlcSc::Message(BvlcSc::kBvlcResult, 0x24, Octets{BvlcSc::kAddressResolution, 0x00}, To(to)));
    }
    seeds.push_back(others.Input());
    // Header options as they travel: data options, a destination option, a
    // sender that names itself and one that names another.
    BvlcSc::Addressing options = To(VmacOf(0x0B));
    options.dataOptions = {{3, false, Octets{0x01}}, {31, false, Octets{0x01, 0x02}}};
    options.destinationOptions = {{31, false, std::nullopt}};
    BvlcSc::Addressing itself = To(kBroadcast);
    itself.originating = VmacOf(0x0A);
    BvlcSc::Addressing another = To(VmacOf(0x0C));
    // Slot 0 joined as 0x0A, so this message names the peer of slot 2 as its sender.
    another.originating = VmacOf(0x0B);
    seeds.push_back(Three()
                        .Send(0, BvlcSc::EncapsulatedNpdu(unknown, 0x31, options))
                        .Send(0, BvlcSc::EncapsulatedNpdu(unknown, 0x32, itself))
                        .Send(0, BvlcSc::EncapsulatedNpdu(unknown, 0x33, another))
                        .Input());
    // More peers than the hub takes, reserved VMACs, a Connect-Request
    // without Hello, connections that close.
    Scene crowd;
    // Every slot gets a peer of its own, with seeds from 0x20 up; only slot 5 leaves out the Hello
    // option.
    for (unsigned slot = 0; slot < SequenceInput::kSlots; ++slot) {
        crowd.Join(slot, static_cast<std::uint8_t>(0x20 + slot), slot != 5);
    }
    // Slot 2 closes with an error just before slot 0 sends to its peer 0x22, so that NPDU is for a
    // peer whose connection has gone. Slot 1 comes back as the same peer on a new connection.
    crowd.Close(1).Close(2, true).Join(1, 0x21).Npdu(0, unknown, VmacOf(0x22)).Npdu(3, unknown, kBroadcast);
    seeds.push_back(crowd.Input());
    Scene reserved;
    // The broadcast address, the all-zero one and the hub's own, each from slot 3 with one UUID.
    // If the hub closes the connection over one of them, the next request opens another.
    for (const Vmac& vmac : {kBroadcast, Vmac{}, HubSequence::HubVmac()}) {
        reserved.Send(3, BvlcSc::ConnectRequest(vmac, UuidOf(0x33), 7, BvlcSc::WithHello()));
    }
    // The same UUID ends with an ordinary VMAC, to follow the three reserved ones with a plain
    // join.
    seeds.push_back(reserved.Join(3, 0x33).Input());
}

// The hostile peers of the end-to-end tests: messages before a
// Connect-Request, malformed and cut messages, a claimed UUID.
void HostileSeeds(std::vector<std::vector<std::uint8_t>>& seeds) {
    const Octets early = Npdu({0x10, kUnknownUnconfirmedService, 0xEE, 0xEE}, false);
    // Slot 4 sends an NPDU for a connected peer and a Heartbeat-Request before it has joined, and
    // only then its Connect-Request.
    seeds.push_back(Scene()
                        .Join(0, 0xA0)
                        .Send(4, BvlcSc::EncapsulatedNpdu(early, 1, To(VmacOf(0xA0))))
                        .Send(4, BvlcSc::Message(BvlcSc::kHeartbeatRequest, 2, {}))
                        .Join(4, 0xE0)
                        .Input());
    const Vmac to = VmacOf(0xA0);
    BvlcSc::Addressing wrongOption = To(to);
    wrongOption.dataOptions = {BvlcSc::HeaderOption{31, true, Octets{1, 2, 3}}};
    BvlcSc::Addressing originating = To(to);
    // No peer of the scene joins with seed 0x01, so the sender named here is nobody's address.
    originating.originating = VmacOf(0x01);
    // The empty message never reaches the stack, as HubSequence queues no empty frame. The last is
    // 1601 octets long, one more than the 1600 RelaySeeds counts with.
    const std::vector<Octets> messages = {
        {},
        {BvlcSc::kEncapsulatedNpdu},
        {BvlcSc::kEncapsulatedNpdu, 0x04, 0x00},
        {BvlcSc::kEncapsulatedNpdu, 0x04, 0x00, 0x01, 0x02, 0x00},
        {BvlcSc::kEncapsulatedNpdu, 0x03, 0x00, 0x01, 0xBF},
        {BvlcSc::kEncapsulatedNpdu, 0x01, 0x00, 0x01, 0x3F, 0xFF, 0xFF, 0x01},
        {0x55, 0x00, 0x00, 0x01},
        BvlcSc::ConnectAccept(VmacOf(0xEE), UuidOf(0xEE)),
        BvlcSc::ConnectRequest(VmacOf(0xEF), UuidOf(0xEF)),
        BvlcSc::ResultNak(BvlcSc::kConnectRequest, 1, 7, 151, "no"),
        BvlcSc::Message(BvlcSc::kEncapsulatedNpdu, 9, {}, To(to)),
        BvlcSc::EncapsulatedNpdu(Octets{0x01, 0x04}, 10, wrongOption),
        BvlcSc::EncapsulatedNpdu(Octets{0x09, 0xFF, 0xFF}, 11, originating),
        BvlcSc::EncapsulatedNpdu(Octets{0x01, 0x80, 0xFF}, 12, To(kBroadcast)),
        Octets(1601, 0x01),
    };
    Scene malformed;
    malformed.Join(0, 0xA0).Join(2, 0xB0).Join(3, 0xE1);
    // All come from slot 3, while A0 and B0 stay connected as possible receivers. When the hub
    // closes slot 3 over one message, the next arrives on a fresh connection that has not joined,
    // so the order of the list affects what later messages meet.
    for (const Octets& message : messages) {
        malformed.Send(3, message);
    }
    seeds.push_back(malformed.Input());
    // Another certificate claims a connected device's UUID: the holder
    // answers its Heartbeat-Request, or stays silent until the time is up.
    const Octets claim = BvlcSc::ConnectRequest(VmacOf(0xA0), UuidOf(0xA0), 7, BvlcSc::WithHello());
    // Slot 0 holds the UUID with certificate 0 and slot 2 claims it with certificate 1. The first
    // claim is followed by the holder's Heartbeat-ACK, the second by four seconds of silence. The
    // last claim comes from slot 1, which has the holder's certificate.
    seeds.push_back(Scene()
                        .Join(0, 0xA0)
                        .Send(2, claim)
                        .Send(0, BvlcSc::Message(BvlcSc::kHeartbeatAck, 1, {}))
                        .Send(2, claim)
                        .Wait(4)
                        .Send(1, claim)
                        .Input());
}

// Requests to the hub's own device, not to other peers: reads, discovery, management and writes,
// and requests it has to refuse.
void DeviceSeeds(std::vector<std::vector<std::uint8_t>>& seeds) {
    std::uint8_t invokeId = 0;
    // The counter runs on from one scene to the next: the reads take invoke ids 1 to 11 and the
    // management requests start at 12. Since C++17 a chain of calls evaluates its arguments from
    // left to right, so the ids rise in sending order.
    const auto next = [&] { return ++invokeId; };
    Scene reads;
    reads.Join(0, 0x0D)
        .Ask(0, ReadProperty(next(), kObjectDevice, kDevice, kPropertyObjectName))
        .Ask(0, ReadProperty(next(), kObjectAnalogInput, 1, kPropertyPresentValue))
        .Ask(0, ReadProperty(next(), kObjectNetworkPort, 2, kPropertyObjectName))
        .Ask(0, ReadProperty(next(), kObjectDevice, kDevice, kPropertyObjectList))
        .Ask(0, ReadPropertyMultiple(next(), kObjectDevice, kDevice, {kPropertyAll}))
        .Ask(0, ReadPropertyMultiple(next(), kObjectNetworkPort, 2, {kPropertyAll}))
        .Ask(0, ReadPropertyMultiple(next(), kObjectFile, 1, {kPropertyAll}))
        .Ask(0, ReadProperty(next(), kObjectAnalogInput, 99, kPropertyPresentValue))
        .Ask(0, ReadProperty(next(), kObjectDevice, kDevice, 4000))
        .Ask(0, ReadProperty(next(), kObjectDevice, kDevice + 1, kPropertyObjectName))
        .Ask(0, ReadProperty(next(), kObjectNetworkPort, 2, kPropertyScHubConnectorState));
    seeds.push_back(reads.Input());
    // Who-Is comes without a destination, as a broadcast and to the hub's VMAC. The second peer
    // makes the broadcasts something to relay as well as something for the device to answer.
    seeds.push_back(Scene()
                        .Join(0, 0x0D)
                        .Join(2, 0x0E)
                        .Npdu(0, Npdu(WhoIs(), false))
                        .Npdu(2, Npdu(WhoIs(), false), kBroadcast)
                        .Npdu(0, Npdu(WhoIs(kDevice, kDevice), false), HubSequence::HubVmac())
                        .Npdu(2, Npdu(WhoHasName("BACnet SC"), false), kBroadcast)
                        .Input());
    constexpr std::uint32_t kDisableInitiation = 2;
    constexpr std::uint32_t kEnable = 0;
    constexpr std::uint32_t kWarmstart = 1;
    constexpr std::uint32_t kPropertyArchive = 13;
    Scene management;
    management.Join(0, 0x0D);
    // Absent, empty and wrong passwords are three different encodings. The callbacks of
    // HubSequence do not look at the password and fail it every time.
    for (const std::optional<std::string>& password :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("guess")}) {
        management.Ask(0, DeviceCommunicationControl(next(), kDisableInitiation, 5, password))
            .Ask(0, DeviceCommunicationControl(next(), kEnable, std::nullopt, password))
            .Ask(0, ReinitializeDevice(next(), kWarmstart, password));
    }
    // File 1 holds 1614 octets in HubSequence, so a read of 1400 from 0 stops short of the end of
    // the file. The write to file 3 meets a callback that denies access.
    management.Ask(0, WriteProperty(next(), kObjectAnalogInput, 1, kPropertyPresentValue, Real(30.0f)))
        .Ask(0, WriteProperty(next(), kObjectFile, 1, kPropertyArchive, Boolean(true)))
        .Ask(0, AtomicReadFile(next(), 1, 0, 1400))
        .Ask(0, AtomicWriteFile(next(), 3, 0, "-----BEGIN CERTIFICATE-----"))
        .Npdu(0, RoutedNpdu(ReadProperty(next(), kObjectDevice, kDevice, kPropertyObjectName), 7, {0x42}, true));
    seeds.push_back(management.Input());
    // The refused requests every hub's device answers as a BACnet device does.
    Scene refused;
    refused.Join(0, 0x0D);
    for (const ZyrTest::RefusedRequests::Case& request : ZyrTest::RefusedRequests::kCases) {
        // Each case is a complete NPDU in hex, so it goes through Npdu; Ask would wrap it in a
        // second one.
        refused.Npdu(0, ZyrTest::FromHex(request.npdu));
    }
    seeds.push_back(refused.Input());
}

// Answers in segments, acknowledged or left to time out, and requests in
// segments, whole or cut off.
void SegmentSeeds(std::vector<std::vector<std::uint8_t>>& seeds) {
    // Fixed, not counted, because acknowledgements and later segments must carry the id of the
    // request they belong to.
    constexpr std::uint8_t kInvokeId = 0x21;
    constexpr std::uint8_t kUpTo206 = 0x02;
    constexpr std::uint8_t kUpTo480 = 0x03;
    constexpr std::uint8_t kMoreThan64Segments = 0x70;
    // The second octet holds both limits, 0x70 | 0x02 = 0x72: many segments, but at most 206
    // octets in each, so reading every property of the Device needs a segmented answer.
    const Octets all =
        Join({Octets{kSegmentedResponseAccepted, kMoreThan64Segments | kUpTo206, kInvokeId, kReadPropertyMultiple},
              ContextObjectId(0, kObjectDevice, kDevice), Opening(1), ContextEnumerated(0, kPropertyAll), Closing(1)});
    Scene acknowledged;
    acknowledged.Join(0, 0x0D).Ask(0, all);
    // The last octet is a window of one, so each acknowledgement lets one further segment go. If
    // the answer has fewer than sixteen segments, the remaining acknowledgements come after its
    // end.
    for (std::uint8_t sequence = 0; sequence < 16; ++sequence) {
        acknowledged.Ask(0, Octets{kSegmentAckPdu << 4, kInvokeId, sequence, 0x01});
    }
    seeds.push_back(acknowledged.Input());
    // No segment is acknowledged. The separate waits let the host settle after every three
    // seconds, so that each timeout is acted on in turn, and the request is then repeated with the
    // same invoke id.
    seeds.push_back(Scene().Join(0, 0x0D).Ask(0, all).Wait(3).Wait(3).Wait(3).Wait(30).Ask(0, all).Input());
    // An AtomicWriteFile in three segments of a 480-octet APDU, and its
    // first segment alone.
    const std::string data(1100, 'C');
    // Only the service parameters are kept. The four header octets, with invoke id 0 among them,
    // are cut off below and replaced in each segment.
    const Octets request = AtomicWriteFile(0, 3, 0, data);
    const Octets body(request.begin() + 4, request.end());
    // A segment's header has six octets, two more than an unsegmented request's, for sequence
    // number and window. That leaves 474 for data: the 1100 octets with their tags split into 474,
    // 474 and a shorter rest.
    constexpr std::size_t kPerSegment = 480 - 6;
    Scene segmented;
    segmented.Join(0, 0x0D);
    for (std::size_t at = 0, sequence = 0; at < body.size(); at += kPerSegment, ++sequence) {
        // False only for the last piece: at 948 the next start would be 1422, past the end of the
        // body.
        const bool more = at + kPerSegment < body.size();
        // The fifth octet proposes a window of four, which is more than the three segments, so
        // they can all be sent without waiting for an acknowledgement.
        Octets segment = {
            static_cast<std::uint8_t>(kSegmentedMessage | (more ? kMoreFollows : 0) | kSegmentedResponseAccepted),
            kUpTo480,
            kInvokeId,
            static_cast<std::uint8_t>(sequence),
            0x04,
            kAtomicWriteFile};
        segment.reserve(segment.size() + kPerSegment);
        // The end is clamped to the body, since the last piece is shorter than 474 octets.
        segment.insert(segment.end(), body.begin() + static_cast<std::ptrdiff_t>(at),
                       body.begin() + static_cast<std::ptrdiff_t>(std::min(at + kPerSegment, body.size())));
        segmented.Ask(0, segment);
        if (sequence == 0) {
            // The copy takes the first segment and waits ten seconds for the rest; the original
            // scene goes on without that wait.
            seeds.push_back(Scene(segmented).Wait(10).Input());
        }
    }
    seeds.push_back(segmented.Input());
}

}  // namespace

// Nothing here depends on time or chance, so every call builds the same seeds in the same order.
std::vector<std::vector<std::uint8_t>> HubSequenceSeeds() {
    std::vector<std::vector<std::uint8_t>> seeds;
    RelaySeeds(seeds);
    HostileSeeds(seeds);
    DeviceSeeds(seeds);
    SegmentSeeds(seeds);
    return seeds;
}

}  // namespace ZyrFuzz
