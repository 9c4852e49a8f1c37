/*
 * Turns the origin of the current request or frame into a peer, a password key or a log name. Each
 * method asks origin_ for the connection first and then looks that connection up in transport_, so
 * the answers hold only while the stack is processing. Missing records lead to a fallback text or
 * to no peer.
 */
#include "hub/host/StackRequestSource.h"

#include "hub/log/LogText.h"
#include "hub/transport/BvlcScPeek.h"
#include "hub/transport/ScConnections.h"
#include "stack/api/BACnetStackConstants.h"

namespace ZyrSc {
namespace {

constexpr std::size_t kLoggedSubjectLength = 256;
// The password key and log source of requests without a connection of their own.
constexpr const char* kUnidentified = "unidentified";
constexpr const char* kNoConnection = "BACnet";

}  // namespace

std::string StackRequestSource::KeyOf(const ScPeerIdentity& identity) {
    return HexOctets(identity.digest.data(), identity.digest.size(), "");
}

std::optional<ManagementPeer> StackRequestSource::DirectPeer() const {
    const std::optional<RequestOrigin::Arrival> arrival = origin_.Arrived();
    // Only a request from the connection's own peer qualifies; with another route the certificate
    // would belong to whoever passed it on.
    if (!arrival || arrival->route != ZyrBACnetStack::BACnetStackConstants::kRequestFromPeer) {
        return std::nullopt;
    }
    const std::optional<ScPeerIdentity> identity = transport_.PeerIdentity(arrival->connection);
    if (!identity) {
        return std::nullopt;
    }
    const std::optional<ScPeerInfo> peer = transport_.AcceptedPeer(arrival->connection);
    // A missing VMAC or address only weakens the description, so it becomes "?"; a missing
    // identity has already ended the call.
    const std::string vmac = peer && !peer->vmac.empty() ? peer->vmac : "?";
    const std::string address = peer ? peer->address : "?";
    return ManagementPeer{arrival->connection,
                          {KeyOf(*identity), "VMAC " + vmac + ", address " + address + ", certificate \"" +
                                                 EscapeForLog(identity->subject, kLoggedSubjectLength) + "\""}};
}

std::string StackRequestSource::PasswordKey() const {
    const std::optional<RequestOrigin::Arrival> arrival = origin_.Arrived();
    const std::optional<ScPeerIdentity> identity =
        arrival ? transport_.PeerIdentity(arrival->connection) : std::nullopt;
    // The route is not tested here, unlike in DirectPeer: a forwarded request gets the key of the
    // connection that delivered it. Requests without an identity share one key.
    return identity ? KeyOf(*identity) : kUnidentified;
}

std::optional<LogLinePeerCopy> StackRequestSource::FramePeer() const {
    const std::optional<std::string> connection = origin_.FrameConnection();
    if (!connection) {
        return std::nullopt;
    }
    const std::optional<ScPeerInfo> peer = transport_.AcceptedPeer(*connection);
    const std::optional<ScPeerIdentity> identity = transport_.PeerIdentity(*connection);
    const LogLinePeer view = LinePeerOf(peer ? peer->address : *connection, identity ? &*identity : nullptr);
    // Copies the texts, because the view may point into locals that end with this call.
    return LogLinePeerCopy{std::string(peer ? view.address : std::string_view(*connection)), std::string(view.identity),
                           std::string(view.certificate)};
}

std::string StackRequestSource::LogSource() const {
    const std::optional<RequestOrigin::Arrival> arrival = origin_.Arrived();
    if (!arrival) {
        return kNoConnection;
    }
    const std::optional<ScPeerInfo> peer = transport_.AcceptedPeer(arrival->connection);
    return peer ? peer->address : arrival->connection;
}

}  // namespace ZyrSc
