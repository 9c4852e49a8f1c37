#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/log/LogLinePeer.h"
#include "hub/transport/ScConnectionText.h"
#include "hub/transport/ScDeviceIds.h"
#include "hub/transport/ScTransportTypes.h"

struct lws;
struct lws_context;
struct ssl_ctx_st;

// The transport's records of its connections.
namespace ZyrSc {

// A close the hub asked for. Once pending it is never changed again.
struct ScPendingClose {
    bool pending = false;
    std::uint16_t code = 0;
    std::string reason;
};

struct ScLink;

// Whom the log's limits count a line about a connection against: the host
// of its remote address and its certificate identity (the digest's octets),
// named by the subject. Views of the texts given.
inline LogLinePeer LinePeerOf(std::string_view addressAndPort, const ScPeerIdentity* identity) {
    if (identity == nullptr) {
        return {RemoteHost(addressAndPort), {}, {}};
    }
    return {RemoteHost(addressAndPort),
            std::string_view(reinterpret_cast<const char*>(identity->digest.data()), identity->digest.size()),
            identity->subject};
}

// Who a connection is to the stack, shared with its messages in the receive
// queue and its WebSocket statuses so that they outlive it, how many of its
// messages wait in the receive queue, and the connection while it is open.
struct ScLinkName {
    // The listening URI of an accepted connection, the dialled URI of a hub connection.
    std::shared_ptr<const std::string> uri;
    std::uint64_t clientNumber = 0;  // of an accepted connection; 0 for a hub connection
    std::size_t queuedFrames = 0;
    ScLink* link = nullptr;  // null once the connection is closed

    bool Accepted() const { return clientNumber != 0; }
    void AssignConnectionString(std::string& out) const { ZyrSc::AssignConnectionString(out, *uri, clientNumber); }
};

// The frames the hub did not send a connection because its transmit queue
// was over its bound; counted on the connection's thread, read by any.
struct ScDropCounts {
    std::atomic<std::uint64_t> broadcasts{0};
    std::atomic<std::uint64_t> unicasts{0};

    void CopyTo(ScPeerInfo& info) const {
        info.droppedBroadcasts = broadcasts.load(std::memory_order_relaxed);
        info.droppedUnicasts = unicasts.load(std::memory_order_relaxed);
    }
};

// Why a connection's reading is paused: bits of libwebsockets' receive flow
// control beside its own simple one, so that lifting one reason leaves the
// others in force.
enum ScRxPause : std::uint8_t {
    kRxPauseOwnShare = 1 << 1,       // its share of the receive queue is full
    kRxPauseTotal = 1 << 2,          // the receive queue is full and it is among the busiest
    kRxPauseFeedsFullPeer = 1 << 3,  // a connection it sends to has a full transmit queue
};

// What accepted connections and hub connections have in common: message
// reassembly, the transmit queue, the flow control of both ways and the close.
struct ScLink {
    bool hub = false;
    lws* handle = nullptr;  // null until open (hub connections), and again once closed
    std::shared_ptr<ScLinkName> name;
    std::string address;                 // remote IP address and port
    std::vector<std::uint8_t> rxBuffer;  // fragments of the message being received
    bool discarding = false;             // that message is over the size ceiling
    std::uint8_t rxPaused = 0;           // ScRxPause bits in force
    std::uint8_t rxPauseWanted = 0;      // ScRxPause bits asked for in its receive event
    bool readAheadNoted = false;         // in the list of connections TLS may hold records for
    bool writeDue = false;               // in the list of connections WriteDue writes
    std::uint32_t feedsFullPeers = 0;    // connections with a full transmit queue it is held for
    // The WebSocket frames waiting to be written, one after the other behind
    // LWS_PRE octets of room; empty when none wait.
    std::vector<std::uint8_t> txBuffer;
    std::size_t txFrames = 0;         // frames in txBuffer
    std::size_t txPayloadOctets = 0;  // their messages' octets
    std::size_t txWritten = 0;        // octets of txBuffer written so far
    // Steady time of the last write, or of the first frame queued since;
    // what waits longer than that is a connection that does not read.
    std::int64_t txProgressAt = 0;
    // The queue went over its bound, and no write has taken it back within
    // it since; what was dropped for it meanwhile.
    bool txBehind = false;
    std::uint64_t txDroppedWhileBehind = 0;
    std::shared_ptr<ScDropCounts> dropped = std::make_shared<ScDropCounts>();
    // The connections held back because they fed a full transmit queue.
    std::vector<std::shared_ptr<ScLinkName>> heldSenders;
    // The same of other threads, by client number.
    std::vector<std::uint64_t> heldElsewhere;
    std::uint16_t peerCloseCode = 0;  // from the peer's close frame; 0 = none
    ScPendingClose close;
    std::optional<ScPeerIdentity> identity;  // from the TLS handshake, once the WebSocket is open

    LogLinePeer LinePeer() const { return LinePeerOf(address, identity ? &*identity : nullptr); }
    // The connection as the log names it: hub "<URI>", or peer <address and port>.
    std::string Label() const { return hub ? "hub \"" + *name->uri + "\"" : "peer " + address; }

    // The stack's connection string, for the stack and the pages.
    std::string ConnectionString() const {
        std::string text;
        name->AssignConnectionString(text);
        return text;
    }
};

// One accepted connection of the listener, known by its client number.
struct ScPeerConnection : ScLink {
    std::string certificateSubject;
    ScDeviceIds ids;                  // from its Connect-Request
    bool audited = false;             // the hub has sent it the Connect-Accept
    bool connectRequestSeen = false;  // it has sent a Connect-Request
    std::int64_t connectedSince = 0;  // system clock, 100-ns units since 1970
    std::int64_t establishedAt = 0;   // steady clock, nanoseconds

    std::uint64_t ClientNumber() const { return name->clientNumber; }
};

// What happened to an accepted connection, for those who keep a copy of
// what the pages show of it.
enum class ScPeerChange : std::uint8_t {
    kOpened,   // its WebSocket is open
    kUpdated,  // its Connect-Request came, or the hub accepted it
    kClosed,
};

// One outgoing connection of the hub connector, known by its dial number.
struct ScHubConnection : ScLink {
    lws_context* context = nullptr;  // a client context of its own, owned
    ssl_ctx_st* tls = nullptr;       // the TLS context handed to it, owned, which outlives it

    const std::string& Uri() const { return *name->uri; }
};

}  // namespace ZyrSc
