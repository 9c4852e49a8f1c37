#pragma once

#include <cstdint>
#include <string>

#include "hub/host/StackApi.h"
#include "hub/log/LogRepeatLimiter.h"
#include "hub/log/LogSink.h"
#include "hub/transport/ScHostTransport.h"
#include "hub/transport/ScTransportTypes.h"

namespace ZyrSc {

// Joins the stack's receive and send callbacks to the BACnet/SC transport
// for one Network Port: received frames go up to the stack as that port's
// messages, the port's outgoing messages go down as frames to the peer their
// connection string names, the transport's WebSocket status changes reach
// the stack, and the stack learns a connection's certificate identity (the
// transport's digest of it). Each frame either way prints one RX or TX line
// that names the peer by its address (a hub by its URI); `lines` summarises
// them per listening (or hub) URI, so that no peer's traffic floods the log. The
// stack's callbacks are plain functions: they reach the registered binding,
// of which there is at most one. Main thread only.
class ScPortBinding {
public:
    ScPortBinding(std::uint32_t networkPort, ScHostTransport& transport, StackApi& stack, LogSink& log,
                  LogRepeatLimiter& lines);
    // Unregisters the binding when it is the registered one.
    ~ScPortBinding();
    ScPortBinding(const ScPortBinding&) = delete;
    ScPortBinding& operator=(const ScPortBinding&) = delete;

    // Makes this the registered binding and registers its receive and send
    // callbacks with the stack, in place of any registered before.
    void RegisterCallbacks();

    // The receive callback's work: at most one frame, its length (0 for none).
    std::uint16_t ReceiveMessage(std::uint8_t* message, std::uint16_t size, std::uint8_t* connection,
                                 std::uint8_t* connectionLength, std::uint8_t* uri, std::uint8_t* uriLength,
                                 std::uint8_t maxStringLength, std::uint32_t* networkPort,
                                 std::uint64_t* connectionNumber = nullptr);
    // The send callback's work: the octets the transport took, 0 when none.
    std::uint16_t SendMessage(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connection,
                              std::uint8_t connectionLength, std::uint32_t networkPort);
    // The same for the accepted connection of that number.
    std::uint16_t SendNumberedMessage(const std::uint8_t* message, std::uint16_t length, std::uint64_t connectionNumber,
                                      std::uint32_t networkPort);
    // The peer-identity callback's work: the digest of the certificate
    // identity the transport has for the connection into `identity`; false
    // when it has none, for another Network Port, or when the digest does
    // not fit `capacity`.
    bool PeerIdentity(const std::uint8_t* connection, std::uint8_t connectionLength, std::uint32_t networkPort,
                      std::uint8_t* identity, std::uint8_t* identityLength, std::uint8_t capacity);
    // Hands every queued WebSocket status change to the stack.
    void Tick();

    std::uint32_t NetworkPort() const { return networkPort_; }
    // Frames handed to the stack so far.
    std::uint64_t FramesPassedUp() const { return framesPassedUp_; }

    // The stack's callbacks: they answer 0 (false) while no binding is registered.
    static std::uint16_t OnStackReceiveMessage(std::uint8_t* message, std::uint16_t size, std::uint8_t* connection,
                                               std::uint8_t* connectionLength, std::uint8_t* uri,
                                               std::uint8_t* uriLength, std::uint8_t maxStringLength,
                                               std::uint32_t* networkPort);
    static std::uint16_t OnStackSendMessage(const std::uint8_t* message, std::uint16_t length,
                                            const std::uint8_t* connection, std::uint8_t connectionLength,
                                            std::uint32_t networkPort, bool broadcast);
    static std::uint16_t OnStackReceiveNumberedMessage(std::uint8_t* message, std::uint16_t size,
                                                       std::uint8_t* connection, std::uint8_t* connectionLength,
                                                       std::uint8_t* uri, std::uint8_t* uriLength,
                                                       std::uint8_t maxStringLength, std::uint32_t* networkPort,
                                                       std::uint64_t* connectionNumber);
    static std::uint16_t OnStackSendNumberedMessage(const std::uint8_t* message, std::uint16_t length,
                                                    std::uint64_t connectionNumber, std::uint32_t networkPort);
    static bool OnStackGetPeerIdentity(const std::uint8_t* connection, std::uint8_t connectionLength,
                                       std::uint32_t networkPort, std::uint8_t* identity, std::uint8_t* identityLength,
                                       std::uint8_t capacity);

private:
    // The TX line of a frame the transport was handed for `sendTo_`; the octets taken.
    std::uint16_t LogSent(bool sent, std::uint16_t length) {
        return LogOutcome(sent, !sent && transport_.LastSendDropped(), length);
    }
    // The TX line of a frame for `sendTo_` that was sent, dropped for the
    // peer's full queue, or neither (an unknown or closed connection).
    std::uint16_t LogOutcome(bool sent, bool dropped, std::uint16_t length);

    std::uint32_t networkPort_;
    ScHostTransport& transport_;
    StackApi& stack_;
    LogSink& log_;
    LogRepeatLimiter& lines_;
    std::uint64_t framesPassedUp_ = 0;
    // Reused from frame to frame, so that a frame allocates nothing.
    ScReceivedFrame received_;
    std::string sendTo_;
    ScWebSocketStatus status_;
};

}  // namespace ZyrSc
