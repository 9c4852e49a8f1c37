// Whole BVLC-SC messages between the connections and the stack: reassembly
// and the receive queue, the transmit queues, flow control, writing, and
// closing.
#include "hub/transport/ScFrameQueues.h"

#include <libwebsockets.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "hub/transport/BvlcScPeek.h"
#include "platform/SocketAddress.h"

namespace ZyrSc {
namespace {

// The first two octets of a WebSocket frame the hub writes.
constexpr std::uint8_t kWsFinalBinary = 0x82;
// A payload of up to 125 octets has its length in the second header octet itself; from 126 on,
// that octet is 126 and the next two hold the length.
constexpr std::size_t kWsShortLengthLimit = 126;
constexpr std::uint8_t kWs16BitLength = 126;
constexpr std::uint8_t kWsMasked = 0x80;
constexpr std::size_t kWsMaskLength = 4;
// Rounds of ServiceReadAhead in one call: each gives every connection one
// record, so a connection's whole share can come in one call.
constexpr std::size_t kReadAheadRounds = ScFrameQueues::kMaxRxQueuedPerConnection;

}  // namespace

// Only records the close and asks for a writeable event, in which CloseIfDue sends it. The first
// request wins, so a later code or reason is ignored.
void ScFrameQueues::RequestClose(ScLink& link, std::uint16_t code, const std::string& reason) {
    if (link.handle == nullptr) {
        return;
    }
    if (!link.close.pending) {
        link.close = {true, code, reason};
        // With frames waiting, the stall clock keeps running from their last progress, so that
        // asking for a close gives a peer that reads nothing no extra time.
        if (link.txFrames == 0) {
            link.txProgressAt = clock_.SteadyNanoseconds();  // the close frame is what waits
        }
    }
    lws_callback_on_writable(link.handle);
}

// The code comes high octet first: 0x03 0xE8 gives 1000. A payload under two octets leaves the
// earlier value as it is.
void ScFrameQueues::NotePeerCloseCode(ScLink& link, const void* in, std::size_t length) {
    if (in != nullptr && length >= 2) {
        const auto* octets = static_cast<const std::uint8_t*>(in);
        link.peerCloseCode = static_cast<std::uint16_t>(octets[0] << 8 | octets[1]);
    }
}

// Collects fragments in rxBuffer until the final one, then hands the whole message to
// QueueReceived. It runs inside the connection's receive event, so a pause is only noted here and
// takes effect in ApplyPauses.
ScFragmentResult ScFrameQueues::OnReceive(lws* wsi, const void* data, std::size_t length, ScLink& link) {
    NoteRead(link);
    if (lws_frame_is_binary(wsi) == 0) {
        if (Admit(LogLineKind::kNonBinaryFrame, link)) {
            log_.Line(kLogWarning,
                      "BACnet/SC: %s sent a text frame, where BACnet/SC has binary frames only - closing "
                      "(1003)",
                      link.Label().c_str());
        }
        static const char kReason[] = "binary only";
        lws_close_reason(wsi, LWS_CLOSE_STATUS_UNACCEPTABLE_OPCODE,
                         reinterpret_cast<unsigned char*>(const_cast<char*>(kReason)), sizeof kReason - 1);
        return ScFragmentResult::Close;
    }
    if (!link.discarding) {
        // Checked before the insert, so rxBuffer never passes the limit: 1000 octets held and 601
        // more make 1601 and are discarded, while exactly 1600 are kept. The flag stays set until
        // the final fragment; otherwise the rest of the oversized message would be taken for a new
        // one.
        if (link.rxBuffer.size() + length > kMaxMessageLength) {
            link.discarding = true;
            link.rxBuffer.clear();
            if (Admit(LogLineKind::kOversizedFrame, link)) {
                log_.Line(kLogWarning, "BACnet/SC: discarding oversized frame (> %zu bytes) from %s", kMaxMessageLength,
                          link.Label().c_str());
            }
        } else if (length > 0) {
            const auto* octets = static_cast<const std::uint8_t*>(data);
            link.rxBuffer.insert(link.rxBuffer.end(), octets, octets + length);
        }
    }
    if (lws_is_final_fragment(wsi) == 0) {
        return ScFragmentResult::Pending;
    }
    const bool queued = !link.discarding;
    if (queued) {
        QueueReceived(wsi, link);
    }
    link.rxBuffer.clear();
    link.discarding = false;
    // A discarded message ends as Pending, because NewestReceived would give the caller some
    // earlier message.
    return queued ? ScFragmentResult::Queued : ScFragmentResult::Pending;
}

// Every message is queued. The connection that filled its share stops being
// read; while the whole queue is full, so does each connection that sends
// into it with at least the average number of messages waiting.
void ScFrameQueues::QueueReceived(lws* /*wsi*/, ScLink& link) {
    ++rxMessages_;
    rxBytes_ += link.rxBuffer.size();
    // The count is kept in the name, which outlives the connection, so frames still queued after a
    // close are counted down correctly when they are popped.
    if (link.name->queuedFrames++ == 0) {
        ++linksWithQueuedFrames_;
    }
    QueuedFrame& queued = receiveQueue_.push_back();
    queued.name = link.name;
    queued.payload.swap(link.rxBuffer);
    link.rxBuffer = buffers_.Take();  // in place of the slot's emptied buffer it was swapped with
    // The message that fills the share is queued too. More may follow in the same service pass, so
    // the count can go past the limit before the pause takes effect.
    if (link.name->queuedFrames >= kMaxRxQueuedPerConnection) {
        WantPause(link, kRxPauseOwnShare);
    }
    // The product compares with the average without dividing. With 1024 messages queued from 32
    // connections the average is 32: a connection with 32 waiting gives 1024 and is paused, one
    // with 31 gives 992 and reads on. The two flag tests keep a connection from being listed twice
    // in totalPaused_.
    if (receiveQueue_.size() >= kMaxRxQueuedTotal && (link.rxPaused & kRxPauseTotal) == 0 &&
        (link.rxPauseWanted & kRxPauseTotal) == 0 &&
        link.name->queuedFrames * linksWithQueuedFrames_ >= receiveQueue_.size()) {
        WantPause(link, kRxPauseTotal);
        totalPaused_.push_back(link.name);
    }
}

void ScFrameQueues::WantPause(ScLink& link, std::uint8_t reason) {
    if (((link.rxPaused | link.rxPauseWanted) & reason) != 0) {
        return;
    }
    if (link.rxPauseWanted == 0) {
        pausesWanted_.push_back(link.name);
    }
    link.rxPauseWanted |= reason;
}

void ScFrameQueues::ApplyPauses() {
    for (const auto& name : pausesWanted_) {
        // Null once Forget has run, as the connection may have closed after it asked for the
        // pause.
        if (ScLink* link = name->link) {
            // A Resume may have withdrawn the request meanwhile, or the connection may be listed a
            // second time; the reasons are then zero and Pause does nothing.
            const std::uint8_t wanted = link->rxPauseWanted;
            link->rxPauseWanted = 0;
            Pause(*link, wanted, false);
        }
    }
    pausesWanted_.clear();
}

// Each reason is a bit of its own, and the connection is read again only when the last one is
// cleared. rxPauses_ counts the steps from reading to paused, not the reasons added while it is
// paused already.
void ScFrameQueues::Pause(ScLink& link, std::uint8_t reason, bool inItsEvent) {
    reason &= static_cast<std::uint8_t>(~link.rxPaused);
    if (reason == 0 || link.handle == nullptr) {
        return;
    }
    if (link.rxPaused == 0) {
        ++rxPauses_;
    }
    link.rxPaused |= reason;
    // Inside the connection's own event the change is left for libwebsockets to apply when the
    // event ends; elsewhere no such moment is coming, so it is applied at once.
    lws_rx_flow_control(link.handle, LWS_RXFLOW_REASON_APPLIES_DISABLE | reason |
                                         (inItsEvent ? 0 : LWS_RXFLOW_REASON_FLAG_PROCESS_NOW));
}

// Also withdraws a pause that is wanted but not applied yet, so that ApplyPauses cannot stop a
// connection whose reason has already gone.
void ScFrameQueues::Resume(ScLink& link, std::uint8_t reason, bool inItsEvent) {
    link.rxPauseWanted &= static_cast<std::uint8_t>(~reason);
    reason &= link.rxPaused;
    if (reason == 0 || link.handle == nullptr) {
        return;
    }
    link.rxPaused &= static_cast<std::uint8_t>(~reason);
    lws_rx_flow_control(
        link.handle, LWS_RXFLOW_REASON_APPLIES_ENABLE | reason | (inItsEvent ? 0 : LWS_RXFLOW_REASON_FLAG_PROCESS_NOW));
    if (link.rxPaused == 0) {
        NoteRead(link);  // records it had read ahead wait in TLS, not in the socket
    }
}

// The flag keeps a connection from being listed twice. ServiceReadAhead clears it before
// servicing, so a connection that reads again lists itself for the next round.
void ScFrameQueues::NoteRead(ScLink& link) {
    if (!link.readAheadNoted) {
        link.readAheadNoted = true;
        readAhead_.push_back(link.name);
    }
}

bool ScFrameQueues::ServiceReadAhead() {
    for (std::size_t round = 0; round < kReadAheadRounds && !readAhead_.empty(); ++round) {
        const std::uint64_t before = rxMessages_;
        // Servicing a connection runs OnReceive, which appends to readAhead_ through NoteRead. The
        // round walks its own list, so the appends cannot disturb the iteration.
        readAheadRound_.swap(readAhead_);
        for (const auto& name : readAheadRound_) {
            ScLink* link = name->link;
            if (link == nullptr) {
                continue;
            }
            link->readAheadNoted = false;
            SSL* tls = link->handle != nullptr ? lws_get_ssl(link->handle) : nullptr;
            // A paused connection leaves the list here; Resume lists it again when its last pause
            // ends.
            if (link->rxPaused != 0 || link->rxPauseWanted != 0 || tls == nullptr || SSL_has_pending(tls) == 0) {
                continue;
            }
            // A made-up poll result: the socket may have nothing to read, but reporting it
            // readable makes libwebsockets take the records TLS already holds.
            lws_pollfd readable{};
            readable.fd = lws_get_socket_fd(link->handle);
            readable.events = LWS_POLLIN;
            readable.revents = LWS_POLLIN;
            lws_service_fd(lws_get_context(link->handle), &readable);
        }
        readAheadRound_.clear();
        // Applied in each round, so that a connection that has just filled its share is not
        // serviced again in the next one.
        ApplyPauses();
        // A round that completed no message ends the call. Connections that read only fragments
        // stay listed, and the true result keeps the next wait from blocking on them.
        if (rxMessages_ == before) {
            break;
        }
    }
    return !readAhead_.empty();
}

void ScFrameQueues::NoteWriteDue(ScLink& link) {
    if (!link.writeDue) {
        link.writeDue = true;
        writesDue_.push_back(link.name);
    }
}

void ScFrameQueues::WriteDue() {
    // Writing runs connection events, which can close connections or queue more frames. The round
    // therefore has its own list, and each link is looked up only when its turn comes.
    writesDueRound_.swap(writesDue_);
    for (const auto& name : writesDueRound_) {
        ScLink* link = name->link;
        if (link == nullptr || !link->writeDue) {
            continue;
        }
        // Cleared before the write, so that a frame queued into the emptied buffer lists the
        // connection again.
        link->writeDue = false;
        WriteNow(*link);
    }
    writesDueRound_.clear();
}

// The write can fail and close the connection within this call, so a caller must not use `link`
// afterwards without checking its name, as Enqueue does.
void ScFrameQueues::WriteNow(ScLink& link) {
    if (link.txFrames == 0 || link.handle == nullptr) {
        return;  // a writeable event took them
    }
    if (lws_partial_buffered(link.handle) != 0) {
        lws_callback_on_writable(link.handle);  // after what the socket did not take
        return;
    }
    // Reports the socket writeable without polling it, which brings the connection's writeable
    // event, and so OnWriteable, within this call.
    lws_pollfd writeable{};
    writeable.fd = lws_get_socket_fd(link.handle);
    writeable.events = LWS_POLLIN | LWS_POLLOUT;
    writeable.revents = LWS_POLLOUT;
    lws_service_fd(lws_get_context(link.handle), &writeable);
}

void ScFrameQueues::ResumeTotalPaused() {
    for (const auto& name : totalPaused_) {
        if (name->link != nullptr) {
            Resume(*name->link, kRxPauseTotal, false);
        }
    }
    totalPaused_.clear();
}

// Gives the oldest message and takes it off the counts that hold back reading, which may let this
// connection, or those paused for the full queue, read again.
bool ScFrameQueues::PopReceivedFrame(ScReceivedFrame* out) {
    if (out == nullptr || receiveQueue_.empty()) {
        return false;
    }
    QueuedFrame& frame = receiveQueue_.front();
    frame.name->AssignConnectionString(out->connection);
    out->connectionNumber = frame.name->clientNumber;
    if (frame.name->Accepted()) {
        out->localUri.assign(*frame.name->uri);
    } else {
        // `out` may be reused from call to call, so a URI left from an accepted connection must
        // not stay for a hub connection.
        out->localUri.clear();
    }
    // The caller's previous payload buffer goes back to the pool for the next message.
    out->payload.swap(frame.payload);
    buffers_.Give(std::move(frame.payload));
    ScLinkName& name = *frame.name;
    if (--name.queuedFrames == 0) {
        --linksWithQueuedFrames_;
    }
    // Resuming at half the limit keeps reading from switching with each message: a connection
    // paused at 64 waiting messages goes on at 32.
    if (name.link != nullptr && name.queuedFrames <= kMaxRxQueuedPerConnection / 2) {
        Resume(*name.link, kRxPauseOwnShare, false);
    }
    // Moved only after the last use of frame.name. `name` stays valid, since lastReceived_ now
    // owns the object it refers to.
    lastReceived_ = std::move(frame.name);
    receiveQueue_.pop_front();
    // The same gap for the whole queue: it fills at 1024 and its paused connections go on at 512.
    if (!totalPaused_.empty() && receiveQueue_.size() <= kMaxRxQueuedTotal / 2) {
        ResumeTotalPaused();
    }
    return true;
}

// The entry keeps the name, not the link, so a status can still be told after the connection has
// gone.
void ScFrameQueues::QueueStatus(const ScLink& link, std::uint32_t status, std::uint32_t closeCode) {
    statusQueue_.push_back({link.name, status, closeCode});
}

bool ScFrameQueues::PopWebSocketStatus(ScWebSocketStatus* out) {
    if (out == nullptr || statusQueue_.empty()) {
        return false;
    }
    const QueuedStatus& queued = statusQueue_.front();
    queued.name->AssignConnectionString(out->connection);
    out->connectionNumber = queued.name->clientNumber;
    out->status = queued.status;
    out->closeCode = queued.closeCode;
    statusQueue_.pop_front();
    return true;
}

// The buffer starts with LWS_PRE spare octets, followed by what has been written and what has not:
// 100 framed octets with 40 written give 60. An empty buffer lacks the spare part, and the
// subtraction would wrap around.
std::size_t ScFrameQueues::Waiting(const ScLink& link) {
    return link.txBuffer.empty() ? 0 : link.txBuffer.size() - LWS_PRE - link.txWritten;
}

bool ScFrameQueues::Enqueue(ScLink& link, const std::uint8_t* octets, std::size_t length) {
    // Reset first, so that false for a closing connection is not mistaken for a dropped unicast.
    lastDropped_ = false;
    if (link.close.pending) {
        return false;
    }
    // Final and binary, with a 7- or 16-bit length; masked on a hub
    // connection, where the hub is the client.
    const std::size_t lengthOctets = length < kWsShortLengthLimit ? 2 : 4;
    const std::size_t header = lengthOctets + (link.hub ? kWsMaskLength : 0);
    if (OverBound(link, header + length)) {
        const std::shared_ptr<ScLinkName> name = link.name;  // outlives a close in the write
        WriteNow(link);
        // Forget cleared the name's link, so the write closed the connection and `link` may be
        // destroyed; only its address is compared here.
        if (name->link != &link) {
            return false;
        }
        if (OverBound(link, header + length)) {
            FallBehind(link);
            // A dropped broadcast counts as handled, so the caller goes on with its other
            // receivers. Its sender is not held back.
            if (IsBvlcScBroadcast(octets, length)) {
                CountDropped(link, true);
                return true;
            }
            // The limit is 65,536 + 4 × 1024 × 1608 = 6,651,904 octets. Between the bound and this
            // limit a unicast is still queued, and its sender is held.
            if (Waiting(link) + header + length > kTxMaxOctets) {
                CountDropped(link, false);
                lastDropped_ = true;
                return false;
            }
            HoldSource(link);
        }
    }
    std::vector<std::uint8_t>& buffer = link.txBuffer;
    if (buffer.empty()) {
        buffer = txBuffers_.Take();
        // lws_write needs LWS_PRE writable octets before the data it is given, so they are set
        // aside once, at the front of the buffer.
        buffer.resize(LWS_PRE);
    }
    const std::size_t at = buffer.size();
    buffer.resize(at + header + length);
    // Taken after the resize, which can move the buffer.
    std::uint8_t* frame = buffer.data() + at;
    frame[0] = kWsFinalBinary;
    if (lengthOctets == 2) {
        frame[1] = static_cast<std::uint8_t>(length);
    } else {
        frame[1] = kWs16BitLength;
        // A length of 300 is written as 0x01, 0x2C.
        frame[2] = static_cast<std::uint8_t>(length >> 8);
        frame[3] = static_cast<std::uint8_t>(length);
    }
    // An empty message may come with a null pointer, which memcpy must not be given even for zero
    // octets.
    if (length > 0) {
        std::memcpy(frame + header, octets, length);
    }
    if (link.hub) {
        // The mask bit shares its octet with the length, so it is added once the length has been
        // stored.
        frame[1] |= kWsMasked;
        std::uint8_t* mask = frame + lengthOctets;
        RAND_bytes(mask, kWsMaskLength);
        std::uint8_t* payload = frame + header;
        for (std::size_t i = 0; i < length; ++i) {
            payload[i] ^= mask[i % kWsMaskLength];
        }
    }
    link.txPayloadOctets += length;
    // Only the first frame of an empty queue starts the stall clock. If later frames restarted it,
    // a peer that reads nothing but is sent to steadily would never count as stalled.
    if (link.txFrames++ == 0) {
        link.txProgressAt = clock_.SteadyNanoseconds();
        NoteWriteDue(link);
    }
    return true;
}

void ScFrameQueues::FallBehind(ScLink& link) {
    if (link.txBehind) {
        return;
    }
    link.txBehind = true;
    link.txDroppedWhileBehind = 0;
    if (Admit(LogLineKind::kNotKeepingUp, link)) {
        log_.Line(kLogInfo,
                  "BACnet/SC: %s reads slower than it is sent to (%zu frames, %zu octets waiting) - broadcasts for it "
                  "are dropped, and devices sending to it wait, until it catches up",
                  link.Label().c_str(), link.txFrames, Waiting(link));
    }
}

// Runs after each write that leaves the queue within its bound, so mostly there is no spell to
// end. The line is written only if frames were dropped during the spell.
void ScFrameQueues::CatchUp(ScLink& link) {
    ReleaseHeldSenders(link);
    if (!link.txBehind) {
        return;
    }
    link.txBehind = false;
    if (link.txDroppedWhileBehind != 0 && Admit(LogLineKind::kNotKeepingUp, link)) {
        log_.Line(kLogInfo, "BACnet/SC: %s caught up; %llu frame(s) for it were dropped meanwhile",
                  link.Label().c_str(), static_cast<unsigned long long>(link.txDroppedWhileBehind));
    }
}

void ScFrameQueues::CountDropped(ScLink& link, bool broadcast) {
    ++link.txDroppedWhileBehind;
    if (broadcast) {
        ++txBroadcastsDropped_;
        link.dropped->broadcasts.fetch_add(1, std::memory_order_relaxed);
    } else {
        ++txUnicastsDropped_;
        link.dropped->unicasts.fetch_add(1, std::memory_order_relaxed);
    }
}

// The sender stays held until `full` has been written or closed.
void ScFrameQueues::HoldSource(ScLink& full) {
    // Also null when the sender has closed since. HoldRemoteSource then does nothing, because
    // setting a local source sets the remote one to 0.
    ScLink* sender = source_ != nullptr ? source_->link : nullptr;
    if (sender == nullptr) {
        HoldRemoteSource(full);
        return;
    }
    for (const auto& held : full.heldSenders) {
        if (held.get() == sender->name.get()) {
            return;
        }
    }
    full.heldSenders.push_back(sender->name);
    ++txHolds_;
    // Counts the full queues this sender feeds; the first pauses it and the last to let go resumes
    // it. A sender that feeds two stays paused when one catches up, as the count goes from 2 to 1.
    if (sender->feedsFullPeers++ == 0) {
        Pause(*sender, kRxPauseFeedsFullPeer, false);
    }
}

// Called in the events of `link` (or once it is closed): a sender that fed
// itself is resumed as within its own event.
void ScFrameQueues::HoldRemoteSource(ScLink& full) {
    if (remoteSource_ == 0 || !holdElsewhere_) {
        return;
    }
    for (const std::uint64_t held : full.heldElsewhere) {
        if (held == remoteSource_) {
            return;
        }
    }
    // Remembered once for each full queue, so that the hold asked for here is matched by exactly
    // one release in ReleaseHeldSenders.
    full.heldElsewhere.push_back(remoteSource_);
    ++txHolds_;
    holdElsewhere_(remoteSource_, true);
}

// Shares feedsFullPeers with the holds of HoldSource, so the connection reads again only when both
// kinds have ended. A release with no hold counted is ignored, which keeps the count from
// wrapping.
void ScFrameQueues::HoldFromElsewhere(ScLink& link, bool hold) {
    if (hold) {
        if (link.feedsFullPeers++ == 0) {
            Pause(link, kRxPauseFeedsFullPeer, false);
        }
    } else if (link.feedsFullPeers != 0 && --link.feedsFullPeers == 0) {
        Resume(link, kRxPauseFeedsFullPeer, false);
    }
}

void ScFrameQueues::ReleaseHeldSenders(ScLink& link) {
    for (const std::uint64_t number : link.heldElsewhere) {
        holdElsewhere_(number, false);
    }
    link.heldElsewhere.clear();
    for (const auto& name : link.heldSenders) {
        ScLink* sender = name->link;
        // A sender that has closed is skipped: its count went with its link.
        if (sender != nullptr && --sender->feedsFullPeers == 0) {
            Resume(*sender, kRxPauseFeedsFullPeer, sender == &link);
        }
    }
    link.heldSenders.clear();
}

void ScFrameQueues::CloseForFullQueue(ScLink& link, const char* why) {
    ++txQueueOverflows_;
    if (Admit(LogLineKind::kTransmitQueueFull, link)) {
        log_.Line(kLogWarning,
                  "SC transmit queue full: %zu frames waiting for %s, which %s - closing the connection (1008)",
                  link.txFrames, link.Label().c_str(), why);
    }
    // The line above still needs the frame count, so the queue is dropped after it. The senders
    // are released here because no later write would do it.
    DropQueued(link);
    ReleaseHeldSenders(link);
    RequestClose(link, LWS_CLOSE_STATUS_POLICY_VIOLATION, "transmit queue full");
    // Its close frame is the next thing it has to read.
    link.txProgressAt = clock_.SteadyNanoseconds();
}

bool ScFrameQueues::IsStalled(const ScLink& link) const {
    // An old progress time means nothing while the connection is idle, so something must be
    // waiting before the time is compared.
    return link.handle != nullptr &&
           (link.txFrames != 0 || link.close.pending || lws_partial_buffered(link.handle) != 0) &&
           clock_.SteadyNanoseconds() - link.txProgressAt >= kTxStallNs;
}

void ScFrameQueues::CloseStalled(ScLink& link) {
    // Waiting frames, or the rest of a write without a pending close, count as an overflow and set
    // code 1008. If only the close frame is waiting, the close and its code stay as they are and
    // only a line is written.
    if (link.txFrames != 0 || !link.close.pending) {
        char why[64];
        std::snprintf(why, sizeof why, "has read nothing for %lld s",
                      static_cast<long long>(kTxStallNs / 1'000'000'000));
        CloseForFullQueue(link, why);
    } else if (Admit(LogLineKind::kTransmitQueueFull, link)) {
        log_.Line(kLogWarning, "BACnet/SC: %s has not read its close frame for %lld s - dropping the connection",
                  link.Label().c_str(), static_cast<long long>(kTxStallNs / 1'000'000'000));
    }
    // Without reading it takes nothing more, not even a close frame or the
    // rest of a write libwebsockets holds: the socket is shut, so that the
    // connection goes at once, or at its next write.
    ZyrPlatform::ShutDownSocket(static_cast<ZyrPlatform::SocketHandle>(lws_get_socket_fd(link.handle)));
    lws_set_timeout(link.handle, PENDING_TIMEOUT_CLOSE_SEND, LWS_TO_KILL_SYNC);
}

void ScFrameQueues::Forget(ScLink& link) {
    ReleaseHeldSenders(link);
    link.readAheadNoted = false;
    link.writeDue = false;
    link.rxPaused = 0;
    // The lists that still hold the name find it null and skip the connection; messages and
    // statuses already queued keep using the name itself.
    link.name->link = nullptr;
    link.handle = nullptr;
}

void ScFrameQueues::DropQueued(ScLink& link) {
    txBuffers_.Give(std::move(link.txBuffer));
    // A moved-from vector has no promised content, and both Waiting and Enqueue take an empty
    // buffer to mean that nothing is queued.
    link.txBuffer.clear();
    link.txFrames = 0;
    link.txPayloadOctets = 0;
    link.txWritten = 0;
}

bool ScFrameQueues::CloseIfDue(lws* wsi, ScLink& link) {
    // A policy violation closes at once, whatever is queued; any other code waits until the queue
    // is empty.
    if (!link.close.pending || (link.close.code != LWS_CLOSE_STATUS_POLICY_VIOLATION && link.txFrames != 0)) {
        return false;
    }
    lws_close_reason(wsi, static_cast<lws_close_status>(link.close.code),
                     reinterpret_cast<unsigned char*>(link.close.reason.data()), link.close.reason.size());
    return true;
}

// The frames go out as they are framed already, in writes that TLS seals in
// as few records as their length allows, kMaxTxWrite at most, so that
// libwebsockets keeps at most what the socket did not take of one and
// writes it before the next writeable event.
bool ScFrameQueues::WriteQueued(lws* wsi, ScLink& link) {
    const std::size_t waiting = Waiting(link);
    if (waiting == 0) {
        return false;
    }
    // With 100,000 octets waiting, the first write takes 65,536 + 2 × 1608 = 68,752 and the next
    // 31,248. A write may end inside a frame, since the next goes on at the following octet.
    const std::size_t length = std::min(waiting, kMaxTxWrite);
    const int written = lws_write(wsi, link.txBuffer.data() + LWS_PRE + link.txWritten, length, LWS_WRITE_RAW);
    link.txProgressAt = clock_.SteadyNanoseconds();
    // libwebsockets keeps what the socket did not take and still reports the full length, so a
    // smaller result is a failure, not a full socket.
    if (written < 0 || static_cast<std::size_t>(written) < length) {
        if (Admit(LogLineKind::kFailedWrite, link)) {
            log_.Line(kLogWarning, "BACnet/SC: short/failed write to %s (%d of %zu bytes) - closing",
                      link.Label().c_str(), written, length);
        }
        DropQueued(link);
        ReleaseHeldSenders(link);
        return true;
    }
    link.txWritten += length;
    // Messages count as sent only once the whole buffer has been written, so those dropped with an
    // unfinished buffer are never counted.
    if (Waiting(link) == 0) {
        txMessages_ += link.txFrames;
        txBytes_ += link.txPayloadOctets;
        DropQueued(link);
    }
    if (Waiting(link) <= kTxBoundOctets) {
        CatchUp(link);
    }
    if (Waiting(link) != 0 || lws_partial_buffered(wsi) != 0) {
        lws_callback_on_writable(wsi);  // the next write follows what the socket did not take
    }
    return false;
}

int ScFrameQueues::OnWriteable(lws* wsi, ScLink& link) {
    if (CloseIfDue(wsi, link) || WriteQueued(wsi, link)) {
        return -1;
    }
    // The frames may have just gone out; the close needs another writeable event, in which
    // CloseIfDue finds the queue empty.
    if (link.close.pending) {
        lws_callback_on_writable(wsi);
    }
    return 0;
}

// Sets only the counters kept here and leaves the other fields of `out` alone.
void ScFrameQueues::ReadCounters(ScTransportCounters& out) const {
    out.rxMessages = rxMessages_;
    out.rxBytes = rxBytes_;
    out.txMessages = txMessages_;
    out.txBytes = txBytes_;
    out.txQueueOverflows = txQueueOverflows_;
    out.rxPauses = rxPauses_;
    out.txHolds = txHolds_;
    out.txBroadcastsDropped = txBroadcastsDropped_;
    out.txUnicastsDropped = txUnicastsDropped_;
}

}  // namespace ZyrSc
