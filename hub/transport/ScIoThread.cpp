/*
 * Runs a listener and its frame queues on a thread of their own and joins them to the owner by two
 * rings. The owner's calls become commands in one ring, which TakeCommands carries out;
 * PassToOwner fills the other with holds, frames and statuses for PopFrame and PopStatus. Queuing
 * a frame or a close does not wake the thread by itself, so the owner ends a batch with Flush.
 * Peer details and counters go another way: the thread copies them under copyLock_, and the owner
 * reads the copies.
 */
#include "hub/transport/ScIoThread.h"

#include "hub/transport/ScConnectionText.h"

#include <future>
#include <utility>

namespace ZyrSc {

ScIoThread::ScIoThread(const ScTransportServices& services, ScCertificates& certificates,
                       std::atomic<std::uint64_t>& clientNumbers, std::atomic<std::uint64_t>& heapReturns,
                       ScIdentityConnections& identities, LogLineBudget& peerLines, std::function<void()> wakeOwner)
    : wakeOwner_(std::move(wakeOwner)),
      heap_(services.heap),
      clock_(services.clock),
      lines_(services.clock, services.log, LogRepeatLimiter::kDefaultBurst, LogRepeatLimiter::kDefaultIntervalNs,
             &peerLines),
      frames_(services.log, lines_, services.clock),
      listener_(services, certificates, frames_, lines_) {
    listener_.AdoptOnly();
    listener_.ShareClientNumbers(clientNumbers);
    listener_.ShareHeapReturns(heapReturns);
    listener_.ShareIdentityConnections(identities);
    listener_.OnPeerChange([this](const ScPeerConnection& peer, ScPeerChange change) { OnPeerChange(peer, change); });
    // Holds are only noted here, since the ring may have no room at this moment; PassToOwner sends
    // them on ahead of frames and statuses.
    frames_.HoldElsewhere([this](std::uint64_t number, bool hold) { holds_.push_back({number, hold}); });
    listener_.ReturningMemory([this] { return ReleaseQuietOutbound(); });
}

void ScIoThread::Stop() {
    // The check makes a second call do nothing, as when the destructor follows an explicit Stop.
    // The flag is set before the wake, so that a woken loop finds it. After the join the owner
    // alone may touch the thread's queues.
    if (thread_.joinable()) {
        stop_.store(true);
        listener_.Wake();
        thread_.join();
    }
}

ScIoThread::~ScIoThread() {
    Stop();
    // Sockets handed over that the thread did not take.
    while (Inbound* entry = inbound_.Front()) {
        // A slot owns its socket until TakeCommands gives it to the listener; the other commands
        // carry none.
        if (entry->command == Command::Adopt) {
            ZyrPlatform::CloseSocket(entry->socket);
        }
        inbound_.Pop();
    }
    for (const Inbound& entry : waiting_) {
        if (entry.command == Command::Adopt) {
            ZyrPlatform::CloseSocket(entry.socket);
        }
    }
}

bool ScIoThread::Start(const std::string& subprotocol, const std::string& uri, std::uint32_t connectWaitSeconds) {
    listener_.Configure(subprotocol);
    listener_.SetConnectWaitTimeout(connectWaitSeconds);
    std::promise<bool> started;
    std::future<bool> result = started.get_future();
    // The listener is started on the thread that will service it. The promise is a local taken by
    // reference, which works because this call waits for the result before it goes on.
    thread_ = std::thread([this, uri, &started] {
        const bool listening = listener_.Start(uri);
        started.set_value(listening);
        if (listening) {
            Run();
        }
    });
    if (!result.get()) {
        // A thread whose listener failed skips Run and ends by itself; joining it here leaves
        // nothing for Stop to do.
        thread_.join();
        return false;
    }
    uri_ = listener_.Uri();  // set before the thread said it started, and not changed afterwards
    return true;
}

void ScIoThread::Run() {
    while (!stop_.load(std::memory_order_relaxed)) {
        bool busy = TakeCommands();
        CopyCounters();  // before what the stack sent goes out: what the peer sees, the owner knows
        frames_.WriteDue();
        listener_.Service();
        // The call stands left of the || so that it runs even when commands already made the pass
        // busy.
        busy = PassToOwner() || busy;
        listener_.CloseSilentPeers();
        lines_.Flush();
        // The thread sleeps only after a pass that moved nothing either way, with no read-ahead
        // left and no stop asked for; otherwise it goes round again at once.
        if (!busy && !frames_.HasReadAhead() && !stop_.load(std::memory_order_relaxed)) {
            frames_.WriteDue();
            listener_.Wait(kMaxWaitNs);
            // Hands over what came in during the wait before the loop turns to new commands.
            PassToOwner();
        }
    }
    // Closing the context closes the connections: their statuses still reach
    // the owner, and their disconnects the counters.
    listener_.Close();
    // What finds no room in the ring now stays in the queues, where the owner fetches it after the
    // join with PopFrameLeftAfterStop and PopStatusLeftAfterStop.
    PassToOwner();
    CopyCounters();
    lines_.FlushAll();
}

bool ScIoThread::TakeCommands() {
    // An owner that found the ring full waits with its frames for room.
    const bool wasFull = inbound_.SizeApprox() >= inbound_.capacity();
    bool took = false;
    while (Inbound* entry = inbound_.Front()) {
        took = true;
        switch (entry->command) {
            case Command::Frame:
                listener_.SendFrame(entry->number, entry->payload.data(),
                                    static_cast<std::uint16_t>(entry->payload.size()), entry->source);
                break;
            case Command::Disconnect:
                listener_.Disconnect(entry->number);
                break;
            case Command::Hold:
            case Command::Release:
                listener_.HoldFromElsewhere(entry->number, entry->command == Command::Hold);
                break;
            case Command::ReturnMemory:
                heap_.ReturnFreeMemory();
                break;
            case Command::Adopt:
                // From here on it counts as an open connection, once its WebSocket is open.
                listener_.Adopt(entry->socket);
                // Ends the count Adopt made for the handover; OnPeerChange counts the connection
                // anew when it opens. One socket thus takes the load from 0 to 1 when handed over,
                // to 0 here, to 1 when opened and back to 0 when closed.
                load_.fetch_sub(1, std::memory_order_relaxed);
                break;
        }
        // Popped only after the command is done, because `entry` points into the slot, which the
        // owner may refill from then on.
        inbound_.Pop();
    }
    // Measured before the draining, as the ring is empty by now. The wake lets the owner move its
    // waiting entries in with Flush.
    if (wasFull) {
        wakeOwner_();
    }
    return took;
}

bool ScIoThread::PassToOwner() {
    bool passed = false;
    while (!holds_.empty() || frames_.HasReceivedFrames() || frames_.HasStatuses()) {
        Outbound* slot = outbound_.BeginPush();
        if (slot == nullptr) {
            // The owner wakes the thread once it has made room.
            ringFull_.store(true);
            // Pairs with the fence in WakeIfRingWasFull. The thread sets the flag and then looks
            // for room again, while the owner makes room and then looks at the flag, so at least
            // one of them notices the other and no wake is lost.
            std::atomic_thread_fence(std::memory_order_seq_cst);
            if (outbound_.BeginPush() == nullptr) {
                break;
            }
            // Room appeared in between. The flag stays set, which costs at most one needless wake.
            continue;
        }
        if (!holds_.empty()) {
            slot->kind = Kind::Hold;
            slot->number = holds_.front().number;
            slot->hold = holds_.front().hold;
            holds_.pop_front();
        } else if (frames_.PopReceivedFrame(&received_)) {
            slot->kind = Kind::Frame;
            slot->number = received_.connectionNumber;
            // The buffer the owner gave back goes to the queues' pool with the next frame.
            slot->payload.swap(received_.payload);
        } else {
            // Reached only when no hold and no frame is left, so a status never overtakes a frame
            // that was received before it.
            frames_.PopWebSocketStatus(&status_);
            slot->kind = Kind::Status;
            slot->number = status_.connectionNumber;
            slot->status = status_.status;
            slot->closeCode = status_.closeCode;
        }
        outbound_.CommitPush();
        ++outboundPushes_;
        passed = true;
    }
    // One wake covers the whole batch.
    if (passed) {
        wakeOwner_();
    }
    return passed;
}

void ScIoThread::OnPeerChange(const ScPeerConnection& peer, ScPeerChange change) {
    const std::lock_guard<std::mutex> lock(copyLock_);
    switch (change) {
        case ScPeerChange::kOpened: {
            load_.fetch_add(1, std::memory_order_relaxed);
            PeerCopy& copy = peers_[peer.ClientNumber()];
            // The drop counts are shared through their pointer, not copied, so InfoOf reads them
            // as they stand when asked. Of the rest, only the ids and the accepted mark are
            // refreshed later.
            copy = {peer.address,        peer.certificateSubject, peer.ids,    peer.audited,
                    peer.connectedSince, peer.identity,           peer.dropped, peer.establishedAt};
            break;
        }
        case ScPeerChange::kUpdated:
            if (const auto found = peers_.find(peer.ClientNumber()); found != peers_.end()) {
                found->second.ids = peer.ids;
                found->second.accepted = peer.audited;
            }
            break;
        case ScPeerChange::kClosed:
            peers_.erase(peer.ClientNumber());
            load_.fetch_sub(1, std::memory_order_relaxed);
            break;
    }
}

// The counters are gathered into a local first, so that the lock is held just for the assignment
// and a reader never sees a half-filled set.
void ScIoThread::CopyCounters() {
    ScTransportCounters counters;
    frames_.ReadCounters(counters);
    listener_.ReadCounters(counters);
    const std::lock_guard<std::mutex> lock(copyLock_);
    counters_ = counters;
}

// Commands other than frames, which are rare: through the owner's queue when the ring has no room.
void ScIoThread::Queue(Inbound&& entry) {
    wakeDue_ = true;
    // While older entries wait, a new one must line up behind them even if the ring has room
    // again; otherwise a disconnect could overtake frames sent before it. Only command and number
    // go into the slot, so this path does not suit entries with a payload or socket.
    if (waiting_.empty()) {
        if (Inbound* slot = inbound_.BeginPush()) {
            slot->command = entry.command;
            slot->number = entry.number;
            inbound_.CommitPush();
            ++inboundPushes_;
            return;
        }
    }
    waiting_.push_back(std::move(entry));
}

bool ScIoThread::Adopt(ZyrPlatform::SocketHandle socket) {
    Inbound* slot = waiting_.empty() ? inbound_.BeginPush() : nullptr;
    if (slot == nullptr) {
        return false;
    }
    // Raised before the slot is published: the thread lowers it on taking the socket, and lowering
    // first would wrap an unsigned 0.
    load_.fetch_add(1, std::memory_order_relaxed);
    slot->command = Command::Adopt;
    slot->socket = socket;
    inbound_.CommitPush();
    wakeDue_ = true;
    Flush();
    return true;
}

void ScIoThread::Send(std::uint64_t number, const std::uint8_t* octets, std::uint16_t length, std::uint64_t source) {
    wakeDue_ = true;
    if (waiting_.empty()) {
        if (Inbound* slot = inbound_.BeginPush()) {
            slot->command = Command::Frame;
            slot->number = number;
            slot->source = source;
            // The octets are copied, so the caller may reuse its buffer at once, and the slot's
            // earlier buffer is used again where it is large enough.
            slot->payload.assign(octets, octets + length);
            inbound_.CommitPush();
            ++inboundPushes_;
            return;
        }
    }
    // The command is left at its default, Frame.
    Inbound entry;
    entry.number = number;
    entry.source = source;
    entry.payload.assign(octets, octets + length);
    waiting_.push_back(std::move(entry));
}

void ScIoThread::Disconnect(std::uint64_t number) {
    Inbound entry;
    entry.command = Command::Disconnect;
    entry.number = number;
    Queue(std::move(entry));
}

void ScIoThread::Flush() {
    while (!waiting_.empty()) {
        Inbound* slot = inbound_.BeginPush();
        if (slot == nullptr) {
            break;
        }
        Inbound& entry = waiting_.front();
        slot->command = entry.command;
        slot->number = entry.number;
        slot->source = entry.source;
        slot->socket = entry.socket;
        // The slot's old buffer moves into the waiting entry and is freed with it by pop_front.
        slot->payload.swap(entry.payload);
        inbound_.CommitPush();
        ++inboundPushes_;
        waiting_.pop_front();
    }
    // However many entries were queued since the last call, the thread is woken once.
    if (wakeDue_) {
        wakeDue_ = false;
        listener_.Wake();
    }
}

namespace {

// Lets go of the payload buffers in the ring's free slots; their octets.
template <typename Ring>
std::size_t ReleaseFreeSlots(Ring& ring) {
    std::size_t octets = 0;
    ring.ForEachFreeSlot([&octets](auto& slot) {
        octets += slot.payload.capacity();
        // Swapping with an empty vector frees the memory, where clear() would keep the capacity. A
        // ring's free slots belong to its producer, so the owner may do this for inbound_ only and
        // the thread for outbound_ only.
        std::vector<std::uint8_t>().swap(slot.payload);
    });
    return octets;
}

}  // namespace

std::size_t ScIoThread::ReleaseQuietOutbound() {
    // The count starts anew at each check, whatever the outcome. With 1024 slots the bound is 128:
    // after 127 pushes the buffers go, after 128 they stay.
    if (std::exchange(outboundPushes_, 0) >= kQuietPushes) {
        return 0;
    }
    const std::size_t octets = ReleaseFreeSlots(outbound_) + received_.payload.capacity();
    std::vector<std::uint8_t>().swap(received_.payload);
    return octets;
}

std::size_t ScIoThread::ReleaseQuietBuffers() {
    if (std::exchange(inboundPushes_, 0) >= kQuietPushes) {
        return 0;
    }
    if (waiting_.empty()) {
        // The deque's blocks are freed too but are not part of the octets returned.
        std::deque<Inbound>().swap(waiting_);
    }
    return ReleaseFreeSlots(inbound_);
}

void ScIoThread::ReturnFreeMemory() {
    // Sent as a command so that the return is made on the I/O thread; it goes out with the next
    // Flush.
    Inbound entry;
    entry.command = Command::ReturnMemory;
    Queue(std::move(entry));
}

void ScIoThread::WakeIfRingWasFull() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // The plain load spares the costlier exchange on the usual path, and the exchange clears the
    // flag so that one full ring leads to one wake. Call it after the Pop that made the room.
    if (ringFull_.load(std::memory_order_relaxed) && ringFull_.exchange(false)) {
        listener_.Wake();
    }
}

ScIoThread::Outbound* ScIoThread::FrontAfterHolds() {
    Outbound* front = outbound_.Front();
    // Holds are used up here whichever kind the caller is after, so they never hide a frame or
    // status behind them. With no forwarder set they are dropped.
    while (front != nullptr && front->kind == Kind::Hold) {
        if (forwardHolds_) {
            forwardHolds_(front->number, front->hold);
        }
        outbound_.Pop();
        WakeIfRingWasFull();
        front = outbound_.Front();
    }
    return front;
}

void ScIoThread::Hold(std::uint64_t number, bool hold) {
    Inbound entry;
    entry.command = hold ? Command::Hold : Command::Release;
    entry.number = number;
    Queue(std::move(entry));
}

bool ScIoThread::HasFrame() {
    const Outbound* front = FrontAfterHolds();
    return front != nullptr && front->kind == Kind::Frame;
}

bool ScIoThread::PopFrame(ScReceivedFrame* out) {
    Outbound* front = FrontAfterHolds();
    // A status at the front gives false even if frames follow it: the caller has to take it with
    // PopStatus first, which keeps the order of the ring.
    if (front == nullptr || front->kind != Kind::Frame) {
        return false;
    }
    AssignConnectionString(out->connection, uri_, front->number);
    out->localUri.assign(uri_);
    // The caller's payload buffer goes back to the thread in the slot.
    out->payload.swap(front->payload);
    out->connectionNumber = front->number;
    outbound_.Pop();
    WakeIfRingWasFull();
    return true;
}

bool ScIoThread::PopStatus(ScWebSocketStatus* out) {
    Outbound* front = FrontAfterHolds();
    // Likewise false while a frame is in front.
    if (front == nullptr || front->kind != Kind::Status) {
        return false;
    }
    AssignConnectionString(out->connection, uri_, front->number);
    out->connectionNumber = front->number;
    out->status = front->status;
    out->closeCode = front->closeCode;
    outbound_.Pop();
    WakeIfRingWasFull();
    return true;
}

std::optional<ScPeerIdentity> ScIoThread::PeerIdentity(std::uint64_t number) const {
    const std::lock_guard<std::mutex> lock(copyLock_);
    const auto found = peers_.find(number);
    return found != peers_.end() ? found->second.identity : std::nullopt;
}

std::optional<ScPeerInfo> ScIoThread::Peer(std::uint64_t number) const {
    const std::lock_guard<std::mutex> lock(copyLock_);
    const auto found = peers_.find(number);
    return found != peers_.end() ? std::optional(InfoOf(number, found->second)) : std::nullopt;
}

// Takes no lock itself; the callers hold copyLock_, which `copy` needs while it is read. The
// connected time is worked out at each call from the steady clock.
ScPeerInfo ScIoThread::InfoOf(std::uint64_t number, const PeerCopy& copy) const {
    ScPeerInfo info{{},
                    copy.address,
                    copy.certificateSubject,
                    copy.ids.VmacText(),
                    copy.ids.UuidText(),
                    copy.accepted,
                    copy.connectedSince};
    info.connectedSeconds = ScConnectedSeconds(copy.establishedAt, clock_.SteadyNanoseconds());
    copy.dropped->CopyTo(info);
    AssignConnectionString(info.connection, uri_, number);
    return info;
}

void ScIoThread::AppendPeers(std::map<std::uint64_t, ScPeerInfo>& out) const {
    const std::lock_guard<std::mutex> lock(copyLock_);
    for (const auto& [number, copy] : peers_) {
        // A number already in `out` keeps the entry it has.
        out.emplace(number, InfoOf(number, copy));
    }
}

void ScIoThread::AddCounters(ScTransportCounters& out) const {
    const std::lock_guard<std::mutex> lock(copyLock_);
    out.AddTotals(counters_);
    // Added one by one after the totals, so that calls over several threads sum up: 3 open
    // connections on one and 5 on another give 8.
    out.connectedDevices += counters_.connectedDevices;
    out.openConnections += counters_.openConnections;
}

}  // namespace ZyrSc
