#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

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

// The name a connection's received frames carry, shared with the frames
// waiting in the receive queue so that they need no copy of it and can tell
// how many of them there are.
struct ScLinkName {
    std::string text;               // connection string, or the URI of a hub connection
    std::size_t queuedFrames = 0;   // its messages waiting in the receive queue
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
    std::deque<std::vector<std::uint8_t>> txQueue;  // frames with LWS_PRE octets of room in front
    std::uint16_t peerCloseCode = 0;               // from the peer's close frame; 0 = none
    ScPendingClose close;

    const std::string& Name() const { return name->text; }
};

// One accepted connection of the listener.
struct ScPeerConnection : ScLink {
    lws* handle = nullptr;
    std::uint64_t clientNumber = 0;
    std::string certificateSubject;
    std::string vmac;  // from its Connect-Request; empty until seen
    std::string uuid;
    bool audited = false;              // the hub has sent it the Connect-Accept
    bool connectRequestSeen = false;   // it has sent a Connect-Request
    std::int64_t connectedSince = 0;   // system clock, 100-ns units since 1970
    std::int64_t establishedAt = 0;    // steady clock, nanoseconds
};

// One outgoing connection of the hub connector.
struct ScHubConnection : ScLink {
    lws_context* context = nullptr;  // a client context of its own, owned
    lws* handle = nullptr;           // null until dialled, and again after it closed or failed
    std::string uri;
};

}  // namespace ZyrSc
