// Whole BVLC-SC messages between the connections and the stack: reassembly
// and the receive queue, the transmit queues, writing, and closing.
#include "hub/transport/ScFrameQueues.h"

#include <libwebsockets.h>
#include <openssl/rand.h>

#include <cstring>

namespace ZyrSc {
namespace {

// The first two octets of a WebSocket frame the hub writes.
constexpr std::uint8_t kWsFinalBinary = 0x82;
constexpr std::size_t kWsShortLengthLimit = 126;
constexpr std::uint8_t kWs16BitLength = 126;
constexpr std::uint8_t kWsMasked = 0x80;
constexpr std::size_t kWsMaskLength = 4;

}  // namespace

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
            log_.Line(kLogWarning, "BACnet/SC: peer \"%s\" sent a non-binary frame - closing (1003)",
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
                log_.Line(kLogWarning,
                          "BACnet/SC: discarding oversized frame (> %zu bytes) from \"%s\" - ingress ceiling "
                          "(BACNET_INTERFACE_MAX_INPUT_BUFFER_LENGTH)",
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
    QueuedFrame& queued = receiveQueue_.push_back();
    queued.name = link.name;
    queued.payload.swap(link.rxBuffer);
    link.rxBuffer = buffers_.Take();  // in place of the slot's emptied buffer it was swapped with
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
    frame.name.reset();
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
    if (link.txFrames < kMaxTxQueue) {
        std::vector<std::uint8_t>& buffer = link.txBuffer;
        if (buffer.empty()) {
            buffer = txBuffers_.Take();
            buffer.resize(LWS_PRE);
        }
        // Final and binary, with a 7- or 16-bit length; masked on a hub
        // connection, where the hub is the client.
        const std::size_t at = buffer.size();
        const std::size_t lengthOctets = length < kWsShortLengthLimit ? 2 : 4;
        const std::size_t header = lengthOctets + (link.hub ? kWsMaskLength : 0);
        buffer.resize(at + header + length);
        std::uint8_t* frame = buffer.data() + at;
        frame[0] = kWsFinalBinary;
        if (lengthOctets == 2) {
            frame[1] = static_cast<std::uint8_t>(length);
        } else {
            frame[1] = kWs16BitLength;
            frame[2] = static_cast<std::uint8_t>(length >> 8);
            frame[3] = static_cast<std::uint8_t>(length);
        }
        if (length > 0) {
            std::memcpy(frame + header, octets, length);
        }
        if (link.hub) {
            frame[1] |= kWsMasked;
            std::uint8_t* mask = frame + lengthOctets;
            RAND_bytes(mask, kWsMaskLength);
            std::uint8_t* payload = frame + header;
            for (std::size_t i = 0; i < length; ++i) {
                payload[i] ^= mask[i % kWsMaskLength];
            }
        }
        link.txPayloadOctets += length;
        if (link.txFrames++ == 0) {
            lws_callback_on_writable(wsi);
        }
        return true;
    }
    ++txQueueOverflows_;
    if (Admit(LogLineKind::kTransmitQueueFull, link)) {
        log_.Line(kLogWarning, "SC transmit queue full: %zu frames waiting for %s - closing the connection (1008)",
                  link.txFrames, LinkLabel(link, labelWithAddress).c_str());
    }
    DropQueued(link);
    RequestClose(wsi, link, LWS_CLOSE_STATUS_POLICY_VIOLATION, "transmit queue full");
    return false;
}

void ScFrameQueues::DropQueued(ScLink& link) {
    txBuffers_.Give(std::move(link.txBuffer));
    link.txBuffer.clear();
    link.txFrames = 0;
    link.txPayloadOctets = 0;
}

bool ScFrameQueues::CloseIfDue(lws* wsi, ScLink& link) {
    if (!link.close.pending || (link.close.code != LWS_CLOSE_STATUS_POLICY_VIOLATION && link.txFrames != 0)) {
        return false;
    }
    lws_close_reason(wsi, static_cast<lws_close_status>(link.close.code),
                     reinterpret_cast<unsigned char*>(link.close.reason.data()), link.close.reason.size());
    return true;
}

// The frames go out as they are framed already, in one write that TLS seals
// in as few records as their length allows. What the socket does not take at
// once libwebsockets keeps and writes before the next writeable event.
bool ScFrameQueues::WriteQueued(lws* wsi, ScLink& link) {
    if (link.txFrames == 0) {
        return false;
    }
    const std::size_t length = link.txBuffer.size() - LWS_PRE;
    const int written = lws_write(wsi, link.txBuffer.data() + LWS_PRE, length, LWS_WRITE_RAW);
    const std::size_t frames = link.txFrames;
    const std::size_t octets = link.txPayloadOctets;
    DropQueued(link);
    if (written >= 0 && static_cast<std::size_t>(written) >= length) {
        txMessages_ += frames;
        txBytes_ += octets;
        return false;
    }
    if (Admit(LogLineKind::kFailedWrite, link)) {
        log_.Line(kLogWarning, "BACnet/SC: short/failed write to %s (%d of %zu bytes) - closing",
                  LinkLabel(link, false).c_str(), written, length);
    }
    return true;
}

int ScFrameQueues::OnWriteable(lws* wsi, ScLink& link) {
    if (CloseIfDue(wsi, link) || WriteQueued(wsi, link)) {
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
