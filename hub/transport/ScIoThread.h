#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hub/log/LogRepeatLimiter.h"
#include "hub/transport/ScCertificates.h"
#include "hub/transport/ScConnections.h"
#include "hub/transport/ScDeviceIds.h"
#include "hub/transport/ScFrameQueues.h"
#include "hub/transport/ScListener.h"
#include "hub/transport/ScSpscRing.h"
#include "hub/transport/ScTransportServices.h"
#include "hub/transport/ScTransportTypes.h"
#include "platform/UdpDatagram.h"

namespace ZyrSc {

// One I/O thread of the hub function: a libwebsockets context of its own
// that serves the accepted sockets handed to it, with the TLS, the WebSocket
// and the frame queues of its connections, which never leave it. The stack's
// thread (the owner) talks to it through two bounded single-producer
// single-consumer rings: received frames and WebSocket statuses come out in
// the order the thread took them from its connections, frames to send and
// closes go in. Nothing is dropped between them: a full outgoing ring leaves
// the frames in the thread's receive queue, whose bounds pause the reading
// of its connections, and a full incoming ring leaves the owner's frames in
// its own queue until there is room (Flush), while it takes no more received
// frames. The owner's side is used by one thread only.
class ScIoThread {
public:
    static constexpr std::size_t kRingSlots = 1024;
    // Frames a ring carried between two memory checks below which it is
    // quiet, and what its free slots hold goes.
    static constexpr std::size_t kQuietPushes = kRingSlots / 8;
    // The longest the thread sleeps without a wake, so that its timers
    // (connect wait, stalled peers) run.
    static constexpr std::int64_t kMaxWaitNs = 100'000'000;

    // `wakeOwner` is called on the thread when it has queued something for
    // the owner. Client numbers and the connections of each certificate
    // identity are shared with the owner's listener, and so are the count of
    // the lines peers cause and the count of the heap's returns.
    ScIoThread(const ScTransportServices& services, ScCertificates& certificates,
               std::atomic<std::uint64_t>& clientNumbers, std::atomic<std::uint64_t>& heapReturns,
               ScIdentityConnections& identities, LogLineBudget& peerLines, std::function<void()> wakeOwner);
    ~ScIoThread();
    ScIoThread(const ScIoThread&) = delete;
    ScIoThread& operator=(const ScIoThread&) = delete;

    // Owner: starts the thread with a context for connections accepted on
    // `uri`; false when the context could not be created.
    bool Start(const std::string& subprotocol, const std::string& uri, std::uint32_t connectWaitSeconds);

    // Owner: closes the context and its connections and ends the thread.
    // What its rings held still comes out of PopFrame and PopStatus, and
    // then what its queues held of PopFrameLeftAfterStop and PopStatusLeftAfterStop.
    void Stop();
    bool PopFrameLeftAfterStop(ScReceivedFrame* out) { return !thread_.joinable() && frames_.PopReceivedFrame(out); }
    bool PopStatusLeftAfterStop(ScWebSocketStatus* out) {
        return !thread_.joinable() && !frames_.HasReceivedFrames() && frames_.PopWebSocketStatus(out);
    }

    // Owner: hands an accepted socket over; false when the ring has no room (the caller keeps the socket).
    bool Adopt(ZyrPlatform::SocketHandle socket);
    // Owner: queues a frame for the connection of that number; `source` is
    // the connection whose frame the stack took last (0: none).
    void Send(std::uint64_t number, const std::uint8_t* octets, std::uint16_t length, std::uint64_t source);
    void Disconnect(std::uint64_t number);
    // Owner: holds the reading of a connection of this thread back, or lets it go.
    void Hold(std::uint64_t number, bool hold);
    // Owner: where the holds this thread's full transmit queues ask of the
    // connections that fed them go (they may be any thread's); set before Start.
    void ForwardHolds(std::function<void(std::uint64_t number, bool hold)> forward) {
        forwardHolds_ = std::move(forward);
    }
    // Owner: moves what waits in its own queue into the ring and wakes the
    // thread when something was queued since the last call.
    void Flush();
    // Owner: true while frames wait in its own queue for room in the ring.
    bool Backlogged() const { return !waiting_.empty(); }
    // Owner: at its memory check, lets go of the buffers it left in the free
    // slots of the ring to the thread when fewer than kQuietPushes frames
    // went in since the last check, and of its own queue's blocks when it
    // is empty; gives the octets let go of.
    std::size_t ReleaseQuietBuffers();
    // Owner: the thread's heap gives back what is free, as after its own check.
    void ReturnFreeMemory();

    // Owner: the oldest received frame or status, when it is of that kind.
    bool PopFrame(ScReceivedFrame* out);
    bool PopStatus(ScWebSocketStatus* out);
    bool HasFrame();

    // Connections open or handed over and not yet closed: the thread's load.
    std::size_t Load() const { return load_.load(std::memory_order_relaxed); }
    // Either thread: what the owner asks of the connections, as copied last.
    std::optional<ScPeerIdentity> PeerIdentity(std::uint64_t number) const;
    std::optional<ScPeerInfo> Peer(std::uint64_t number) const;
    void AppendPeers(std::map<std::uint64_t, ScPeerInfo>& out) const;
    void AddCounters(ScTransportCounters& out) const;

private:
    enum class Command : std::uint8_t { Frame, Disconnect, Adopt, Hold, Release, ReturnMemory };
    struct Inbound {
        Command command = Command::Frame;
        std::uint64_t number = 0;
        std::uint64_t source = 0;
        ZyrPlatform::SocketHandle socket = ZyrPlatform::kNoSocket;
        std::vector<std::uint8_t> payload;
    };
    enum class Kind : std::uint8_t { Frame, Status, Hold };
    // A slot names its connection by number, and the owner writes the
    // connection string into its own buffers: no text the thread allocated
    // stays behind in the ring, where it would keep pieces of the heap of
    // connections long gone from going back to the system.
    struct Outbound {
        Kind kind = Kind::Frame;
        std::uint64_t number = 0;           // the connection of the frame, status or hold
        std::vector<std::uint8_t> payload;  // a frame's
        std::uint32_t status = 0;           // a status's, and its close code
        std::uint32_t closeCode = 0;
        bool hold = false;  // a hold; else its end
    };
    struct HoldRequest {
        std::uint64_t number = 0;
        bool hold = false;
    };
    // What the owner's pages show of an accepted connection, copied on the
    // thread as it changes; its connection string is made when shown.
    struct PeerCopy {
        std::string address;
        std::string certificateSubject;
        ScDeviceIds ids;
        bool accepted = false;
        std::int64_t connectedSince = 0;
        std::optional<ScPeerIdentity> identity;
        std::shared_ptr<const ScDropCounts> dropped;
        std::int64_t establishedAt = 0;  // steady clock, nanoseconds
    };

    void Run();
    // Thread: carries out what the owner queued.
    bool TakeCommands();
    // Thread: moves received frames, then (when no frame waits before them) statuses, into the outgoing ring.
    bool PassToOwner();
    void CopyCounters();
    void OnPeerChange(const ScPeerConnection& peer, ScPeerChange change);
    // Owner: the page's record of a copy.
    ScPeerInfo InfoOf(std::uint64_t number, const PeerCopy& copy) const;
    void Queue(Inbound&& entry);
    // Owner: a thread that found the outgoing ring full waits for room.
    void WakeIfRingWasFull();
    // Owner: forwards the holds at the front of the outgoing ring; the front after them.
    Outbound* FrontAfterHolds();
    // Thread: ReleaseQuietBuffers of the thread's side, at the listener's memory check.
    std::size_t ReleaseQuietOutbound();

    std::function<void()> wakeOwner_;
    ZyrPlatform::HeapMemory& heap_;
    const ZyrPlatform::Clock& clock_;
    std::string uri_;  // owner: the listening URI the connection strings begin with, once started
    // Thread: what the queues give, before it goes into the ring.
    ScReceivedFrame received_;
    ScWebSocketStatus status_;
    LogRepeatLimiter lines_;
    ScFrameQueues frames_;
    ScListener listener_;
    ScSpscRing<Inbound> inbound_{kRingSlots};
    ScSpscRing<Outbound> outbound_{kRingSlots};
    std::deque<Inbound> waiting_;                            // owner: what the ring had no room for
    std::function<void(std::uint64_t, bool)> forwardHolds_;  // owner
    std::deque<HoldRequest> holds_;                          // thread: holds for the owner the ring had no room for yet
    bool wakeDue_ = false;                                   // owner: something was queued since the last wake
    std::size_t inboundPushes_ = 0;                          // owner: frames into the ring since its last memory check
    std::size_t outboundPushes_ = 0;                         // thread: the same of the ring to the owner
    std::atomic<bool> stop_{false};
    std::atomic<bool> ringFull_{false};  // the thread has frames the outgoing ring had no room for
    std::atomic<std::size_t> load_{0};
    std::thread thread_;

    mutable std::mutex copyLock_;  // guards the copies below
    std::map<std::uint64_t, PeerCopy> peers_;
    ScTransportCounters counters_;
};

}  // namespace ZyrSc
