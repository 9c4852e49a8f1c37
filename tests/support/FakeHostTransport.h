/*
 * Stands in for the hub's transport without opening a socket: a test fills the queues, maps and
 * result flags, and the code under test drains or reads them through the interface. What that code
 * asks for is kept in requests, sent, waits and the counters, for the test to check afterwards.
 * Connecting and disconnecting leave the set of open connections as it is, so a test changes that
 * set and queues the matching statuses itself. There is no locking, so use it from one thread.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hub/transport/ScHostTransport.h"
#include "platform/fake/FakeClock.h"

namespace ZyrTest {

// A transport for tests of the hub's side of the stack: frames and statuses
// a test queues, connections it declares open, and a record of every
// request made of it.
class FakeHostTransport final : public ZyrSc::ScHostTransport {
public:
    std::deque<ZyrSc::ScReceivedFrame> frames;
    std::deque<ZyrSc::ScWebSocketStatus> statuses;
    std::set<std::string> open;                               // connection strings SendFrame accepts
    // Set by the test alone; SendFrame does not change it, whether it accepts or refuses a frame.
    bool lastSendDropped = false;                             // what LastSendDropped gives
    std::map<std::string, ZyrSc::ScPeerIdentity> identities;  // what PeerIdentity answers, by connection string
    std::map<std::string, ZyrSc::ScPeerInfo> peers;           // what AcceptedPeer answers, by connection string
    bool listening = false;
    bool listenResult = true;
    std::string listenFailure;  // the failure ListenerStatus tells while not listening
    bool certificateFailure = false;
    bool keyLocked = false;
    bool connectResult = true;

    struct Sent {
        std::string connection;
        std::vector<std::uint8_t> octets;
    };
    std::vector<Sent> sent;
    // Listening and connection requests share this one list, so a test can check their order
    // against each other.
    std::vector<std::string> requests;  // "listen <uri>", "connect <uri>", ...
    int services = 0;
    int reloads = 0;
    std::vector<std::int64_t> waits;  // the bound of each wait
    // Not owned; the clock has to outlive its use here. While null, a wait is only recorded and no
    // time passes.
    ZyrPlatform::FakeClock* clock = nullptr;

    // The frame's fields take the local URI before the payload, the other way round from these
    // parameters, where the URI comes later so that it can be left out.
    void QueueFrame(std::string connection, std::vector<std::uint8_t> payload, std::string localUri = {},
                    std::uint64_t number = 0) {
        frames.push_back({std::move(connection), std::move(localUri), std::move(payload), number});
    }

    bool StartListening(const std::string& uri) override {
        requests.push_back("listen " + uri);
        // A refused start also clears listening, even when an earlier start had succeeded.
        listening = listenResult;
        return listenResult;
    }
    void StopListening(const std::string& uri) override {
        requests.push_back("stop " + uri);
        listening = false;
    }
    bool IsListening() const override { return listening; }
    ZyrSc::ScListenerStatus ListenerStatus() const override {
        ZyrSc::ScListenerStatus status;
        status.listening = listening;
        // The text is held back while listening, but the two flags below are passed on as the test
        // set them in either state.
        status.failure = listening ? std::string() : listenFailure;
        status.certificateFailure = certificateFailure;
        status.keyLocked = keyLocked;
        return status;
    }
    bool Connect(const std::string& uri) override {
        requests.push_back("connect " + uri);
        return connectResult;
    }
    void Disconnect(const std::string& connection) override { requests.push_back("disconnect " + connection); }
    std::optional<ZyrSc::ScPeerIdentity> PeerIdentity(const std::string& connection) const override {
        const auto found = identities.find(connection);
        return found != identities.end() ? std::optional(found->second) : std::nullopt;
    }
    std::optional<ZyrSc::ScPeerInfo> AcceptedPeer(const std::string& connection) const override {
        const auto found = peers.find(connection);
        return found != peers.end() ? std::optional(found->second) : std::nullopt;
    }
    // A frame for a connection that is not in open is refused and leaves no trace in sent, so sent
    // holds accepted frames only.
    bool SendFrame(const std::string& connection, const std::uint8_t* octets, std::uint16_t length) override {
        if (open.count(connection) == 0) {
            return false;
        }
        sent.push_back({connection, std::vector<std::uint8_t>(octets, octets + length)});
        return true;
    }
    // An open connection string that ends in "|client=<number>" is that
    // accepted connection's.
    bool NameConnection(std::uint64_t number, std::string& out) const override {
        // The bar is part of what is compared, so number 7 matches "a|client=7" but not
        // "a|client=17". When several open strings match, the first in the set's sorted order is
        // taken.
        const std::string suffix = "|client=" + std::to_string(number);
        for (const std::string& connection : open) {
            if (connection.size() > suffix.size() &&
                connection.compare(connection.size() - suffix.size(), suffix.size(), suffix) == 0) {
                out = connection;
                return true;
            }
        }
        return false;
    }
    bool SendFrameToConnection(std::uint64_t number, const std::uint8_t* octets, std::uint16_t length) override {
        std::string connection;
        // The name has to be found first; with no match, SendFrame is not called and nothing is
        // recorded.
        return NameConnection(number, connection) && SendFrame(connection, octets, length);
    }
    bool LastSendDropped() const override { return lastSendDropped; }
    // Takes the oldest frame. On an empty queue it returns false and leaves the caller's frame
    // untouched.
    bool PopReceivedFrame(ZyrSc::ScReceivedFrame* out) override {
        if (frames.empty()) {
            return false;
        }
        *out = std::move(frames.front());
        frames.pop_front();
        return true;
    }
    bool HasReceivedFrames() const override { return !frames.empty(); }
    bool PopWebSocketStatus(ZyrSc::ScWebSocketStatus* out) override {
        if (statuses.empty()) {
            return false;
        }
        *out = statuses.front();
        statuses.pop_front();
        return true;
    }
    void ServiceListener() override { ++services; }
    // A wait passes its whole time on `clock`, when there is one.
    void WaitForActivity(std::int64_t maxWaitNs) override {
        // Recorded before the clock moves, and in nanoseconds: a bound of 5000000 moves the clock
        // by 5 ms.
        waits.push_back(maxWaitNs);
        if (clock != nullptr) {
            clock->Advance(std::chrono::nanoseconds(maxWaitNs));
        }
    }
    void ReloadCertificates() override { ++reloads; }
};

}  // namespace ZyrTest
