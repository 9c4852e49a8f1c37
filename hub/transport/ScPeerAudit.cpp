// Who a peer is, learnt from the two BVLC-SC messages that pass at its
// connect, and the rate-limit refusal line.
#include "hub/transport/ScPeerAudit.h"

#include <string_view>

#include "hub/log/LogText.h"
#include "hub/transport/BvlcScPeek.h"

namespace ZyrSc {
namespace {

constexpr std::int64_t kRateLimitLineIntervalNs = 10'000'000'000;
constexpr std::size_t kConnectPayloadVmacAndUuid = ScDeviceIds::kVmacLength + ScDeviceIds::kUuidLength;

// Why the hub refused a Connect-Request, from its BVLC-Result; a refusal
// for the missing Hello option names the switch that accepts such devices.
std::string RefusalReason(const std::uint8_t* message, std::size_t length) {
    // With no NAK to read the answer is "no reason given"; a NAK without text gives "no details"
    // and still its error class and code.
    const std::optional<BvlcScNak> nak = PeekBvlcScNak(message, length);
    if (!nak) {
        return "no reason given";
    }
    std::string reason;
    if (nak->details.empty()) {
        reason = "no details";
    } else {
        reason.append(1, '"').append(EscapeForLog(nak->details, 512)).append(1, '"');
    }
    reason.append(", error class ").append(std::to_string(nak->errorClass));
    reason.append(" code ").append(std::to_string(nak->errorCode));
    if (RefusesMissingHello(*nak)) {
        reason.append(
            " - a device of the 2020 revision sends no Hello option; --sc-accept-device-without-hello "
            "accepts it");
    }
    return reason;
}

}  // namespace

// Supplies the ids AuditOutgoingFrame depends on: until they are known, that method records
// nothing for the peer.
void ScPeerAudit::NoteConnectRequest(ScPeerConnection& peer, const std::vector<std::uint8_t>& message) {
    if (message.empty() || message[0] != kBvlcScConnectRequest) {
        return;
    }
    // Set before the length check, so a Connect-Request too short for a VMAC and UUID still counts
    // as seen, while peer.ids stays as it was.
    peer.connectRequestSeen = true;
    const std::size_t h = BvlcScHeaderLength(message.data(), message.size());
    // FromConnectPayload gets a pointer without a length, so the octets of both fields must be
    // proved present here.
    if (h == 0 || message.size() < h + kConnectPayloadVmacAndUuid) {
        return;
    }
    peer.ids = ScDeviceIds::FromConnectPayload(message.data() + h);
}

// Acts on the hub's answer to the Connect-Request alone. An accept ends the audit of this peer; a
// refusal leaves peer.audited false, so a further refusal or a later accept is still recorded.
void ScPeerAudit::AuditOutgoingFrame(ScPeerConnection& peer, const std::uint8_t* message, std::size_t length) {
    if (length == 0 || peer.audited || !peer.ids.known) {
        return;
    }
    if (message[0] != kBvlcScConnectAccept && message[0] != kBvlcScResult) {
        return;
    }
    const LogLinePeer source = peer.LinePeer();
    const std::string label = peer.Label();
    const std::string vmac = peer.ids.VmacText();
    const std::string uuid = peer.ids.UuidText();
    if (message[0] == kBvlcScConnectAccept) {
        // Set whatever the limiter says, since the limiter holds back just the log line; the event
        // below is recorded either way.
        peer.audited = true;
        if (lines_.Admit(LogLineKind::kAdmitted, {}, source)) {
            log_.Line(kLogInfo, "SC audit: %s is BACnet/SC device VMAC %s, UUID %s, certificate \"%s\" - connected",
                      label.c_str(), vmac.c_str(), uuid.c_str(), peer.certificateSubject.c_str());
        }
        events_.Record("accepted", peer.address, peer.certificateSubject, "", "VMAC " + vmac + ", UUID " + uuid);
    } else {
        // Built outside the Admit check because the event needs it even when the line is held
        // back.
        const std::string reason = RefusalReason(message, length);
        if (lines_.Admit(LogLineKind::kConnectRefused, {}, source)) {
            log_.Line(kLogWarning,
                      "SC audit: %s - BACnet/SC device VMAC %s, UUID %s, certificate \"%s\" - Connect-Request "
                      "refused by the hub: %s",
                      label.c_str(), vmac.c_str(), uuid.c_str(), peer.certificateSubject.c_str(), reason.c_str());
        }
        events_.Record("refused", peer.address, peer.certificateSubject, "",
                       "Connect-Request refused: " + reason + " (VMAC " + vmac + ")");
        ++refusedConnectRequests_;
    }
}

void ScPeerAudit::WriteRateLimitLine(const std::string& address, const std::string& listeningUri,
                                     const char* limitName, std::uint32_t limit, std::int64_t now) {
    // One interval covers all addresses and both limits, and 0 means no line was written yet.
    // After a line at 100 s, refusals at 103 s and 107 s are just counted; one at 112 s is written
    // and ends with "(and 2 more refused since the last message)".
    if (lastRateLimitMessage_ != 0 && now - lastRateLimitMessage_ < kRateLimitLineIntervalNs) {
        ++suppressedRateLimitMessages_;
        return;
    }
    lastRateLimitMessage_ = now;
    const std::string suffix = suppressedRateLimitMessages_ != 0
                                   ? " (and " + std::to_string(suppressedRateLimitMessages_) +
                                         " more refused since the last message)"
                                   : std::string();
    suppressedRateLimitMessages_ = 0;
    // Compares the text, not the pointer, so limitName must not be null; "total" turns the option
    // named in the line into --sc-rate-limit-total.
    const bool total = std::string_view(limitName) == "total";
    log_.Line(kLogWarning,
              "SC rate limit: refusing a new connection from %s on %s - %s limit of %u attempt(s)/sec reached (refused "
              "before the TLS handshake; see --sc-rate-limit%s)%s",
              address.c_str(), listeningUri.c_str(), limitName, limit, total ? "-total" : "", suffix.c_str());
}

}  // namespace ZyrSc
