/*
 * Plays the hub's end of a BACnet/SC connection on top of `server_`, with behaviour that depends
 * on `kind_` and on settings that act once. Admit or TakeConnection comes first and passes
 * Connect-Requests to Answer, which accepts, refuses or ignores them. After that Receive gives the
 * node's messages and answers heartbeats itself. Both ways read through Next, which logs each
 * binary message in `received_`, including those dropped later.
 */
#include "tests/support/ScTestHub.h"

#include <algorithm>
#include <utility>

namespace ZyrTest {

namespace {

constexpr std::uint16_t kErrorClassCommunication = 7;
constexpr std::uint16_t kInconsistentParameters = 7;
constexpr std::uint16_t kNodeDuplicateVmac = 151;
constexpr std::uint16_t kCloseNormal = 1000;

bool IsHello(const BvlcSc::HeaderOption& option) {
    return option.type == BvlcSc::kHelloOption;
}

}  // namespace

bool ScTestHub::Drops(const BvlcSc::Parsed& message) const {
    return kind_ == ScTestHubKind::kStrict && BvlcSc::HasOptionAStrictNodeRefuses(message);
}

// The result has three states: true admits the node, false means this connection is finished, and
// nothing means the request was ignored and the caller should read on.
std::optional<bool> ScTestHub::Answer(const BvlcSc::Parsed& request) {
    ConnectRequestSeen seen;
    seen.hello = std::any_of(request.destinationOptions.begin(), request.destinationOptions.end(), IsHello);
    for (const auto* options : {&request.destinationOptions, &request.dataOptions}) {
        for (const BvlcSc::HeaderOption& option : *options) {
            seen.optionTypes.push_back(option.type);
        }
    }
    if (request.payload.size() >= seen.vmac.size()) {
        std::copy_n(request.payload.begin(), seen.vmac.size(), seen.vmac.begin());
    }
    // Recorded before the decision, so ignored and refused requests are seen too. With a payload
    // too short for a VMAC, the recorded one keeps its initial value.
    connectRequests_.push_back(seen);
    if (Drops(request) || request.payload.size() < nodeVmac_.size()) {
        return std::nullopt;
    }
    // Cleared as it is read, so one refusal is given and the node's next try can succeed. An
    // ignored request returns above and does not use it up. If the Hello option is missing as
    // well, the duplicate VMAC is the reason sent.
    const bool refuseVmac = std::exchange(refuseVmac_, false);
    if (refuseVmac || (kind_ == ScTestHubKind::kRequiresHello && !seen.hello)) {
        server_.SendBinary(BvlcSc::ResultNak(BvlcSc::kConnectRequest, request.messageId, kErrorClassCommunication,
                                             refuseVmac ? kNodeDuplicateVmac : kInconsistentParameters,
                                             refuseVmac ? "" : kHelloNakDetails));
        server_.SendClose(kCloseNormal);
        server_.WaitForClose();
        return false;
    }
    const BvlcSc::Addressing addressing =
        kind_ == ScTestHubKind::kRequiresHello ? BvlcSc::WithHello() : BvlcSc::Addressing{};
    if (std::exchange(acceptLate_, false)) {
        // The Connect-Accept goes first, followed by the queued messages in their order.
        std::vector<std::vector<std::uint8_t>> crossing = {
            BvlcSc::ConnectAccept(kVmac, kUuid, request.messageId, addressing)};
        for (auto& message : std::exchange(afterLateAccept_, {})) {
            crossing.push_back(std::move(message));
        }
        server_.SendBeforeAnsweringClose(std::move(crossing));
        // Reads on until the connection yields no more, so that what the node still sends is
        // logged. The node does not count as admitted and `nodeVmac_` is left alone.
        while (Next()) {
        }
        return false;
    }
    nodeVmac_ = seen.vmac;
    // These reach the node ahead of the Connect-Accept. The queue is emptied even when a send
    // fails.
    for (const auto& message : std::exchange(beforeAccept_, {})) {
        if (!server_.SendBinary(message)) {
            return false;
        }
    }
    return server_.SendBinary(BvlcSc::ConnectAccept(kVmac, kUuid, request.messageId, addressing));
}

std::optional<std::vector<std::uint8_t>> ScTestHub::Next() {
    while (auto message = server_.Receive()) {
        if (message->opcode == WsOpcode::Binary) {
            // Copied into the log before the payload is moved out to the caller; the other order
            // would log an empty message.
            received_.push_back(message->payload);
            return std::move(message->payload);
        }
    }
    return std::nullopt;
}

// Nothing means that no connection was accepted, while false means that one came but ended without
// admission. Admit relies on the difference to know when to stop.
std::optional<bool> ScTestHub::TakeConnection() {
    if (!server_.Accept()) {
        return std::nullopt;
    }
    while (const auto octets = Next()) {
        const auto parsed = BvlcSc::Parse(*octets);
        if (parsed && parsed->function == BvlcSc::kConnectRequest) {
            if (const std::optional<bool> admitted = Answer(*parsed)) {
                return admitted;
            }
        }
    }
    return false;
}

// Goes on to the next connection after a refusal, so one call can cover a refused try and the
// redial that follows.
bool ScTestHub::Admit() {
    for (;;) {
        const std::optional<bool> admitted = TakeConnection();
        if (!admitted || *admitted) {
            return admitted.value_or(false);
        }
    }
}

std::optional<std::vector<std::uint8_t>> ScTestHub::Receive() {
    while (auto octets = Next()) {
        const auto parsed = BvlcSc::Parse(*octets);
        if (!parsed || Drops(*parsed)) {
            continue;
        }
        if (parsed->function == BvlcSc::kHeartbeatRequest) {
            // The acknowledgement repeats the request's message ID, by which the node can match
            // the two.
            server_.SendBinary(BvlcSc::Message(BvlcSc::kHeartbeatAck, parsed->messageId, {}));
            continue;
        }
        return octets;
    }
    return std::nullopt;
}

}  // namespace ZyrTest
