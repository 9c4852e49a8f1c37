// The hub function's relay, driven by sequences of frames from several
// connections, closes and clock steps (SequenceInput, through HubSequence:
// the hub's device as its start-up builds it, on a stack of its own).
//
// Input: a SequenceInput, whose frames are whole BVLC-SC messages
// (Connect-Requests, unicasts, broadcasts, control messages, disconnects).
//
// Checked after every operation:
//   - every frame the hub sends is a whole BVLC-SC message without reserved
//     control flags; those it relays carry the sender's VMAC as originating
//     VMAC, those of its own the hub's VMAC or none;
//   - a relayed frame is the received one with the same function, message id,
//     header options and payload, its control flags as the addresses and
//     options it carries, the sender's VMAC as originating VMAC and a
//     destination VMAC only when it is a broadcast; it never goes back to its
//     sender, a unicast goes to exactly the peer holding its destination VMAC
//     and a broadcast to every other peer once that takes its length (the
//     maximum BVLC length of its Connect-Request);
//   - nothing is relayed for a connection that has not completed its
//     Connect-Request, or that names another originating VMAC than its own;
//   - the peer table holds at most the configured number of peers, each on a
//     connection of its own that is open, with a VMAC and a UUID of its own,
//     and no peer with a reserved VMAC or the hub's.

#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/hub/HubSequence.h"
#include "tests/fuzz/hub/SequenceInput.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScMessageShape.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

using ZyrFuzz::HubSequence;
using ZyrFuzz::SequenceInput;
using ZyrFuzz::SequenceOperation;
namespace BvlcSc = ZyrTest::BvlcSc;
using Frame = ZyrTest::ScFakeHost::Frame;
using Peers = std::vector<HubSequence::Peer>;

constexpr std::uint8_t kReservedControlFlags = 0xF0;
constexpr std::uint8_t kOriginatingVmacFlag = 0x08;
constexpr std::uint8_t kDestinationVmacFlag = 0x04;
constexpr std::uint8_t kDestinationOptionsFlag = 0x02;
constexpr std::uint8_t kDataOptionsFlag = 0x01;
// A Proprietary-Message's vendor identifier and function.
constexpr std::size_t kProprietaryHeaderLength = 3;

constexpr BvlcSc::Vmac kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr BvlcSc::Vmac kUnassigned = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

bool IsRelayedFunction(std::uint8_t function, bool broadcast) {
    switch (function) {
        case BvlcSc::kEncapsulatedNpdu:
        case BvlcSc::kAddressResolution:
        case BvlcSc::kAddressResolutionAck:
        case BvlcSc::kProprietaryMessage:
            return true;
        case BvlcSc::kBvlcResult:
        case BvlcSc::kAdvertisement:
        case BvlcSc::kAdvertisementSolicitation:
            return !broadcast;
        default:
            return false;
    }
}

// Whether the hub function must relay the message: a function it relays
// with a payload it cannot refuse, and no header option it could refuse.
bool IsPlainlyRelayable(const BvlcSc::Parsed& message, std::uint8_t controlFlags, bool broadcast) {
    if ((controlFlags & kReservedControlFlags) != 0 || !IsRelayedFunction(message.function, broadcast)) {
        return false;
    }
    if (std::any_of(message.destinationOptions.begin(), message.destinationOptions.end(),
                    [](const BvlcSc::HeaderOption& option) { return option.mustUnderstand; })) {
        return false;
    }
    switch (message.function) {
        case BvlcSc::kEncapsulatedNpdu:
            return !message.payload.empty();
        case BvlcSc::kAddressResolution:
        case BvlcSc::kAdvertisementSolicitation:
            return message.dataOptions.empty() && message.payload.empty();
        case BvlcSc::kProprietaryMessage:
            return message.dataOptions.empty() && message.payload.size() >= kProprietaryHeaderLength;
        default:
            return false;
    }
}

const HubSequence::Peer* FindByConnection(const Peers& peers, const std::string& connection) {
    const auto found = std::find_if(peers.begin(), peers.end(),
                                    [&](const HubSequence::Peer& peer) { return peer.connection == connection; });
    return found != peers.end() ? &*found : nullptr;
}

void CheckPeerTable(HubSequence& sequence) {
    const Peers peers = sequence.Peers();
    FUZZ_EXPECT(peers.size() <= HubSequence::kMaxPeers);
    std::set<std::string> connections;
    std::set<BvlcSc::Vmac> vmacs;
    std::set<BvlcSc::Uuid> uuids;
    for (const HubSequence::Peer& peer : peers) {
        FUZZ_EXPECT(connections.insert(peer.connection).second);
        FUZZ_EXPECT(vmacs.insert(peer.vmac).second);
        FUZZ_EXPECT(uuids.insert(peer.uuid).second);
        FUZZ_EXPECT(peer.vmac != kBroadcast && peer.vmac != kUnassigned && peer.vmac != HubSequence::HubVmac());
        FUZZ_EXPECT(sequence.IsOpen(peer.connection));
    }
}

bool SameOptions(const std::vector<BvlcSc::HeaderOption>& a, const std::vector<BvlcSc::HeaderOption>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const BvlcSc::HeaderOption& x, const BvlcSc::HeaderOption& y) {
                          return x.type == y.type && x.mustUnderstand == y.mustUnderstand && x.data == y.data;
                      });
}

// A frame the hub sent, read back; relayed when it names a peer as its origin.
struct SentFrame {
    const Frame* frame;
    BvlcSc::Parsed message;
    bool relayed;
};

std::vector<SentFrame> ReadSent() {
    std::vector<SentFrame> frames;
    for (const Frame& frame : HubSequence::Sent()) {
        std::optional<BvlcSc::Parsed> message = BvlcSc::Parse(frame.octets);
        FUZZ_EXPECT(message.has_value());
        FUZZ_EXPECT((frame.octets[1] & kReservedControlFlags) == 0);
        const bool relayed = message->originating.has_value() && *message->originating != HubSequence::HubVmac();
        if (!relayed && message->function == BvlcSc::kEncapsulatedNpdu) {
            FUZZ_EXPECT(!BvlcSc::MessageShapeFault(frame.octets, BvlcSc::SendPath::kToHubFunctionPeer));
        } else if (!relayed) {
            // The hub's own control messages go between the two ends of a connection.
            FUZZ_EXPECT(!message->originating && !message->destination);
        }
        frames.push_back({&frame, std::move(*message), relayed});
    }
    return frames;
}

// The frame `relayed` is `received` as relayed from `source`.
void CheckRelayedForm(const SentFrame& relayed, const BvlcSc::Parsed& received, const HubSequence::Peer& source,
                      bool broadcast) {
    const BvlcSc::Parsed& sent = relayed.message;
    FUZZ_EXPECT(sent.function == received.function && sent.messageId == received.messageId);
    FUZZ_EXPECT(sent.originating == source.vmac);
    FUZZ_EXPECT(broadcast ? sent.destination == kBroadcast : !sent.destination);
    FUZZ_EXPECT(SameOptions(sent.destinationOptions, received.destinationOptions));
    FUZZ_EXPECT(SameOptions(sent.dataOptions, received.dataOptions));
    FUZZ_EXPECT(sent.payload == received.payload);
    const std::uint8_t flags =
        static_cast<std::uint8_t>(kOriginatingVmacFlag | (broadcast ? kDestinationVmacFlag : 0) |
                                  (received.destinationOptions.empty() ? 0 : kDestinationOptionsFlag) |
                                  (received.dataOptions.empty() ? 0 : kDataOptionsFlag));
    FUZZ_EXPECT(relayed.frame->octets[1] == flags);
}

// What the hub relayed of `octets`, which came on `connection`, against
// the peers it had before.
void CheckRelays(std::span<const std::uint8_t> octets, const std::string& connection, const Peers& before,
                 const std::vector<SentFrame>& sent, std::uint16_t acceptedLength) {
    std::vector<const SentFrame*> relays;
    for (const SentFrame& frame : sent) {
        if (frame.relayed) {
            relays.push_back(&frame);
        }
    }
    const HubSequence::Peer* source = FindByConnection(before, connection);
    const std::optional<BvlcSc::Parsed> received = BvlcSc::Parse(octets);
    if (!relays.empty()) {
        // Relayed only from a peer, its own messages, to another node.
        FUZZ_EXPECT(source != nullptr && received.has_value());
        FUZZ_EXPECT(!received->originating || *received->originating == source->vmac);
        FUZZ_EXPECT(received->destination && *received->destination != HubSequence::HubVmac());
    }
    if (source == nullptr || !received || !received->destination || *received->destination == HubSequence::HubVmac()) {
        return;
    }
    const bool broadcast = *received->destination == kBroadcast;
    std::set<std::string> receivers;
    for (const SentFrame* relay : relays) {
        FUZZ_EXPECT(IsRelayedFunction(received->function, broadcast));
        CheckRelayedForm(*relay, *received, *source, broadcast);
        const std::string& receiver = relay->frame->connection;
        FUZZ_EXPECT(receiver != connection);
        FUZZ_EXPECT(receivers.insert(receiver).second);
        const HubSequence::Peer* peer = FindByConnection(before, receiver);
        FUZZ_EXPECT(peer != nullptr);
        if (broadcast) {
            FUZZ_EXPECT(relay->frame->octets.size() <= peer->maxBvlcLength);
        } else {
            FUZZ_EXPECT(peer->vmac == *received->destination);
        }
    }
    const bool spoofed = received->originating && *received->originating != source->vmac;
    if (spoofed || octets.size() > acceptedLength || !IsPlainlyRelayable(*received, octets[1], broadcast)) {
        return;
    }
    // Everyone it is for has it.
    const std::size_t broadcastLength = octets.size() + (received->originating ? 0 : 6);
    for (const HubSequence::Peer& peer : before) {
        const bool addressed = broadcast ? peer.connection != connection && peer.maxBvlcLength >= broadcastLength
                                         : peer.vmac == *received->destination && peer.connection != connection;
        FUZZ_EXPECT(!addressed || receivers.count(peer.connection) == 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ZyrFuzz::Input input(data, size);
    HubSequence sequence;
    SequenceInput operations(input.Data(), input.Length());
    SequenceOperation operation;
    while (operations.Next(operation)) {
        const Peers before = sequence.Peers();
        sequence.Run(operation);
        const std::vector<SentFrame> sent = ReadSent();
        if (operation.kind == SequenceOperation::Kind::kFrame) {
            CheckRelays(operation.octets, sequence.ConnectionOf(operation.slot), before, sent,
                        sequence.AcceptedBvlcLength());
        } else {
            FUZZ_EXPECT(std::none_of(sent.begin(), sent.end(), [](const SentFrame& frame) { return frame.relayed; }));
        }
        CheckPeerTable(sequence);
    }
    return 0;
}
