#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "hub/log/LogRepeatLimiter.h"
#include "hub/log/LogSink.h"
#include "hub/transport/ScBufferPool.h"
#include "hub/transport/ScConnections.h"
#include "hub/transport/ScRing.h"
#include "hub/transport/ScTransportTypes.h"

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
// buffer; a writeable event hands the whole buffer to TLS in one write.
class ScFrameQueues {
public:
    static constexpr std::size_t kMaxMessageLength = 1600;
    static constexpr std::size_t kMaxTxQueue = 64;
    static constexpr std::size_t kMaxRxQueuedPerConnection = 64;
    static constexpr std::size_t kMaxRxQueuedTotal = 1024;
    static constexpr std::size_t kRxDropsBeforeClose = 64;
    // The most one writeable event writes: a full transmit queue of the
    // longest messages with the longest frame headers. The connections'
    // protocols let one send() take this much.
    static constexpr std::size_t kMaxTxWrite = kMaxTxQueue * (kMaxMessageLength + 8);

    // The lines a peer can repeat go through `lines`, keyed by its address.
    ScFrameQueues(LogSink& log, LogRepeatLimiter& lines) : log_(log), lines_(lines) {}

    // One received fragment of the connection.
    ScFragmentResult OnReceive(lws* wsi, const void* data, std::size_t length, ScLink& link);
    // The message the last Queued result put in the receive queue.
    const std::vector<std::uint8_t>& NewestReceived() const { return receiveQueue_.back().payload; }

    // True when the frame was queued for writing. `labelWithAddress` adds the
    // address to the connection's name in the overflow line.
    bool Enqueue(lws* wsi, ScLink& link, const std::uint8_t* octets, std::size_t length, bool labelWithAddress);
    // The writeable event: the due close, or every queued frame in one write.
    // -1 closes the connection.
    int OnWriteable(lws* wsi, ScLink& link);
    static void RequestClose(lws* wsi, ScLink& link, std::uint16_t code, const std::string& reason);
    static void NotePeerCloseCode(ScLink& link, const void* in, std::size_t length);

    void QueueStatus(const ScLink& link, std::uint32_t status, std::uint32_t closeCode);
    bool PopReceivedFrame(ScReceivedFrame* out);
    bool HasReceivedFrames() const { return !receiveQueue_.empty(); }
    bool PopWebSocketStatus(ScWebSocketStatus* out);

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

    // True when the message was queued.
    bool QueueReceived(lws* wsi, ScLink& link);
    // True when the write failed.
    bool WriteQueued(lws* wsi, ScLink& link);
    void DropQueued(ScLink& link);
    static bool CloseIfDue(lws* wsi, ScLink& link);
    // How messages name a connection: "conn" (address) for an accepted one, hub "uri" for a hub connection.
    static std::string LinkLabel(const ScLink& link, bool withAddress);
    // Whether a line of `kind` about the link is to be written.
    bool Admit(LogLineKind kind, const ScLink& link) { return lines_.Admit(kind, RemoteHost(link.address)); }

    LogSink& log_;
    LogRepeatLimiter& lines_;
    ScRing<QueuedFrame> receiveQueue_{kMaxRxQueuedTotal};
    std::deque<QueuedStatus> statusQueue_;
    bool rxQueueFullReported_ = false;  // the total receive-queue bound is being hit
    ScBufferPool buffers_;    // received messages
    ScBufferPool txBuffers_;  // transmit buffers, which keep the capacity of whole batches
    std::uint64_t rxMessages_ = 0;
    std::uint64_t rxBytes_ = 0;
    std::uint64_t txMessages_ = 0;
    std::uint64_t txBytes_ = 0;
    std::uint64_t txQueueOverflows_ = 0;
    std::uint64_t rxQueueDrops_ = 0;
};

}  // namespace ZyrSc
