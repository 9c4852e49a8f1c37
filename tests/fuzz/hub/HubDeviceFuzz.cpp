// The hub's own device, driven by sequences of frames from several
// connections, closes and clock steps (SequenceInput, through HubSequence:
// the hub's device as its start-up builds it, on a stack of its own), so
// that segmented requests and answers, their Segment-ACKs, time-outs and
// retransmissions run.
//
// Input: a SequenceInput, whose frames are whole BVLC-SC messages: the
// peers' Connect-Requests and their confirmed (also segmented) and
// unconfirmed requests to the hub's device.
//
// Checked per request, that is per peer's connection, source address and
// invoke id (Segment-ACKs and retransmitted segments are no answers):
//   - a whole confirmed request to the hub's device gets exactly one final
//     answer (Simple-ACK, Complex-ACK, Error, Reject or Abort) in the
//     operation that completes it, carrying its invoke id, an ACK or Error
//     also its service choice, when its fixed part is whole and within its
//     ranges (else it goes unanswered and changes no transaction); a
//     segment proposing a window out of range gets at most an Abort, which
//     ends the transaction of its invoke id; a confirmed request to
//     everyone, or one too short to carry an invoke id, gets none;
//   - an unconfirmed request gets no answer but what its service gives: at
//     most one I-Am for a Who-Is (exactly one for a Who-Is to any device)
//     and one I-Have for a Who-Has, on each connection;
//   - every answer decodes whole, is no longer than the requester's maximum
//     APDU and, with its NPDU header, the peer's maximum NPDU length (and
//     maximum BVLC length), is segmented only when the request accepts a
//     segmented answer and in no more segments than it accepts;
//   - an Encapsulated-NPDU whose header the hub function takes is never
//     answered with a BVLC-Result NAK, however its NPDU or APDU fails;
//   - the hub's own Encapsulated-NPDUs carry its VMAC as originating VMAC
//     and a destination VMAC only when they go to every peer.

#include "stack/app/BACnetAPDUFactory.h"
#include "stack/sc/BACnetSCPacket.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/hub/HubSequence.h"
#include "tests/fuzz/hub/SequenceInput.h"
#include "tests/support/ApduTestMessages.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScMessageShape.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace {

using ZyrFuzz::HubSequence;
using ZyrFuzz::SequenceInput;
using ZyrFuzz::SequenceOperation;
namespace BvlcSc = ZyrTest::BvlcSc;
using namespace ZyrTest::Apdu;
using Peers = std::vector<HubSequence::Peer>;

constexpr std::uint8_t kReservedControlFlags = 0xF0;
constexpr BvlcSc::Vmac kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The last bit of a Segment-ACK's or an Abort's first octet.
constexpr std::uint8_t kServer = 0x01;
// The largest APDU of BACnet/SC, and the global broadcast network.
constexpr std::size_t kLargestApdu = 1476;
constexpr std::uint16_t kGlobalNetwork = 0xFFFF;

// The NPDU of a BVLC-SC payload, as far as the checks need it.
struct Npdu {
    bool networkMessage = false;
    bool reservedBits = false;  // of the control octet, which shall be zero
    std::optional<std::uint16_t> destinationNetwork;
    Octets destination;  // DNET, DLEN and DADR as they came
    Octets source;       // SNET, SLEN and SADR as they came
    std::span<const std::uint8_t> apdu;
};

// Nothing when the octets are no NPDU of version 1.
std::optional<Npdu> ReadNpdu(std::span<const std::uint8_t> octets) {
    constexpr std::uint8_t kNetworkMessageFlag = 0x80;
    constexpr std::uint8_t kReservedFlags = 0x50;
    constexpr std::uint8_t kDestinationFlag = 0x20;
    constexpr std::uint8_t kSourceFlag = 0x08;
    if (octets.size() < 2 || octets[0] != 0x01) {
        return std::nullopt;
    }
    Npdu npdu;
    const std::uint8_t control = octets[1];
    npdu.reservedBits = (control & kReservedFlags) != 0;
    npdu.networkMessage = (control & kNetworkMessageFlag) != 0;
    std::size_t at = 2;
    const auto address = [&](Octets& into) {
        if (octets.size() < at + 3 || octets.size() < at + 3 + octets[at + 2]) {
            return false;
        }
        const std::size_t end = at + 3 + octets[at + 2];
        into.assign(octets.begin() + static_cast<std::ptrdiff_t>(at),
                    octets.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
        return true;
    };
    if ((control & kDestinationFlag) != 0) {
        if (!address(npdu.destination)) {
            return std::nullopt;
        }
        npdu.destinationNetwork = static_cast<std::uint16_t>(npdu.destination[0] << 8 | npdu.destination[1]);
    }
    if ((control & kSourceFlag) != 0 && !address(npdu.source)) {
        return std::nullopt;
    }
    if ((control & kDestinationFlag) != 0) {
        if (octets.size() <= at) {
            return std::nullopt;
        }
        ++at;  // the hop count
    }
    npdu.apdu = octets.subspan(at);
    return npdu;
}

std::size_t MaxApduLength(std::uint8_t code) {
    static constexpr std::size_t kLengths[] = {50, 128, 206, 480, 1024, 1476};
    return code < std::size(kLengths) ? kLengths[code] : kLargestApdu;
}

// How many segments a requester takes; 0: it does not say.
unsigned MaxSegments(std::uint8_t code) {
    return code == 0 || code == 7 ? 0 : 1u << code;
}

// Whom a request came from, as its answers must name: the connection, the
// NPDU's source address and the invoke id.
using Key = std::tuple<std::string, Octets, std::uint8_t>;

// A confirmed request and its answers so far.
struct Transaction {
    std::uint8_t service = 0;
    std::size_t maxApdu = kLargestApdu;
    unsigned maxSegments = 0;
    bool segmentedAnswerAccepted = false;
    bool answerDue = false;  // it is whole: an answer is due by the end of the operation
    unsigned finalAnswers = 0;
    bool segmentedAnswer = false;  // a segmented Complex-ACK has begun
    // It came while a segmented answer to the same invoke id was under way:
    // the hub may take it as new, abort that transaction, or both.
    bool crossed = false;
    // The requester sent something for it since the last answer (a segment,
    // a Segment-ACK, an Abort), which the hub may abort.
    bool requesterSpoke = false;
    bool abortOnly = false;  // no request: what the requester sent may only be aborted
    // While the request comes in segments: the next one it takes.
    bool receiving = false;
    std::uint8_t nextSegment = 0;
    std::uint64_t lastSegmentAt = 0;
};

class DeviceChecks {
public:
    // Reads the frame the operation brings before it runs.
    void Take(const SequenceOperation& operation, const std::string& connection, const Peers& peers, std::uint64_t now,
              std::uint16_t acceptedLength) {
        request_ = {};
        const auto source = std::find_if(peers.begin(), peers.end(),
                                         [&](const HubSequence::Peer& peer) { return peer.connection == connection; });
        if (operation.kind != SequenceOperation::Kind::kFrame || source == peers.end()) {
            return;
        }
        const std::span<const std::uint8_t> octets = operation.octets;
        const std::optional<BvlcSc::Parsed> message = BvlcSc::Parse(octets);
        if (!message || message->function != BvlcSc::kEncapsulatedNpdu || (octets[1] & kReservedControlFlags) != 0 ||
            message->payload.empty() || octets.size() > acceptedLength ||
            std::any_of(message->destinationOptions.begin(), message->destinationOptions.end(),
                        [](const BvlcSc::HeaderOption& option) { return option.mustUnderstand; })) {
            return;
        }
        request_.connection = connection;
        request_.soundHeader = true;
        if ((message->originating && *message->originating != source->vmac) ||
            (message->destination && *message->destination != HubSequence::HubVmac() &&
             *message->destination != kBroadcast)) {
            return;  // not for the hub's device
        }
        const bool broadcast = message->destination == kBroadcast;
        const std::optional<Npdu> npdu = ReadNpdu(message->payload);
        if (!npdu || npdu->networkMessage || npdu->apdu.empty()) {
            return;
        }
        const bool toEveryone = broadcast || npdu->destinationNetwork == kGlobalNetwork;
        const bool local = !npdu->destinationNetwork && !npdu->reservedBits;
        const std::span<const std::uint8_t> apdu = npdu->apdu;
        const Key key{connection, npdu->source, apdu.size() > 2 ? apdu[2] : 0};
        switch (apdu[0] >> 4) {
            case kConfirmedRequestPdu:
                if (apdu.size() > 2 && !toEveryone) {
                    TakeConfirmedRequest(key, apdu, local && IsSoundSource(npdu->source), now);
                }
                break;
            case kUnconfirmedRequestPdu:
                if (apdu.size() > 1) {
                    request_.unconfirmedService = apdu[1];
                    // The first octet's other bits are reserved.
                    request_.anyDevice =
                        apdu.size() == 2 && apdu[0] == kUnconfirmedRequestPdu << 4 && local && npdu->source.empty();
                }
                break;
            case kSegmentAckPdu:
            case kAbortPdu:
                // From the requester: it acknowledges segments of an answer
                // or gives up. One out of place may be aborted.
                if (apdu.size() > 1 && (apdu[0] & kServer) == 0 && !toEveryone) {
                    const auto [found, fresh] = transactions_.try_emplace(Key{connection, npdu->source, apdu[1]});
                    Transaction& transaction = found->second;
                    transaction.abortOnly = fresh || transaction.abortOnly;
                    transaction.requesterSpoke = true;
                    if ((apdu[0] >> 4) == kAbortPdu) {
                        transaction.receiving = false;
                    }
                }
                break;
            default:
                break;
        }
    }

    // Checks what the hub sent for the operation.
    void Check(const std::vector<ZyrTest::ScFakeHost::Frame>& sent, const Peers& peers) {
        std::set<std::pair<std::string, std::uint8_t>> unconfirmedAnswers;
        for (const ZyrTest::ScFakeHost::Frame& frame : sent) {
            const std::optional<BvlcSc::Parsed> message = BvlcSc::Parse(frame.octets);
            FUZZ_EXPECT(message.has_value());
            if (message->function == BvlcSc::kBvlcResult) {
                // No NAK answers a message whose header the hub function takes.
                FUZZ_EXPECT(!request_.soundHeader || frame.connection != request_.connection);
                continue;
            }
            if (message->function != BvlcSc::kEncapsulatedNpdu || message->originating != HubSequence::HubVmac()) {
                continue;  // relayed, or a control message of the hub function
            }
            FUZZ_EXPECT(!BvlcSc::MessageShapeFault(frame.octets, BvlcSc::SendPath::kToHubFunctionPeer));
            const std::optional<Npdu> npdu = ReadNpdu(message->payload);
            FUZZ_EXPECT(npdu.has_value() && !npdu->reservedBits);
            const auto receiver = std::find_if(peers.begin(), peers.end(), [&](const HubSequence::Peer& peer) {
                return peer.connection == frame.connection;
            });
            if (receiver != peers.end()) {
                FUZZ_EXPECT(message->payload.size() <= receiver->maxNpduLength);
                FUZZ_EXPECT(frame.octets.size() <= receiver->maxBvlcLength);
            }
            if (npdu->networkMessage) {
                continue;
            }
            ExpectWholeDecoding(frame.octets);
            const std::span<const std::uint8_t> apdu = npdu->apdu;
            FUZZ_EXPECT(!apdu.empty());
            if ((apdu[0] >> 4) == kUnconfirmedRequestPdu) {
                FUZZ_EXPECT(apdu.size() > 1);
                // An I-Am for a Who-Is, an I-Have for a Who-Has, once on each connection.
                const bool asked = (apdu[1] == kIAm && request_.unconfirmedService == kWhoIs) ||
                                   (apdu[1] == kIHave && request_.unconfirmedService == kWhoHas);
                FUZZ_EXPECT(asked);
                FUZZ_EXPECT(unconfirmedAnswers.insert({frame.connection, apdu[1]}).second);
                continue;
            }
            // An answer to a request of the peer it goes to: the address it
            // goes to is where that request came from, never every network.
            FUZZ_EXPECT(!message->destination);
            FUZZ_EXPECT(npdu->destinationNetwork != kGlobalNetwork);
            CheckAnswer(Key{frame.connection, npdu->destination, apdu.size() > 1 ? apdu[1] : 0}, apdu);
        }
        if (request_.anyDevice && request_.unconfirmedService == kWhoIs) {
            // Sent to it, or to every peer: a broadcast reaches the requester too.
            FUZZ_EXPECT(unconfirmedAnswers.count({request_.connection, kIAm}) == 1);
        }
        for (auto& [key, transaction] : transactions_) {
            FUZZ_EXPECT(!transaction.answerDue || transaction.finalAnswers == 1);
            transaction.answerDue = false;
        }
    }

private:
    // The request the operation brought, as far as the checks need it.
    struct Request {
        std::string connection;
        bool soundHeader = false;  // an Encapsulated-NPDU whose header the hub function takes
        std::optional<std::uint8_t> unconfirmedService;
        bool anyDevice = false;  // a Who-Is without limits, from the peer itself
    };

    // Whether the fixed part of a Confirmed-Request is whole and its fields
    // other than the window size within their ranges: a request whose header
    // the hub cannot take goes unanswered and leaves every transaction as
    // it was.
    static bool HasWholeHeader(std::span<const std::uint8_t> apdu) {
        constexpr std::uint8_t kReservedOfOctet0 = 0x01;
        constexpr std::uint8_t kReservedOfOctet1 = 0x80;
        constexpr std::uint8_t kLargestMaxApduCode = 5;
        const bool segmented = (apdu[0] & kSegmentedMessage) != 0;
        return apdu.size() >= (segmented ? 6u : 4u) && (apdu[0] & kReservedOfOctet0) == 0 &&
               (apdu[1] & kReservedOfOctet1) == 0 && (apdu[1] & 0x0F) <= kLargestMaxApduCode;
    }

    // A segment that proposes a window of 0 or above 127.
    static bool HasWindowOutOfRange(std::span<const std::uint8_t> apdu) {
        constexpr std::uint8_t kLargestWindow = 127;
        return (apdu[0] & kSegmentedMessage) != 0 && (apdu[4] == 0 || apdu[4] > kLargestWindow);
    }

    // No source address, or one a router may give: a network of its own
    // (neither 0 nor every network's number) and an address of at most six
    // octets, the longest the stack keeps.
    static bool IsSoundSource(const Octets& source) {
        constexpr std::uint8_t kLongestAddress = 6;
        const auto network = static_cast<std::uint16_t>(source.empty() ? 0 : source[0] << 8 | source[1]);
        return source.empty() ||
               (network != kGlobalNetwork && network != 0 && source[2] != 0 && source[2] <= kLongestAddress);
    }

    void TakeConfirmedRequest(const Key& key, std::span<const std::uint8_t> apdu, bool local, std::uint64_t now) {
        if (!HasWholeHeader(apdu)) {
            return;
        }
        const bool segmented = (apdu[0] & kSegmentedMessage) != 0;
        if (HasWindowOutOfRange(apdu)) {
            // Refused with an Abort, which ends what the requester has under
            // way with that invoke id; it opens nothing.
            const auto [found, fresh] = transactions_.try_emplace(key);
            Transaction& transaction = found->second;
            transaction.abortOnly = fresh || transaction.abortOnly;
            transaction.requesterSpoke = true;
            return;
        }
        Transaction& transaction = transactions_[key];
        if (segmented && apdu[3] != 0) {
            // A later segment: the request is whole when it is the last one
            // and every one came in order, without a pause between them.
            const bool inOrder =
                transaction.receiving && apdu[3] == transaction.nextSegment && now == transaction.lastSegmentAt;
            transaction.receiving = inOrder && (apdu[0] & kMoreFollows) != 0;
            transaction.nextSegment = static_cast<std::uint8_t>(apdu[3] + 1);
            transaction.lastSegmentAt = now;
            transaction.answerDue = inOrder && !transaction.receiving && transaction.finalAnswers == 0 && local;
            transaction.requesterSpoke = true;
            return;
        }
        const bool crossed = transaction.segmentedAnswer;
        transaction = Transaction{};
        transaction.maxApdu = MaxApduLength(apdu[1] & 0x0F);
        transaction.maxSegments = MaxSegments(static_cast<std::uint8_t>((apdu[1] >> 4) & 0x07));
        transaction.segmentedAnswerAccepted = (apdu[0] & kSegmentedResponseAccepted) != 0;
        transaction.service = apdu[segmented ? 5 : 3];
        transaction.crossed = crossed;
        if (segmented) {
            // The first segment opens the transaction; one that is also the
            // last is the hub's to process or to wait on for more.
            transaction.receiving = (apdu[0] & kMoreFollows) != 0;
            transaction.nextSegment = 1;
            transaction.lastSegmentAt = now;
            return;
        }
        transaction.answerDue = local && !crossed;
    }

    void CheckAnswer(const Key& key, std::span<const std::uint8_t> apdu) {
        // Every answer goes to a request, and answers it with what it asked for.
        const auto found = transactions_.find(key);
        FUZZ_EXPECT(found != transactions_.end());
        Transaction& transaction = found->second;
        FUZZ_EXPECT(apdu.size() >= 3);
        const std::uint8_t type = static_cast<std::uint8_t>(apdu[0] >> 4);
        FUZZ_EXPECT(apdu.size() <= transaction.maxApdu);
        switch (type) {
            case kSimpleAckPdu:
            case kErrorPdu:
                FUZZ_EXPECT(apdu[2] == transaction.service);
                TakeFinalAnswer(transaction, false);
                break;
            case kComplexAckPdu: {
                if ((apdu[0] & kSegmentedMessage) == 0) {
                    FUZZ_EXPECT(apdu[2] == transaction.service);
                    TakeFinalAnswer(transaction, false);
                    break;
                }
                FUZZ_EXPECT(transaction.segmentedAnswerAccepted && apdu.size() >= 5);
                FUZZ_EXPECT(apdu[4] == transaction.service);
                const std::uint8_t sequence = apdu[2];
                FUZZ_EXPECT(transaction.maxSegments == 0 || sequence < transaction.maxSegments);
                if (sequence == 0 && !transaction.segmentedAnswer) {
                    TakeFinalAnswer(transaction, false);
                    transaction.segmentedAnswer = true;
                } else {
                    // A later segment, or one sent again.
                    FUZZ_EXPECT(transaction.segmentedAnswer);
                }
                break;
            }
            case kSegmentAckPdu:
                // The hub takes the segments of a request.
                FUZZ_EXPECT((apdu[0] & kServer) != 0);
                break;
            case kRejectPdu:
                TakeFinalAnswer(transaction, false);
                break;
            case kAbortPdu:
                FUZZ_EXPECT((apdu[0] & kServer) != 0);
                TakeFinalAnswer(transaction, true);
                break;
            default:
                ZyrFuzz::Fail("a request is answered with a PDU of no answer's type", __FILE__, __LINE__);
        }
    }

    // One final answer: an Abort ends a transaction under way or answers
    // what the requester sent out of place; any other comes once.
    static void TakeFinalAnswer(Transaction& transaction, bool abort) {
        if (abort) {
            FUZZ_EXPECT(transaction.finalAnswers == 0 || transaction.segmentedAnswer || transaction.receiving ||
                        transaction.requesterSpoke || transaction.crossed);
            transaction.requesterSpoke = false;
        } else {
            FUZZ_EXPECT(!transaction.abortOnly);
            FUZZ_EXPECT(transaction.finalAnswers == 0 || (transaction.crossed && transaction.finalAnswers == 1));
        }
        ++transaction.finalAnswers;
        transaction.receiving = false;
    }

    // The hub's answer decodes whole, APDU and service.
    static void ExpectWholeDecoding(const std::vector<std::uint8_t>& octets) {
        const ZyrFuzz::Input input(octets.data(), octets.size());
        ZyrBACnetStack::BACnetSCPacket packet;
        packet.SetAPDUFactory(&ZyrBACnetStack::BACnetAPDUFactory);
        FUZZ_EXPECT(packet.Decode(input.Data(), input.Length(), nullptr) == input.Length());
        FUZZ_EXPECT(!packet.IsNpduOnly());
    }

    Request request_;
    std::map<Key, Transaction> transactions_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ZyrFuzz::Input input(data, size);
    HubSequence sequence;
    DeviceChecks checks;
    SequenceInput operations(input.Data(), input.Length());
    SequenceOperation operation;
    while (operations.Next(operation)) {
        const Peers before = sequence.Peers();
        checks.Take(operation, sequence.ConnectionFor(operation), before, sequence.Now(),
                    sequence.AcceptedBvlcLength());
        sequence.Run(operation);
        Peers peers = sequence.Peers();
        peers.insert(peers.end(), before.begin(), before.end());
        checks.Check(HubSequence::Sent(), peers);
    }
    return 0;
}
