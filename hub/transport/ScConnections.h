#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/transport/ScConnectionText.h"
#include "hub/transport/ScTransportTypes.h"

struct lws;
struct lws_context;

// The transport's records of its connections.
namespace ZyrSc {

// A close the hub asked for. Once pending it is never changed again.
struct ScPendingClose {
    bool pending = false;
    std::uint16_t code = 0;
    std::string reason;
};

// Who a connection is to the stack, shared with its messages in the receive
// queue and its WebSocket statuses so that they outlive it, and how many of
// its messages wait in the receive queue.
struct ScLinkName {
    // The listening URI of an accepted connection, the dialled URI of a hub connection.
    std::shared_ptr<const std::string> uri;
    std::uint64_t clientNumber = 0;  // of an accepted connection; 0 for a hub connection
    std::size_t queuedFrames = 0;

    bool Accepted() const { return clientNumber != 0; }
    void AssignConnectionString(std::string& out) const { ZyrSc::AssignConnectionString(out, *uri, clientNumber); }
};

// What accepted connections and hub connections have in common: message
// reassembly, the transmit queue and the close.
struct ScLink {
    bool hub = false;
    std::shared_ptr<ScLinkName> name;
    std::string address;                           // remote IP address and port
    std::vector<std::uint8_t> rxBuffer;            // fragments of the message being received
    bool discarding = false;                       // that message is over the size ceiling
    std::size_t rxDropBurst = 0;                   // messages dropped since the receive queue last took one
    // The WebSocket frames waiting to be written, one after the other behind
    // LWS_PRE octets of room; empty when none wait.
    std::vector<std::uint8_t> txBuffer;
    std::size_t txFrames = 0;        // frames in txBuffer
    std::size_t txPayloadOctets = 0;  // their messages' octets
    std::uint16_t peerCloseCode = 0;               // from the peer's close frame; 0 = none
    ScPendingClose close;
    std::optional<ScPeerIdentity> identity;  // from the TLS handshake, once the WebSocket is open

    // The stack's connection string, for messages and the pages.
    std::string ConnectionString() const {
        std::string text;
        name->AssignConnectionString(text);
        return text;
    }
};

// One accepted connection of the listener, known by its client number.
struct ScPeerConnection : ScLink {
    lws* handle = nullptr;
    std::string certificateSubject;
    std::string vmac;  // from its Connect-Request; empty until seen
    std::string uuid;
    bool audited = false;              // the hub has sent it the Connect-Accept
    bool connectRequestSeen = false;   // it has sent a Connect-Request
    std::int64_t connectedSince = 0;   // system clock, 100-ns units since 1970
    std::int64_t establishedAt = 0;    // steady clock, nanoseconds

    std::uint64_t ClientNumber() const { return name->clientNumber; }
};

// One outgoing connection of the hub connector, known by its dial number.
struct ScHubConnection : ScLink {
    lws_context* context = nullptr;  // a client context of its own, owned
    lws* handle = nullptr;           // null until dialled, and again after it closed or failed

    const std::string& Uri() const { return *name->uri; }
};

}  // namespace ZyrSc
