/*
 * Plays a BACnet/SC node towards a hub over one `peer_` connection. Join must succeed first: it
 * opens the connection, exchanges Connect-Request and Connect-Accept and learns the hub's VMAC.
 * Receive is the base of the reading side; ReceiveApdu filters it for NPDUs, and Ask and
 * ApdusBefore send a request and read on until its answer turns up. Messages read on the way are
 * consumed, so a later call does not see them.
 */
#include "tests/support/ScTestDevice.h"

#include "tests/support/OctetText.h"
#include "tests/support/RefusedRequestCases.h"

#include <algorithm>

namespace ZyrTest {

bool ScTestDevice::Join(HubTestBed& bed, const TestCertificate& certificate, bool hello, const std::string& from) {
    peer_ = bed.ConnectedPeer(certificate, from);
    if (!peer_ || !Send(BvlcSc::ConnectRequest(vmac_, uuid_, NextMessageId(),
                                               hello ? BvlcSc::WithHello() : BvlcSc::Addressing{}))) {
        return false;
    }
    const auto accept = Receive();
    // The payload has to be long enough for the VMAC copied from its start. `hubVmac_` changes
    // only on success.
    if (!accept || accept->function != BvlcSc::kConnectAccept || accept->payload.size() < hubVmac_.size()) {
        return false;
    }
    std::copy_n(accept->payload.begin(), hubVmac_.size(), hubVmac_.begin());
    return true;
}

bool ScTestDevice::Send(const std::vector<std::uint8_t>& message) { return peer_ && peer_->SendBinary(message); }

bool ScTestDevice::SendNpdu(const Apdu::Octets& npdu, std::optional<BvlcSc::Vmac> destination) {
    BvlcSc::Addressing addressing;
    addressing.destination = destination;
    return Send(BvlcSc::EncapsulatedNpdu(npdu, NextMessageId(), addressing));
}

// The deadline covers the whole call, so messages refused by Takes do not extend it. An empty
// result can mean a timeout, a non-binary message or one that does not parse.
std::optional<BvlcSc::Parsed> ScTestDevice::Receive(std::chrono::milliseconds timeout) {
    if (!peer_) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Clamped because the time left can be negative after a passed-over message; a message
        // already waiting can then still be taken.
        const auto message = peer_->Receive(std::max(left, std::chrono::milliseconds(0)));
        if (!message || message->opcode != WsOpcode::Binary) {
            return std::nullopt;
        }
        auto parsed = BvlcSc::Parse(message->payload);
        if (!parsed || Takes(*parsed, message->payload)) {
            return parsed;
        }
    }
}

std::optional<Apdu::Received> ScTestDevice::ReceiveApdu(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        const auto message = Receive(left);
        if (!message) {
            return std::nullopt;
        }
        if (message->function == BvlcSc::kEncapsulatedNpdu) {
            // Returned even if the NPDU does not parse, so an empty result does not always mean a
            // timeout.
            return Apdu::ParseNpdu(message->payload);
        }
    }
}

std::optional<Apdu::Received> ScTestDevice::Ask(const Apdu::Octets& request, std::optional<BvlcSc::Vmac> to) {
    // In an unsegmented confirmed request the invoke ID is the third octet: 00 05 07 0C has invoke
    // ID 7. A shorter request is refused before anything is sent.
    constexpr std::size_t kInvokeIdOctet = 2;
    if (request.size() <= kInvokeIdOctet || !SendNpdu(Apdu::Npdu(request, true), to)) {
        return std::nullopt;
    }
    for (;;) {
        // Each round waits with a fresh default timeout, so unrelated traffic can prolong the
        // call.
        auto answer = ReceiveApdu();
        if (!answer) {
            return std::nullopt;
        }
        // The hub numbers its own requests independently, so one of them may carry the same invoke
        // ID; only the PDU type tells it from the answer. Errors, rejects and aborts count as
        // answers.
        const bool confirmedAnswer = answer->pduType != Apdu::kConfirmedRequestPdu &&
                                     answer->pduType != Apdu::kUnconfirmedRequestPdu;
        if (confirmedAnswer && answer->invokeId == request[kInvokeIdOctet]) {
            return answer;
        }
    }
}

std::optional<std::vector<std::string>> ScTestDevice::ApdusBefore(const Apdu::Octets& probe,
                                                                  std::optional<BvlcSc::Vmac> to) {
    constexpr std::size_t kInvokeIdOctet = 2;
    if (probe.size() <= kInvokeIdOctet || !SendNpdu(Apdu::Npdu(probe, true), to)) {
        return std::nullopt;
    }
    std::vector<std::string> apdus;
    for (;;) {
        const auto message = Receive();
        if (!message || message->function != BvlcSc::kEncapsulatedNpdu) {
            return std::nullopt;
        }
        const auto answer = Apdu::ParseNpdu(message->payload);
        // Only a ComplexAck with the probe's invoke ID ends the collection. An Error to the probe
        // would be listed like other APDUs and the wait would go on, so the probe must be a
        // request that the hub answers with data.
        if (answer && answer->pduType == Apdu::kComplexAckPdu && answer->invokeId == probe[kInvokeIdOctet]) {
            return apdus;
        }
        const auto apdu = RefusedRequests::ApduOf(message->payload);
        // NPDUs without an APDU keep a placeholder, so the list still shows their number and
        // order.
        apdus.push_back(apdu ? Hex(*apdu) : std::string("(no APDU)"));
    }
}

}  // namespace ZyrTest
