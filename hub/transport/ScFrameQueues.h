#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hub/log/LogRepeatLimiter.h"
#include "hub/log/LogSink.h"
#include "hub/transport/ScBufferPool.h"
#include "hub/transport/ScConnections.h"
#include "hub/transport/ScRing.h"
#include "hub/transport/ScTransportTypes.h"
#include "platform/Clock.h"

struct lws;

namespace ZyrSc {

// What one received fragment came to.
enum class ScFragmentResult {
    Pending,  // nothing more to do
    Queued,   // it completed a message, which now waits last in the receive queue
    Close,    // the connection is to be closed
};

// Whole BVLC-SC messages between the connections and the stack: reassembly
// and the receive queue, the transmit queues, writing, the closes the hub
// asks for, and the WebSocket statuses waiting for the stack. Accepted and
// hub connections alike. Frames reuse the buffers of earlier ones, so a
// message moves through without allocating once the buffers have grown. A
// message to send is copied once, framed, into its connection's transmit
// buffer, which WriteDue (or a writeable event, once the socket was full)
// hands to TLS in one write. A connection's socket is watched for room only
// while it has none, so the poll set does not change with each write.
//
// Nothing a connection sent is dropped: a connection whose share of the
// receive queue is full stops being read until the stack has taken half of
// it, and while the whole queue is full the busiest connections stop being
// read until it is half empty.
//
// A transmit queue holds the framed messages its socket has not taken yet,
// written a kMaxTxWrite at a time. Its bound is kTxBoundOctets: a frame that
// would take it past the bound first has what waits written, when the
// socket may have room, so that the bound measures what the peer has not
// read, never what one pass of the stack queued at once. A queue that is
// over its bound even so belongs to a connection that reads slower than it
// is sent to; until a write takes it back within its bound it is sent no
// broadcasts (each is dropped for it alone, and counted), and the connection
// whose unicast goes into it is held back (not read) until then, or until
// it closes. Unicasts are still queued, up to kTxMaxOctets, room for what is
// on its way when the hold is asked for; one beyond that is dropped
// (counted). A connection that has taken nothing of what waits for it (its
// frames, what the socket left of the last write, or its close frame) for
// kTxStallNs is closed (1008): a connection is closed for what it does not
// read, never for the size a burst gave its queue.
class ScFrameQueues {
public:
    static constexpr std::size_t kMaxMessageLength = 1600;
    static constexpr std::size_t kMaxRxQueuedPerConnection = 64;
    static constexpr std::size_t kMaxRxQueuedTotal = 1024;
    static constexpr std::size_t kTxBoundOctets = 64 * 1024;
    // The most one message takes framed: the longest WebSocket header, masked.
    static constexpr std::size_t kMaxFramedMessage = kMaxMessageLength + 8;
    // Beyond the bound: four times what the receive queue holds, which is
    // more than the queues and rings between a sender and this queue carry
    // of that sender's messages once it is held.
    static constexpr std::size_t kTxMaxOctets = kTxBoundOctets + 4 * kMaxRxQueuedTotal * kMaxFramedMessage;
    static constexpr std::int64_t kTxStallNs = 10'000'000'000;
    // The most one write hands to TLS, and one send() of libwebsockets
    // takes: a queue written at its bound.
    static constexpr std::size_t kMaxTxWrite = kTxBoundOctets + 2 * kMaxFramedMessage;

    // The lines a peer can repeat go through `lines`, keyed by its address
    // and certificate identity.
    ScFrameQueues(LogSink& log, LogRepeatLimiter& lines, const ZyrPlatform::Clock& clock)
        : log_(log), lines_(lines), clock_(clock) {}

    // One received fragment of the connection.
    ScFragmentResult OnReceive(lws* wsi, const void* data, std::size_t length, ScLink& link);
    // The message the last Queued result put in the receive queue.
    const std::vector<std::uint8_t>& NewestReceived() const { return receiveQueue_.back().payload; }

    // True when the frame was queued for writing, or is a broadcast dropped
    // for a connection that has not taken what waits for it; false when the
    // connection is closing or the frame, a unicast, was dropped
    // (LastDropped). The sender it is charged to (SetSource and the rest)
    // counts as the one that fed it. Called outside the connections'
    // events: it may write, and a failed write closes the connection within
    // the call.
    bool Enqueue(ScLink& link, const std::uint8_t* octets, std::size_t length);
    // Whether the last Enqueue dropped its frame, a unicast, because the
    // connection's queue held kTxMaxOctets (the connection being open).
    bool LastDropped() const { return lastDropped_; }
    // The writeable event: the due close, or every queued frame in one write.
    // -1 closes the connection.
    int OnWriteable(lws* wsi, ScLink& link);
    // Writes what was queued since the last call, for each connection as
    // its writeable event, without waiting for one: a socket is taken to
    // have room until a write leaves part of it with libwebsockets, which
    // then waits for room itself. Called outside the connections' events,
    // before each service pass and wait.
    void WriteDue();
    // Closes the connection with `code` once what is queued before has been
    // written; a pending close is never changed.
    void RequestClose(ScLink& link, std::uint16_t code, const std::string& reason);
    static void NotePeerCloseCode(ScLink& link, const void* in, std::size_t length);
    // Makes the pauses asked for in the receive events of a service pass
    // take effect; called after each pass.
    void ApplyPauses();
    // Services, as if their sockets were readable, the connections that
    // read something lately and whose TLS layer still holds records it read
    // ahead of them, which no socket event would bring; a few rounds, while
    // they give messages. Called after each pass. True when some may still
    // hold records, so that the next wait must not block.
    bool ServiceReadAhead();
    bool HasReadAhead() const { return !readAhead_.empty(); }
    // True when the connection has taken nothing of what waits for it (its
    // frames, what the socket left of the last write, or its close frame)
    // for kTxStallNs.
    bool IsStalled(const ScLink& link) const;
    // Closes a stalled connection at once, without a close frame, which it
    // would not read, nor what libwebsockets still holds of a write. Its
    // closed event may come within the call, so the caller neither holds it
    // nor runs inside an event of its context.
    void CloseStalled(ScLink& link);
    // The connection is closed: the connections it held back go on, and
    // its messages still queued no longer count against it.
    void Forget(ScLink& link);

    void QueueStatus(const ScLink& link, std::uint32_t status, std::uint32_t closeCode);
    bool PopReceivedFrame(ScReceivedFrame* out);
    bool HasReceivedFrames() const { return !receiveQueue_.empty(); }
    bool PopWebSocketStatus(ScWebSocketStatus* out);
    bool HasStatuses() const { return !statusQueue_.empty(); }
    // The sender the frames Enqueue takes from now on are charged to, whom
    // a full transmit queue holds back: the connection whose message the
    // stack relays; null for none, as for what the stack sends of its own.
    void SetSource(const ScLink* link) {
        source_ = link != nullptr ? link->name : nullptr;
        remoteSource_ = 0;
    }
    // The same for the connection whose message PopReceivedFrame gave last.
    void SetSourceToLastReceived() {
        source_ = lastReceived_;
        remoteSource_ = 0;
    }
    // The same for a source these queues do not serve: its client number,
    // which a full transmit queue holds back through `holdElsewhere`,
    // called with true once for each queue it holds it for and with false
    // as that queue lets it go (written, or closed). 0: none.
    void SetRemoteSource(std::uint64_t number) {
        source_ = nullptr;
        remoteSource_ = number;
    }
    void HoldElsewhere(std::function<void(std::uint64_t number, bool hold)> holdElsewhere) {
        holdElsewhere_ = std::move(holdElsewhere);
    }
    // A hold of the connection's reading, or its end, asked for by the
    // queues of another thread whose transmit queue it fed.
    void HoldFromElsewhere(ScLink& link, bool hold);

    // Lets go of the spare buffers kept for messages to come that no
    // message needed since the last call, and gives the octets they held:
    // what a burst made them hold goes back once the burst is over, and the
    // spares a steady flow uses stay.
    std::size_t TrimSpareBuffers() { return buffers_.TrimUntaken() + txBuffers_.TrimUntaken(); }

    // Messages received so far.
    std::uint64_t ReceivedCount() const { return rxMessages_; }
    // Fills the traffic and queue counters.
    void ReadCounters(ScTransportCounters& out) const;

private:
    struct QueuedFrame {
        std::shared_ptr<ScLinkName> name;
        std::vector<std::uint8_t> payload;
    };
    struct QueuedStatus {
        std::shared_ptr<const ScLinkName> name;
        std::uint32_t status = 0;
        std::uint32_t closeCode = 0;
    };

    void QueueReceived(lws* wsi, ScLink& link);
    // A pause asked for inside a connection's receive event takes effect
    // once the event is over (ApplyPauses).
    void WantPause(ScLink& link, std::uint8_t reason);
    // Pauses or resumes the reading of a connection for `reason`; outside
    // its own events the change is made at once.
    void Pause(ScLink& link, std::uint8_t reason, bool inItsEvent);
    void Resume(ScLink& link, std::uint8_t reason, bool inItsEvent);
    // Puts the connection in the list ServiceReadAhead looks at.
    void NoteRead(ScLink& link);
    // Puts the connection in the list WriteDue writes.
    void NoteWriteDue(ScLink& link);
    void ResumeTotalPaused();
    // Holds the sender the frames are charged to back for `full`.
    void HoldSource(ScLink& full);
    void ReleaseHeldSenders(ScLink& link);
    void HoldRemoteSource(ScLink& full);
    // Octets waiting in the connection's transmit queue.
    static std::size_t Waiting(const ScLink& link);
    // Whether `framed` more octets take the queue past its bound.
    static bool OverBound(const ScLink& link, std::size_t framed) { return Waiting(link) + framed > kTxBoundOctets; }
    // Writes what the connection's queue holds, as its writeable event,
    // when its socket may have room (nothing is left of the last write).
    void WriteNow(ScLink& link);
    // The queue is over its bound: the spell of dropped broadcasts and held
    // senders begins (once) and is told.
    void FallBehind(ScLink& link);
    // A write took the queue back within its bound: the senders it held go
    // on and the spell ends.
    void CatchUp(ScLink& link);
    void CountDropped(ScLink& link, bool broadcast);
    // True when the write failed.
    bool WriteQueued(lws* wsi, ScLink& link);
    void DropQueued(ScLink& link);
    void CloseForFullQueue(ScLink& link, const char* why);
    static bool CloseIfDue(lws* wsi, ScLink& link);
    // Whether a line of `kind` about the link is to be written.
    bool Admit(LogLineKind kind, const ScLink& link) { return lines_.Admit(kind, {}, link.LinePeer()); }

    LogSink& log_;
    LogRepeatLimiter& lines_;
    const ZyrPlatform::Clock& clock_;
    ScRing<QueuedFrame> receiveQueue_{kMaxRxQueuedTotal};
    std::size_t linksWithQueuedFrames_ = 0;
    // The connections paused because the receive queue was full.
    std::vector<std::shared_ptr<ScLinkName>> totalPaused_;
    std::vector<std::shared_ptr<ScLinkName>> pausesWanted_;
    // The connections that may hold records read ahead, and the round's copy.
    std::vector<std::shared_ptr<ScLinkName>> readAhead_;
    std::vector<std::shared_ptr<ScLinkName>> readAheadRound_;
    // The connections with frames queued since the last WriteDue, and its copy.
    std::vector<std::shared_ptr<ScLinkName>> writesDue_;
    std::vector<std::shared_ptr<ScLinkName>> writesDueRound_;
    // The connection whose message PopReceivedFrame gave last.
    std::shared_ptr<ScLinkName> lastReceived_;
    // The sender the frames Enqueue takes are charged to; none for both.
    std::shared_ptr<ScLinkName> source_;
    std::uint64_t remoteSource_ = 0;
    bool lastDropped_ = false;
    std::function<void(std::uint64_t, bool)> holdElsewhere_;
    std::deque<QueuedStatus> statusQueue_;
    // Received messages: as many as the receive queue holds, so that a queue
    // that filled and drained takes its buffers back from here.
    ScBufferPool buffers_{SIZE_MAX, kMaxRxQueuedTotal};
    // Transmit buffers, which keep the capacity of whole batches up to
    // twice the longest write.
    ScBufferPool txBuffers_{2 * kMaxTxWrite};
    std::uint64_t rxMessages_ = 0;
    std::uint64_t rxBytes_ = 0;
    std::uint64_t txMessages_ = 0;
    std::uint64_t txBytes_ = 0;
    std::uint64_t txQueueOverflows_ = 0;
    std::uint64_t rxPauses_ = 0;
    std::uint64_t txHolds_ = 0;
    std::uint64_t txBroadcastsDropped_ = 0;
    std::uint64_t txUnicastsDropped_ = 0;
};

}  // namespace ZyrSc
