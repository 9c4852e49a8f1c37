// Whole BVLC-SC messages between the connections and the stack: reassembly
// and the receive queue, the transmit queues, writing, and closing.
#include "hub/log/LogMessage.h"
#include "hub/transport/BvlcScPeek.h"
#include "hub/transport/ScTransport.h"

#include <libwebsockets.h>

#include <cstdio>
#include <cstring>

namespace ZyrSc {

// The label goes into log lines only. A hub connection is marked as such and never shows an
// address, whatever `withAddress` says.
std::string ScTransport::LinkLabel(const ScLink& link, bool withAddress) {
    if (link.hub) {
        return "hub \"" + link.Name() + "\"";
    }
    return "\"" + link.Name() + "\"" + (withAddress ? " (" + link.address + ")" : "");
}

// Nothing is closed here. The request is stored and a writeable event asked for; OnWriteable then
// carries it out through CloseIfDue. The first request wins, so a later one cannot replace its
// code or reason.
void ScTransport::RequestClose(lws* wsi, ScLink& link, std::uint16_t code, const std::string& reason) {
    if (!link.close.pending) {
        link.close = {true, code, reason};
    }
    lws_callback_on_writable(wsi);
}

// A close frame's payload starts with the code, high octet first: 0x03 0xE8 gives 3 * 256 + 232 =
// 1000. A shorter payload leaves the stored code as it was, and OnClosed reads 0 as no close
// frame.
void ScTransport::NotePeerCloseCode(ScLink& link, const void* in, std::size_t length) {
    if (in != nullptr && length >= 2) {
        const auto* octets = static_cast<const std::uint8_t*>(in);
        link.peerCloseCode = static_cast<std::uint16_t>(octets[0] << 8 | octets[1]);
    }
}

// Called once per fragment; `link.rxBuffer` gathers them until the final one. True tells the
// caller to close the connection. A message that is dropped or too long still returns false, so
// the connection stays up.
bool ScTransport::OnReceive(lws* wsi, const void* data, std::size_t length, ScLink& link,
                            const std::shared_ptr<const std::string>& localUri) {
    if (lws_frame_is_binary(wsi) == 0) {
        std::fprintf(stderr, "BACnet/SC: peer \"%s\" sent a non-binary frame - closing (1003)\n", link.Name().c_str());
        static const char kReason[] = "binary only";
        lws_close_reason(wsi, LWS_CLOSE_STATUS_UNACCEPTABLE_OPCODE,
                         reinterpret_cast<unsigned char*>(const_cast<char*>(kReason)), sizeof kReason - 1);
        return true;
    }
    if (!link.discarding) {
        // A message of exactly kMaxMessageLength passes. Once the sum goes beyond it, the
        // fragments held are let go and the rest are skipped, but reading goes on to the final
        // fragment so that the next message starts clean.
        if (link.rxBuffer.size() + length > kMaxMessageLength) {
            link.discarding = true;
            link.rxBuffer.clear();
            std::fprintf(stderr,
                         "BACnet/SC: discarding oversized frame (> %zu bytes) from \"%s\" - ingress ceiling "
                         "(BACNET_INTERFACE_MAX_INPUT_BUFFER_LENGTH)\n",
                         kMaxMessageLength, link.Name().c_str());
        } else if (length > 0) {
            const auto* octets = static_cast<const std::uint8_t*>(data);
            link.rxBuffer.insert(link.rxBuffer.end(), octets, octets + length);
        }
    }
    if (lws_is_final_fragment(wsi) == 0) {
        return false;
    }
    // The state is reset whether or not the message was queued. Without that, one oversized
    // message would make every later one on this link be discarded.
    const bool queued = !link.discarding && QueueReceived(wsi, link, localUri);
    link.rxBuffer.clear();
    link.discarding = false;
    if (queued && !link.hub) {
        auto& peer = static_cast<ScPeerConnection&>(link);
        if (!peer.audited) {
            // QueueReceived has moved the octets out of `rxBuffer`, so the message is read from
            // the back of the queue, where it was just put.
            NoteConnectRequest(peer, receiveQueue_.back().payload);
        }
    }
    return false;
}

// The receive queue is bounded per connection and in total. What does not fit
// is dropped and counted, with one line per burst of drops. A burst lasts
// until the queue has drained to half its bound again, so a connection that
// keeps its own share full is closed after kRxDropsBeforeClose drops.
bool ScTransport::QueueReceived(lws* wsi, ScLink& link, const std::shared_ptr<const std::string>& localUri) {
    const bool ownShareFull = link.name->queuedFrames >= kMaxRxQueuedPerConnection;
    if (ownShareFull || receiveQueue_.size() >= kMaxRxQueuedTotal) {
        ++counters_.rxQueueDrops;
        // When only the total is full, many connections may start a burst at once, so
        // `rxQueueFullReported_` holds that to one line between them. A connection with its own
        // share full gets its own line.
        if (link.rxDropBurst == 0 && (ownShareFull || !rxQueueFullReported_)) {
            LogMessage(kLogWarning,
                       "SC receive queue full: dropping messages from %s (%zu of theirs and %zu in all waiting for the "
                       "stack)",
                       LinkLabel(link, false).c_str(), link.name->queuedFrames, receiveQueue_.size());
            rxQueueFullReported_ = rxQueueFullReported_ || !ownShareFull;
        }
        ++link.rxDropBurst;
        // A drop caused by the total alone raises the burst too, but never closes the link: the
        // sender must have its own share full at that moment.
        if (ownShareFull && link.rxDropBurst >= kRxDropsBeforeClose && !link.close.pending) {
            LogMessage(kLogWarning, "SC receive queue: %s keeps its share full - closing the connection (1008)",
                       LinkLabel(link, false).c_str());
            RequestClose(wsi, link, LWS_CLOSE_STATUS_POLICY_VIOLATION, "receive queue full");
        }
        return false;
    }
    // Tested before this message is counted. With a bound of 64, say, the burst ends when a
    // message arrives while fewer than 32 wait; at 32 or more the drop count carries on.
    if (link.name->queuedFrames < kMaxRxQueuedPerConnection / 2) {
        link.rxDropBurst = 0;
    }
    ++counters_.rxMessages;
    counters_.rxBytes += link.rxBuffer.size();
    ++link.name->queuedFrames;
    // The size was added to the counters first, since the move empties the buffer. The frame
    // shares the link's name record, so the record lasts as long as the frame does, even if the
    // connection goes first.
    receiveQueue_.push_back({link.name, link.hub ? nullptr : localUri, std::move(link.rxBuffer)});
    link.rxBuffer = buffers_.Take();
    return true;
}

// True means the frame was queued, not that it was written. Accepted connections are looked up
// before hub connections; an unknown name, or a hub connection without a handle, gives false.
bool ScTransport::SendFrame(const std::string& connection, const std::uint8_t* octets, std::uint16_t length) {
    if (ScPeerConnection* peer = FindPeer(connection)) {
        AuditOutgoingFrame(*peer, octets, length);
        return EnqueueFrame(peer->handle, *peer, octets, length, true);
    }
    const auto hub = hubConnections_.find(connection);
    if (hub != hubConnections_.end() && hub->second->handle != nullptr) {
        return EnqueueFrame(hub->second->handle, *hub->second, octets, length, false);
    }
    return false;
}

bool ScTransport::EnqueueFrame(lws* wsi, ScLink& link, const std::uint8_t* octets, std::size_t length,
                               bool labelWithAddress) {
    // A link about to close takes no new frames, so a close that waits for the queue to empty
    // cannot be put off by further sending.
    if (link.close.pending) {
        return false;
    }
    if (link.txQueue.size() < kMaxTxQueue) {
        std::vector<std::uint8_t> frame = buffers_.Take();
        // lws_write puts the WebSocket header in the LWS_PRE octets in front of the payload, so
        // each frame is stored with that room and needs no second copy when written.
        frame.resize(LWS_PRE + length);
        if (length > 0) {
            std::memcpy(frame.data() + LWS_PRE, octets, length);
        }
        link.txQueue.push_back(std::move(frame));
        lws_callback_on_writable(wsi);
        return true;
    }
    ++counters_.txQueueOverflows;
    LogMessage(kLogWarning, "SC transmit queue full: %zu frames waiting for %s - closing the connection (1008)",
               link.txQueue.size(), LinkLabel(link, labelWithAddress).c_str());
    // The waiting frames are given up and their buffers go back to the pool.
    for (auto& frame : link.txQueue) {
        buffers_.Give(std::move(frame));
    }
    link.txQueue.clear();
    RequestClose(wsi, link, LWS_CLOSE_STATUS_POLICY_VIOLATION, "transmit queue full");
    return false;
}

// A policy close (1008) goes out at once, even with frames waiting. Any other code waits until the
// transmit queue is empty. lws_close_reason only sets the code and text; the close itself follows
// when the callback returns -1.
bool ScTransport::CloseIfDue(lws* wsi, ScLink& link) {
    if (!link.close.pending || (link.close.code != LWS_CLOSE_STATUS_POLICY_VIOLATION && !link.txQueue.empty())) {
        return false;
    }
    lws_close_reason(wsi, static_cast<lws_close_status>(link.close.code),
                     reinterpret_cast<unsigned char*>(link.close.reason.data()), link.close.reason.size());
    return true;
}

// Writes one frame per writeable event, as libwebsockets expects, and asks for another event while
// more wait. True means the write failed and the connection must be closed.
bool ScTransport::WriteNextFrame(lws* wsi, ScLink& link) {
    if (link.txQueue.empty()) {
        return false;
    }
    std::vector<std::uint8_t> frame = std::move(link.txQueue.front());
    link.txQueue.pop_front();
    const std::size_t length = frame.size() - LWS_PRE;
    const int written = lws_write(wsi, frame.data() + LWS_PRE, length, LWS_WRITE_BINARY);
    buffers_.Give(std::move(frame));
    // The sign is tested before the cast, because a negative result turned into size_t would look
    // like a very large success.
    if (written >= 0 && static_cast<std::size_t>(written) >= length) {
        ++counters_.txMessages;
        counters_.txBytes += length;
        if (!link.txQueue.empty()) {
            lws_callback_on_writable(wsi);
        }
        return false;
    }
    std::fprintf(stderr, "BACnet/SC: short/failed write to %s (%d of %zu bytes) - closing\n",
                 LinkLabel(link, false).c_str(), written, length);
    return true;
}

int ScTransport::OnWriteable(lws* wsi, ScLink& link) {
    if (CloseIfDue(wsi, link) || WriteNextFrame(wsi, link)) {
        return -1;
    }
    // A normal close may still be waiting here, and WriteNextFrame asks for no event after the
    // last frame. With one frame queued, the first event writes it and this request brings the
    // second, which closes.
    if (link.close.pending) {
        lws_callback_on_writable(wsi);
    }
    return 0;
}

// Frames already queued are still sent, because a normal close waits for them. An unknown
// connection is ignored.
void ScTransport::Disconnect(const std::string& connection) {
    if (ScPeerConnection* peer = FindPeer(connection)) {
        RequestClose(peer->handle, *peer, LWS_CLOSE_STATUS_NORMAL, "");
        return;
    }
    const auto hub = hubConnections_.find(connection);
    if (hub != hubConnections_.end() && hub->second->handle != nullptr) {
        RequestClose(hub->second->handle, *hub->second, LWS_CLOSE_STATUS_NORMAL, "");
    }
}

}  // namespace ZyrSc
