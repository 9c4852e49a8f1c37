/*
 * Carries frames between the stack's plain callback functions and the transport. The static
 * callbacks find the one registered binding through a file-level pointer and pass on to its member
 * methods, which check the Network Port or buffer sizes, move the data and write a rate-limited
 * log line. Receiving is pulled by the stack one frame per call, while WebSocket status changes
 * are pushed to it by Tick. RegisterCallbacks must run before any callback can do work; the
 * destructor undoes it.
 */
#include "hub/host/ScPortBinding.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "stack/api/BACnetStackConstants.h"

namespace ZyrSc {
namespace {

// The callbacks carry no context argument, so this is their only way to an object.
// RegisterCallbacks sets it and the destructor of that same binding clears it, which keeps it from
// dangling.
ScPortBinding* g_registered = nullptr;

static_assert(ScPeerIdentity::kDigestLength <= ZyrBACnetStack::BACnetStackConstants::kMaxPeerIdentityLength,
              "the stack keeps the whole digest of a peer's certificate identity");

// One RX or TX line, put together without printf: there is one for every frame.
class FrameLine {
public:
    FrameLine& Text(std::string_view text) {
        // Text that does not fit the rest of the buffer is cut, so a long peer name shortens the
        // line instead of overrunning it.
        const std::size_t room = sizeof buffer_ - size_;
        const std::size_t count = text.size() < room ? text.size() : room;
        std::memcpy(buffer_ + size_, text.data(), count);
        size_ += count;
        return *this;
    }
    FrameLine& Number(unsigned value) {
        const auto written = std::to_chars(buffer_ + size_, buffer_ + sizeof buffer_, value);
        // When the digits do not fit, size_ stays put and the number is left out whole.
        if (written.ec == std::errc()) {
            size_ = static_cast<std::size_t>(written.ptr - buffer_);
        }
        return *this;
    }
    std::string_view View() const { return {buffer_, size_}; }

private:
    char buffer_[512];
    std::size_t size_ = 0;
};

// Where the repeated lines of a connection are counted: its listening URI
// (or hub URI), the part of its connection string before "|client=".
std::string_view LineSource(std::string_view connection) {
    // Without a '|' find gives npos and substr returns the whole string: "A|client=B" counts under
    // "A", a plain hub URI under itself.
    return connection.substr(0, connection.find('|'));
}

// How the RX and TX lines name the other end: "peer <address and port>" of
// an accepted connection, "hub <URI>" of a hub connection, and a connection
// the transport no longer has as one that has closed.
std::string PeerName(const ScHostTransport& transport, const std::string& connection) {
    if (const std::optional<ScPeerInfo> peer = transport.AcceptedPeer(connection)) {
        return "peer " + peer->address;
    }
    // Reached when the transport has no accepted peer of that name. A '|' marks the string of an
    // accepted connection, and a leading '#' the name SendNumberedMessage makes up for an unknown
    // number; rfind from position 0 tests the prefix only.
    const bool accepted = connection.find('|') != std::string::npos || connection.rfind('#', 0) == 0;
    return accepted ? "a connection that has closed" : "hub " + connection;
}

// The callbacks' table: the receive and send slots of both kinds and the
// peer-identity slot, the rest empty. The stack takes messages through the
// numbered receive slot where it has one.
ZyrBACnetStack::BACnetStackCallbackTable MessageCallbacks() {
    // Built afresh for both registering and unregistering, so the two calls name the same
    // functions.
    ZyrBACnetStack::BACnetStackCallbackTable table;
    table.CallbackReceiveMessageForPort = &ScPortBinding::OnStackReceiveMessage;
    table.CallbackSendMessageForPort = &ScPortBinding::OnStackSendMessage;
    table.CallbackReceiveMessageForConnection = &ScPortBinding::OnStackReceiveNumberedMessage;
    table.CallbackSendMessageToConnection = &ScPortBinding::OnStackSendNumberedMessage;
    table.CallbackGetSCPeerIdentity = &ScPortBinding::OnStackGetPeerIdentity;
    return table;
}

}  // namespace

// Takes no callbacks yet. The references are kept, and the destructor may still use the stack, so
// all four objects must outlive the binding.
ScPortBinding::ScPortBinding(std::uint32_t networkPort, ScHostTransport& transport, StackApi& stack, LogSink& log,
                             LogRepeatLimiter& lines)
    : networkPort_(networkPort), transport_(transport), stack_(stack), log_(log), lines_(lines) {}

ScPortBinding::~ScPortBinding() {
    // A binding that another has since replaced leaves the newer registration alone.
    if (g_registered == this) {
        g_registered = nullptr;
        stack_.UnregisterCallbacks(MessageCallbacks());
    }
}

void ScPortBinding::RegisterCallbacks() {
    // Set before the stack learns of the callbacks, so that a call arriving at once already finds
    // the binding.
    g_registered = this;
    stack_.RegisterCallbacks(MessageCallbacks());
}

std::uint16_t ScPortBinding::ReceiveMessage(std::uint8_t* message, std::uint16_t size, std::uint8_t* connection,
                                            std::uint8_t* connectionLength, std::uint8_t* uri, std::uint8_t* uriLength,
                                            std::uint8_t maxStringLength, std::uint32_t* networkPort,
                                            std::uint64_t* connectionNumber) {
    // Popping takes the frame off the transport's queue, so a frame refused by a check below is
    // gone and is not offered again.
    if (!transport_.PopReceivedFrame(&received_)) {
        return 0;
    }
    const std::vector<std::uint8_t>& payload = received_.payload;
    // Both size checks come before the first write, so a dropped frame leaves the stack's buffers
    // untouched. This one also makes the 16-bit cast of the returned length lossless.
    if (payload.size() > size) {
        log_.Line(kLogWarning,
                  "BACnet/SC: dropping %zu-byte frame from %s - exceeds the stack's receive buffer (%u bytes)",
                  payload.size(), PeerName(transport_, received_.connection).c_str(), static_cast<unsigned>(size));
        return 0;
    }
    // Connection and URI share one limit. As that limit is itself 8 bits wide, passing the check
    // means both lengths fit the octets they are stored in below.
    if (received_.connection.size() > maxStringLength || received_.localUri.size() > maxStringLength) {
        log_.Line(kLogWarning,
                  "BACnet/SC: dropping frame - connection string too long for the stack's buffer (source \"%s\", "
                  "%zu bytes; max %u)",
                  received_.connection.c_str(), received_.connection.size(), static_cast<unsigned>(maxStringLength));
        return 0;
    }
    // Only the line depends on the limiter; a frame it does not admit is still passed up.
    if (lines_.Admit(LogLineKind::kReceived, LineSource(received_.connection))) {
        FrameLine line;
        line.Text("RX ").Number(static_cast<unsigned>(payload.size())).Text(" bytes from ");
        line.Text(PeerName(transport_, received_.connection)).Text(" (Network Port ").Number(networkPort_).Text(")");
        log_.Text(kLogInfo, LogSource::Hub, line.View());
    }
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // octets.
    if (!payload.empty()) {
        std::memcpy(message, payload.data(), payload.size());
    }
    std::memcpy(connection, received_.connection.data(), received_.connection.size());
    *connectionLength = static_cast<std::uint8_t>(received_.connection.size());
    // The local URI is optional: it is written only when the caller supplied both the buffer and
    // its length.
    if (uri != nullptr && uriLength != nullptr) {
        std::memcpy(uri, received_.localUri.data(), received_.localUri.size());
        *uriLength = static_cast<std::uint8_t>(received_.localUri.size());
    }
    *networkPort = networkPort_;
    // Null when the call came through the unnumbered receive callback, which leaves this argument
    // at its default.
    if (connectionNumber != nullptr) {
        *connectionNumber = received_.connectionNumber;
    }
    ++framesPassedUp_;
    return static_cast<std::uint16_t>(payload.size());
}

std::uint16_t ScPortBinding::SendMessage(const std::uint8_t* message, std::uint16_t length,
                                         const std::uint8_t* connection, std::uint8_t connectionLength,
                                         std::uint32_t networkPort) {
    // A message for another port is answered with 0 and without a TX line.
    if (networkPort != networkPort_) {
        return 0;
    }
    // Besides being the transport's address, sendTo_ is what LogOutcome reads to name the peer, so
    // it must be filled before the send is logged.
    sendTo_.assign(reinterpret_cast<const char*>(connection), connectionLength);
    return LogSent(transport_.SendFrame(sendTo_, message, length), length);
}

std::uint16_t ScPortBinding::SendNumberedMessage(const std::uint8_t* message, std::uint16_t length,
                                                 std::uint64_t connectionNumber, std::uint32_t networkPort) {
    if (networkPort != networkPort_) {
        return 0;
    }
    // The name is looked up only for the TX line; the send itself goes by number. For an unknown
    // number nothing is sent, and with 42, say, the line is written for "#42", which PeerName
    // shows as a closed connection.
    if (!transport_.NameConnection(connectionNumber, sendTo_)) {
        sendTo_.assign(1, '#').append(std::to_string(connectionNumber));
        return LogOutcome(false, false, length);
    }
    return LogSent(transport_.SendFrameToConnection(connectionNumber, message, length), length);
}

std::uint16_t ScPortBinding::LogOutcome(bool sent, bool dropped, std::uint16_t length) {
    if (lines_.Admit(LogLineKind::kSent, LineSource(sendTo_))) {
        FrameLine line;
        // A 100-byte frame logs 100 when sent and 0 when dropped or failed; the ending tells the
        // last two apart.
        line.Text("TX ").Number(sent ? static_cast<unsigned>(length) : 0U).Text(" bytes to ");
        line.Text(PeerName(transport_, sendTo_)).Text(" (Network Port ").Number(networkPort_);
        line.Text(sent      ? ")"
                  : dropped ? ") - DROPPED (the peer is connected but has not taken what waits for it)"
                            : ") - FAILED (unknown/closed peer)");
        log_.Text(kLogInfo, LogSource::Hub, line.View());
    }
    // The result rests on the send alone, whether or not a line was written.
    return sent ? length : 0;
}

bool ScPortBinding::PeerIdentity(const std::uint8_t* connection, std::uint8_t connectionLength,
                                 std::uint32_t networkPort, std::uint8_t* identity, std::uint8_t* identityLength,
                                 std::uint8_t capacity) {
    if (networkPort != networkPort_ || connection == nullptr || identity == nullptr || identityLength == nullptr) {
        return false;
    }
    const std::optional<ScPeerIdentity> found =
        transport_.PeerIdentity(std::string(reinterpret_cast<const char*>(connection), connectionLength));
    // A digest too long for the buffer is refused whole, never cut, since part of it would not be
    // the same identity. The check also keeps the length within its octet.
    if (!found || found->digest.size() > capacity) {
        return false;
    }
    std::memcpy(identity, found->digest.data(), found->digest.size());
    *identityLength = static_cast<std::uint8_t>(found->digest.size());
    return true;
}

void ScPortBinding::Tick() {
    // Drains the queue in the order the transport gives it. A status the stack refuses is logged
    // and not retried, and the loop goes on with the next.
    while (transport_.PopWebSocketStatus(&status_)) {
        const bool accepted =
            stack_.SetBACnetSCWebSocketStatus(reinterpret_cast<const std::uint8_t*>(status_.connection.data()),
                                              static_cast<std::uint16_t>(status_.connection.size()),
                                              static_cast<std::uint8_t>(status_.status), status_.closeCode);
        if (!accepted) {
            // The stack had already let the connection go (a device it refused, say): nothing for the operator.
            log_.Line(kLogDebug, "the stack does not (or no longer) know the connection \"%s\" of WebSocket status %u",
                      status_.connection.c_str(), status_.status);
        }
    }
}

std::uint16_t ScPortBinding::OnStackReceiveMessage(std::uint8_t* message, std::uint16_t size, std::uint8_t* connection,
                                                   std::uint8_t* connectionLength, std::uint8_t* uri,
                                                   std::uint8_t* uriLength, std::uint8_t maxStringLength,
                                                   std::uint32_t* networkPort) {
    if (g_registered == nullptr) {
        return 0;
    }
    // Passes no connection number, so ReceiveMessage fills in only the connection string.
    return g_registered->ReceiveMessage(message, size, connection, connectionLength, uri, uriLength, maxStringLength,
                                        networkPort);
}

std::uint16_t ScPortBinding::OnStackReceiveNumberedMessage(std::uint8_t* message, std::uint16_t size,
                                                           std::uint8_t* connection, std::uint8_t* connectionLength,
                                                           std::uint8_t* uri, std::uint8_t* uriLength,
                                                           std::uint8_t maxStringLength, std::uint32_t* networkPort,
                                                           std::uint64_t* connectionNumber) {
    if (g_registered == nullptr) {
        return 0;
    }
    return g_registered->ReceiveMessage(message, size, connection, connectionLength, uri, uriLength, maxStringLength,
                                        networkPort, connectionNumber);
}

std::uint16_t ScPortBinding::OnStackSendNumberedMessage(const std::uint8_t* message, std::uint16_t length,
                                                        std::uint64_t connectionNumber, std::uint32_t networkPort) {
    if (g_registered == nullptr) {
        return 0;
    }
    return g_registered->SendNumberedMessage(message, length, connectionNumber, networkPort);
}

// The broadcast flag is ignored: each call sends one frame to the one connection it names.
std::uint16_t ScPortBinding::OnStackSendMessage(const std::uint8_t* message, std::uint16_t length,
                                                const std::uint8_t* connection, std::uint8_t connectionLength,
                                                std::uint32_t networkPort, bool /*broadcast*/) {
    if (g_registered == nullptr) {
        return 0;
    }
    return g_registered->SendMessage(message, length, connection, connectionLength, networkPort);
}

bool ScPortBinding::OnStackGetPeerIdentity(const std::uint8_t* connection, std::uint8_t connectionLength,
                                           std::uint32_t networkPort, std::uint8_t* identity,
                                           std::uint8_t* identityLength, std::uint8_t capacity) {
    // The null test comes first, so without a registered binding the answer is false and the
    // outputs stay unwritten.
    return g_registered != nullptr &&
           g_registered->PeerIdentity(connection, connectionLength, networkPort, identity, identityLength, capacity);
}

}  // namespace ZyrSc
