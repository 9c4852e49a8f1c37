#include "tests/support/ScFieldDevice.h"

#include <algorithm>

#include "tests/support/ScMessageShape.h"

namespace ZyrTest {
namespace {

// BVLC-Result error class and codes.
constexpr std::uint16_t kCommunication = 7;
constexpr std::uint16_t kHeaderEncodingError = 145;
constexpr std::uint16_t kHeaderNotUnderstood = 146;

bool IsBroadcast(const std::optional<BvlcSc::Vmac>& vmac) {
    return vmac && std::all_of(vmac->begin(), vmac->end(), [](std::uint8_t octet) { return octet == 0xFF; });
}

// The functions no NAK answers.
bool IsResponse(std::uint8_t function) {
    return function == BvlcSc::kBvlcResult || function == BvlcSc::kAddressResolutionAck ||
           function == BvlcSc::kConnectAccept || function == BvlcSc::kDisconnectAck ||
           function == BvlcSc::kHeartbeatAck;
}

}  // namespace

std::optional<ScFieldDevice::Refusal> ScFieldDevice::RefusalOf(const BvlcSc::Parsed& message) const {
    const std::string function = std::to_string(message.function);
    // What a node of Annex AB does not know and must understand.
    const auto mustNotBeIgnored = [](const BvlcSc::HeaderOption& option) {
        return option.mustUnderstand && option.type != BvlcSc::kSecurePathOption &&
               option.type != BvlcSc::kProprietaryOption && option.type != BvlcSc::kHelloOption;
    };
    const bool refusedOption =
        kind_ == Kind::kStrict
            ? BvlcSc::HasOptionAStrictNodeRefuses(message)
            : std::any_of(message.destinationOptions.begin(), message.destinationOptions.end(), mustNotBeIgnored) ||
                  std::any_of(message.dataOptions.begin(), message.dataOptions.end(), mustNotBeIgnored);
    if (refusedOption) {
        return Refusal{"function " + function + ": a header option not understood", kHeaderNotUnderstood};
    }
    if (kind_ == Kind::kStrict && message.function == BvlcSc::kEncapsulatedNpdu && message.destination &&
        !IsBroadcast(message.destination)) {
        return Refusal{"function " + function + ": 'Destination Virtual Address' field must be absent",
                       kHeaderEncodingError};
    }
    return std::nullopt;
}

bool ScFieldDevice::Takes(const BvlcSc::Parsed& message, std::span<const std::uint8_t> octets) {
    if (const auto fault = BvlcSc::MessageShapeFault(octets, BvlcSc::SendPath::kToHubFunctionPeer)) {
        faults_.push_back("shape: " + *fault);
    }
    if (const auto refusal = RefusalOf(message)) {
        faults_.push_back("refused: " + refusal->details);
        if (!IsResponse(message.function) && !IsBroadcast(message.destination)) {
            Send(BvlcSc::ResultNak(message.function, message.messageId, kCommunication, refusal->errorCode,
                                   refusal->details));
        }
        return false;
    }
    if (message.function == BvlcSc::kHeartbeatRequest) {
        Send(BvlcSc::Message(BvlcSc::kHeartbeatAck, message.messageId, {}));
    }
    if (message.function == BvlcSc::kDisconnectRequest) {
        askedToDisconnect_ = true;
        if (answers_) {
            Send(BvlcSc::Message(BvlcSc::kDisconnectAck, message.messageId, {}));
        }
    }
    return true;
}

}  // namespace ZyrTest
