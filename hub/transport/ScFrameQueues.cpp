// Whole BVLC-SC messages between the connections and the stack: reassembly
// and the receive queue, the transmit queues, writing, and closing.
#include "hub/transport/ScFrameQueues.h"

#include <libwebsockets.h>

#include <cstring>

namespace ZyrSc {

std::string ScFrameQueues::LinkLabel(const ScLink& link, bool withAddress) {
    std::string label = link.hub ? "hub \"" : "\"";
    label.append(link.ConnectionString()).append("\"");
    if (!link.hub && withAddress) {
        label.append(" (").append(link.address).append(")");
    }
    return label;
}

void ScFrameQueues::RequestClose(lws* wsi, ScLink& link, std::uint16_t code, const std::string& reason) {
    if (!link.close.pending) {
        link.close = {true, code, reason};
    }
    lws_callback_on_writable(wsi);
}

void ScFrameQueues::NotePeerCloseCode(ScLink& link, const void* in, std::size_t length) {
    if (in != nullptr && length >= 2) {
        const auto* octets = static_cast<const std::uint8_t*>(in);
        link.peerCloseCode = static_cast<std::uint16_t>(octets[0] << 8 | octets[1]);
    }
}

ScFragmentResult ScFrameQueues::OnReceive(lws* wsi, const void* data, std::size_t length, ScLink& link) {
    if (lws_frame_is_binary(wsi) == 0) {
        if (Admit(LogLineKind::kNonBinaryFrame, link)) {
            log_.Print(LogStream::Error, "BACnet/SC: peer \"%s\" sent a non-binary frame - closing (1003)\n",
                       link.ConnectionString().c_str());
        }
        static const char kReason[] = "binary only";
        lws_close_reason(wsi, LWS_CLOSE_STATUS_UNACCEPTABLE_OPCODE,
                         reinterpret_cast<unsigned char*>(const_cast<char*>(kReason)), sizeof kReason - 1);
        return ScFragmentResult::Close;
    }
    if (!link.discarding) {
        if (link.rxBuffer.size() + length > kMaxMessageLength) {
            link.discarding = true;
            link.rxBuffer.clear();
            if (Admit(LogLineKind::kOversizedFrame, link)) {
                log_.Print(LogStream::Error,
                           "BACnet/SC: discarding oversized frame (> %zu bytes) from \"%s\" - ingress ceiling "
                           "(BACNET_INTERFACE_MAX_INPUT_BUFFER_LENGTH)\n",
                           kMaxMessageLength, link.ConnectionString().c_str());
            }
        } else if (length > 0) {
            const auto* octets = static_cast<const std::uint8_t*>(data);
            link.rxBuffer.insert(link.rxBuffer.end(), octets, octets + length);
        }
    }
    if (lws_is_final_fragment(wsi) == 0) {
        return ScFragmentResult::Pending;
    }
    const bool queued = !link.discarding && QueueReceived(wsi, link);
    link.rxBuffer.clear();
    link.discarding = false;
    return queued ? ScFragmentResult::Queued : ScFragmentResult::Pending;
}

// The receive queue is bounded per connection and in total. What does not fit
// is dropped and counted, with one line per burst of drops. A burst lasts
// until the queue has drained to half its bound again, so a connection that
// keeps its own share full is closed after kRxDropsBeforeClose drops.
bool ScFrameQueues::QueueReceived(lws* wsi, ScLink& link) {
    const bool ownShareFull = link.name->queuedFrames >= kMaxRxQueuedPerConnection;
    if (ownShareFull || receiveQueue_.size() >= kMaxRxQueuedTotal) {
        ++rxQueueDrops_;
        if (link.rxDropBurst == 0 && (ownShareFull || !rxQueueFullReported_)) {
            if (Admit(LogLineKind::kReceiveQueueFull, link)) {
                log_.Line(kLogWarning,
                          "SC receive queue full: dropping messages from %s (%zu of theirs and %zu in all waiting for "
                          "the stack)",
                          LinkLabel(link, false).c_str(), link.name->queuedFrames, receiveQueue_.size());
            }
            rxQueueFullReported_ = rxQueueFullReported_ || !ownShareFull;
        }
        ++link.rxDropBurst;
        if (ownShareFull && link.rxDropBurst >= kRxDropsBeforeClose && !link.close.pending) {
            if (Admit(LogLineKind::kReceiveQueueFull, link)) {
                log_.Line(kLogWarning, "SC receive queue: %s keeps its share full - closing the connection (1008)",
                          LinkLabel(link, false).c_str());
            }
            RequestClose(wsi, link, LWS_CLOSE_STATUS_POLICY_VIOLATION, "receive queue full");
        }
        return false;
    }
    if (link.name->queuedFrames < kMaxRxQueuedPerConnection / 2) {
        link.rxDropBurst = 0;
    }
    ++rxMessages_;
    rxBytes_ += link.rxBuffer.size();
    ++link.name->queuedFrames;
    receiveQueue_.push_back({link.name, std::move(link.rxBuffer)});
    link.rxBuffer = buffers_.Take();
    return true;
}

bool ScFrameQueues::PopReceivedFrame(ScReceivedFrame* out) {
    if (out == nullptr || receiveQueue_.empty()) {
        return false;
    }
    QueuedFrame& frame = receiveQueue_.front();
    frame.name->AssignConnectionString(out->connection);
    if (frame.name->Accepted()) {
        out->localUri.assign(*frame.name->uri);
    } else {
        out->localUri.clear();
    }
    // The caller's previous payload buffer goes back to the pool for the next message.
    out->payload.swap(frame.payload);
    buffers_.Give(std::move(frame.payload));
    --frame.name->queuedFrames;
    receiveQueue_.pop_front();
    if (receiveQueue_.size() < kMaxRxQueuedTotal / 2) {
        rxQueueFullReported_ = false;
    }
    return true;
}

void ScFrameQueues::QueueStatus(const ScLink& link, std::uint32_t status, std::uint32_t closeCode) {
    statusQueue_.push_back({link.name, status, closeCode});
}

bool ScFrameQueues::PopWebSocketStatus(ScWebSocketStatus* out) {
    if (out == nullptr || statusQueue_.empty()) {
        return false;
    }
    const QueuedStatus& queued = statusQueue_.front();
    queued.name->AssignConnectionString(out->connection);
    out->status = queued.status;
    out->closeCode = queued.closeCode;
    statusQueue_.pop_front();
    return true;
}

bool ScFrameQueues::Enqueue(lws* wsi, ScLink& link, const std::uint8_t* octets, std::size_t length,
                            bool labelWithAddress) {
    if (link.close.pending) {
        return false;
    }
    if (link.txQueue.size() < kMaxTxQueue) {
        std::vector<std::uint8_t> frame = buffers_.Take();
        frame.resize(LWS_PRE + length);
        if (length > 0) {
            std::memcpy(frame.data() + LWS_PRE, octets, length);
        }
        link.txQueue.push_back(std::move(frame));
        lws_callback_on_writable(wsi);
        return true;
    }
    ++txQueueOverflows_;
    if (Admit(LogLineKind::kTransmitQueueFull, link)) {
        log_.Line(kLogWarning, "SC transmit queue full: %zu frames waiting for %s - closing the connection (1008)",
                  link.txQueue.size(), LinkLabel(link, labelWithAddress).c_str());
    }
    for (auto& frame : link.txQueue) {
        buffers_.Give(std::move(frame));
    }
    link.txQueue.clear();
    RequestClose(wsi, link, LWS_CLOSE_STATUS_POLICY_VIOLATION, "transmit queue full");
    return false;
}

bool ScFrameQueues::CloseIfDue(lws* wsi, ScLink& link) {
    if (!link.close.pending || (link.close.code != LWS_CLOSE_STATUS_POLICY_VIOLATION && !link.txQueue.empty())) {
        return false;
    }
    lws_close_reason(wsi, static_cast<lws_close_status>(link.close.code),
                     reinterpret_cast<unsigned char*>(link.close.reason.data()), link.close.reason.size());
    return true;
}

bool ScFrameQueues::WriteNextFrame(lws* wsi, ScLink& link) {
    if (link.txQueue.empty()) {
        return false;
    }
    std::vector<std::uint8_t> frame = std::move(link.txQueue.front());
    link.txQueue.pop_front();
    const std::size_t length = frame.size() - LWS_PRE;
    const int written = lws_write(wsi, frame.data() + LWS_PRE, length, LWS_WRITE_BINARY);
    buffers_.Give(std::move(frame));
    if (written >= 0 && static_cast<std::size_t>(written) >= length) {
        ++txMessages_;
        txBytes_ += length;
        if (!link.txQueue.empty()) {
            lws_callback_on_writable(wsi);
        }
        return false;
    }
    if (Admit(LogLineKind::kFailedWrite, link)) {
        log_.Print(LogStream::Error, "BACnet/SC: short/failed write to %s (%d of %zu bytes) - closing\n",
                   LinkLabel(link, false).c_str(), written, length);
    }
    return true;
}

int ScFrameQueues::OnWriteable(lws* wsi, ScLink& link) {
    if (CloseIfDue(wsi, link) || WriteNextFrame(wsi, link)) {
        return -1;
    }
    if (link.close.pending) {
        lws_callback_on_writable(wsi);
    }
    return 0;
}

void ScFrameQueues::ReadCounters(ScTransportCounters& out) const {
    out.rxMessages = rxMessages_;
    out.rxBytes = rxBytes_;
    out.txMessages = txMessages_;
    out.txBytes = txBytes_;
    out.txQueueOverflows = txQueueOverflows_;
    out.rxQueueDrops = rxQueueDrops_;
}

}  // namespace ZyrSc
