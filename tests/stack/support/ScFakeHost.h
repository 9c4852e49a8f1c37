/*
 * Plays the host side of the stack's callback table in memory, with no sockets. A test calls
 * Clear, points the table at these static functions with Install or InstallNumbered, and feeds
 * frames in with Queue. When the stack asks for a message it takes one queued frame, oldest first;
 * what it sends, dials, closes or listens on is appended to lists the test reads afterwards. The
 * lists, the clock and the refusal sets are shared by the whole process, so they carry over from
 * one test to the next unless Clear runs between them.
 */
#pragma once

#include "stack/api/BACnetStackCallbackTable.h"
#include "tests/support/OctetText.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ZyrTest {

// A host of the stack's BACnet/SC data link: hands it queued frames through
// the receive callback and records what the stack asks of it (frames to
// send, connections to open and close, URIs to listen on or stop listening
// on, state changes). One process-wide record, emptied by Clear.
struct ScFakeHost {
    // Send and SendNumbered fill this by position, so a change in the order of the members has to
    // be made in both.
    struct Frame {
        Octets octets;
        std::string connection;  // empty for a frame sent by number
        std::uint32_t networkPortInstance = 0;
        std::uint64_t number = 0;  // of a frame sent by number
    };
    // Queue fills this by position; the two strings sit side by side, so swapping them would still
    // compile.
    struct Incoming {
        Octets octets;
        std::string connection;
        std::string match;
        std::uint32_t networkPortInstance = 0;
        std::uint64_t number = 0;
    };
    // The device and network port of a change are not kept, so with several ports in play only the
    // URI can tell their changes apart.
    struct StateChange {
        std::uint8_t stateMachine;
        std::uint8_t previous;
        std::uint8_t next;
        std::string uri;
    };

    static inline std::vector<Frame> sent;
    static inline std::vector<std::string> disconnected;
    static inline std::vector<std::string> dialled;
    static inline std::vector<std::string> listenRequests;
    static inline std::vector<std::string> stopped;
    static inline std::vector<StateChange> stateChanges;
    static inline std::deque<Incoming> inbox;
    // URIs whose start-listening request is refused; connections whose
    // sends are cut short.
    static inline std::set<std::string> refuseListening;
    // A send to one of these is still recorded in `sent`; only the length reported back is 0.
    static inline std::set<std::string> failSendTo;
    // Stands still until a test moves it, so timeouts pass only when a test says so.
    static inline std::uint64_t now = 1000;
    // The certificate identity of every connection, unless `identities`
    // names another for it (an empty one: the host has none).
    static inline Octets identity = {0xD1, 0xD1};
    // Looked up by the exact connection string. After identities["a"] = {}, Identity returns false
    // for "a" while other connections still get `identity`.
    static inline std::map<std::string, Octets> identities;

    // Restores the starting clock and identity as well as emptying the lists. A static member
    // added above needs its own line here, or its value leaks into the next test. Callback tables
    // already installed are not touched.
    static void Clear() {
        sent.clear();
        disconnected.clear();
        dialled.clear();
        listenRequests.clear();
        stopped.clear();
        stateChanges.clear();
        inbox.clear();
        refuseListening.clear();
        failSendTo.clear();
        now = 1000;
        identity = {0xD1, 0xD1};
        identities.clear();
    }

    // Every BACnet/SC slot the data link uses.
    static void Install(ZyrBACnetStack::BACnetStackCallbackTable& callbacks) {
        // Slots not assigned here keep whatever the table held before.
        callbacks.CallbackReceiveMessageForPort = &Receive;
        callbacks.CallbackSendMessageForPort = &Send;
        callbacks.CallbackGetSystemTime = &Now;
        callbacks.CallbackDisconnectWebsocket = &Disconnect;
        callbacks.CallbackInitiateWebsocket = &Initiate;
        callbacks.CallbackSCStartListening = &StartListening;
        callbacks.CallbackSCStopListening = &StopListening;
        callbacks.CallbackSCStateChange = &StateChanged;
        callbacks.CallbackGetSCPeerIdentity = &Identity;
    }

    // The slots of messages by connection number besides.
    static void InstallNumbered(ZyrBACnetStack::BACnetStackCallbackTable& callbacks) {
        // The slots keyed by connection string stay in place beside the numbered ones. Both
        // receive functions draw on the same inbox, so a frame taken through one is gone for the
        // other.
        Install(callbacks);
        callbacks.CallbackReceiveMessageForConnection = &ReceiveNumbered;
        callbacks.CallbackSendMessageToConnection = &SendNumbered;
    }

    // Nothing is checked on the way in: a frame too large for the stack's buffer is accepted here
    // and dropped when Receive reaches it.
    static void Queue(const Octets& octets, const std::string& connection, std::uint32_t networkPortInstance,
                      const std::string& match = "", std::uint64_t number = 0) {
        inbox.push_back({octets, connection, match, networkPortInstance, number});
    }

    // The frames sent to one connection number.
    static std::vector<Octets> SentToNumber(std::uint64_t number) {
        std::vector<Octets> frames;
        for (const Frame& frame : sent) {
            // The empty connection marks a frame of SendNumbered. The number alone would not do,
            // because Send stores 0 and its frames would then turn up for SentToNumber(0).
            if (frame.connection.empty() && frame.number == number) {
                frames.push_back(frame.octets);
            }
        }
        return frames;
    }

    // The number has to be read before Receive runs, since Receive pops the frame it belongs to.
    // An empty inbox gives number 0 and length 0; a frame dropped for its size gives its own
    // number with length 0.
    static std::uint16_t ReceiveNumbered(std::uint8_t* message, std::uint16_t capacity, std::uint8_t* connectionString,
                                         std::uint8_t* connectionStringLength, std::uint8_t* matchString,
                                         std::uint8_t* matchStringLength, std::uint8_t maxStringLength,
                                         std::uint32_t* networkPortInstance, std::uint64_t* number) {
        *number = inbox.empty() ? 0 : inbox.front().number;
        return Receive(message, capacity, connectionString, connectionStringLength, matchString, matchStringLength,
                       maxStringLength, networkPortInstance);
    }

    // Always reports the full length: failSendTo is keyed by connection string and has no effect
    // here.
    static std::uint16_t SendNumbered(const std::uint8_t* message, std::uint16_t length, std::uint64_t number,
                                      std::uint32_t networkPortInstance) {
        sent.push_back({Octets(message, message + length), "", networkPortInstance, number});
        return length;
    }

    // The frames sent to one connection.
    static std::vector<Octets> SentTo(const std::string& connection) {
        std::vector<Octets> frames;
        for (const Frame& frame : sent) {
            // Includes sends that failSendTo made fail, since Send records the frame before it
            // picks its result.
            if (frame.connection == connection) {
                frames.push_back(frame.octets);
            }
        }
        return frames;
    }

    static std::uint16_t Receive(std::uint8_t* message, std::uint16_t capacity, std::uint8_t* connectionString,
                                 std::uint8_t* connectionStringLength, std::uint8_t* matchString,
                                 std::uint8_t* matchStringLength, std::uint8_t maxStringLength,
                                 std::uint32_t* networkPortInstance) {
        if (inbox.empty()) {
            return 0;
        }
        // A copy, because pop_front destroys the element a reference would point to.
        const Incoming next = inbox.front();
        inbox.pop_front();
        // The frame has already left the queue, so one that does not fit is lost, not offered
        // again, and the caller sees the same 0 as for an empty inbox. With a capacity of 100, a
        // frame of 101 octets returns 0 and the next call delivers the one behind it. The string
        // limit also ensures that both lengths fit the single octet they are returned in.
        if (next.octets.size() > capacity || next.connection.size() > maxStringLength ||
            next.match.size() > maxStringLength) {
            return 0;
        }
        std::memcpy(message, next.octets.data(), next.octets.size());
        std::memcpy(connectionString, next.connection.data(), next.connection.size());
        *connectionStringLength = static_cast<std::uint8_t>(next.connection.size());
        std::memcpy(matchString, next.match.data(), next.match.size());
        *matchStringLength = static_cast<std::uint8_t>(next.match.size());
        *networkPortInstance = next.networkPortInstance;
        return static_cast<std::uint16_t>(next.octets.size());
    }

    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                              std::uint8_t connectionStringLength, std::uint32_t networkPortInstance, bool /*broadcast*/) {
        // Built from pointer and length, so the stack's string needs no terminating null.
        const std::string connection(reinterpret_cast<const char*>(connectionString), connectionStringLength);
        sent.push_back({Octets(message, message + length), connection, networkPortInstance, 0});
        return failSendTo.count(connection) != 0 ? 0 : length;
    }

    static std::uint64_t Now() { return now; }

    static bool Identity(const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                         std::uint32_t /*networkPortInstance*/, std::uint8_t* out, std::uint8_t* length,
                         std::uint8_t capacity) {
        const auto named =
            identities.find(std::string(reinterpret_cast<const char*>(connectionString), connectionStringLength));
        const Octets& given = named != identities.end() ? named->second : identity;
        // An empty identity and one larger than the caller's buffer give the same answer, and
        // neither writes to `out` or `length`.
        if (given.empty() || given.size() > capacity) {
            return false;
        }
        std::memcpy(out, given.data(), given.size());
        *length = static_cast<std::uint8_t>(given.size());
        return true;
    }

    static void Disconnect(const char* uri, std::uint32_t length) { disconnected.emplace_back(uri, length); }

    // Accepting the dial is all that happens; anything the peer would then say has to be queued by
    // the test.
    static bool Initiate(const char* uri, std::uint32_t length) {
        dialled.emplace_back(uri, length);
        return true;
    }

    static bool StartListening(const char* uri, std::uint32_t length) {
        listenRequests.emplace_back(uri, length);
        // The request is recorded even when it is refused, so a test can count repeated attempts.
        return refuseListening.count(std::string(uri, length)) == 0;
    }

    static void StopListening(const char* uri, std::uint32_t length) { stopped.emplace_back(uri, length); }

    static void StateChanged(std::uint32_t /*deviceInstance*/, std::uint32_t /*networkPortInstance*/,
                             std::uint8_t stateMachine, std::uint8_t previous, std::uint8_t next, const char* uri,
                             std::uint32_t uriLength) {
        stateChanges.push_back({stateMachine, previous, next, std::string(uri, uriLength)});
    }
};

}  // namespace ZyrTest
