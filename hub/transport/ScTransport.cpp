/*
 * Runs the main-thread side of the transport. Each pass makes the I/O threads match the listener,
 * flushes them, writes due frames and services the listener's and the connector's contexts. With
 * I/O threads, an accepted socket goes to the least loaded one; its frames come back through
 * PopReceivedFrame, which notes the route by which later sends find that thread. Calls that name a
 * connection try the threads first, then the listener and, where hub connections count, the
 * connector. What stopped threads still held is kept here and taken before anything newer.
 * Configure comes before listening, as it sets the subprotocol and installs the hand-off.
 */
#include "hub/transport/ScTransport.h"

#include "hub/transport/ScConnectionText.h"

#include <libwebsockets.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace ZyrSc {
namespace {

// Returning 0 lets libwebsockets carry on after each event; this context has no events worth
// acting on.
int IgnoreEverything(lws*, lws_callback_reasons, void*, void*, std::size_t) {
    return 0;
}

// A context that listens on nothing and is never destroyed: it keeps the TLS
// library's global state alive while listener and client contexts come and go.
void CreateTlsLifetimeContextOnce(LogSink& log) {
    static bool created = false;
    static lws_context* lifetime = nullptr;  // kept for the whole process, never destroyed
    if (created) {
        return;
    }
    // Set before the attempt, so a failure is logged once and a later Configure does not try
    // again.
    created = true;
    static const lws_protocols kProtocols[] = {
        {"bacnet-sc-tls-lifetime", IgnoreEverything, 0, 0, 0, nullptr, 0},
        {nullptr, nullptr, 0, 0, 0, nullptr, 0},
    };
    lws_context_creation_info info{};
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = kProtocols;
    info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
    // With -1 the library leaves the process's group and user as they are.
    info.gid = -1;
    info.uid = -1;
    lifetime = lws_create_context(&info);
    if (lifetime == nullptr) {
        log.Line(kLogError, "BACnet/SC: could not create the TLS lifetime context - a listener restart may crash");
    }
}

}  // namespace

// Members are built in the order the class declares them, so whatever is handed on by reference
// already exists: peerLines_ before repeatedLines_, certificates_ and frames_ before connector_
// and listener_. Destruction runs the other way round, so keep that order when adding a member.
ScTransport::ScTransport(const ScTransportServices& services)
    : services_(services),
      certificates_(services.log, services.keyPassword, services.clock, services.ownership),
      peerLines_(services.log),
      repeatedLines_(services.clock, services.log, LogRepeatLimiter::kDefaultBurst,
                     LogRepeatLimiter::kDefaultIntervalNs, &peerLines_),
      frames_(services.log, repeatedLines_, services.clock),
      connector_(services, certificates_, frames_),
      listener_(services, certificates_, frames_, repeatedLines_) {
    // The I/O threads are given the same object in FollowListener, so the limit per identity spans
    // all of them and not each one alone.
    listener_.ShareIdentityConnections(identities_);
}

// The lifetime context is made first, before any listener or client context can exist. A second
// call replaces the files and the subprotocol but does not restart I/O threads that are running.
void ScTransport::Configure(const ScCertificateFiles& files, const std::string& subprotocol) {
    CreateTlsLifetimeContextOnce(services_.log);
    certificates_.SetFiles(files);
    subprotocol_ = subprotocol;
    listener_.Configure(subprotocol);
    connector_.Configure(subprotocol);
    // Done at the first Configure only, which is why SetIoThreads has to come earlier: raised
    // afterwards, the count would start threads, but no accepted socket would be handed to them.
    if (ioThreads_ > 1 && !configured_) {
        listener_.ShareClientNumbers(clientNumbers_);
        listener_.HandOffAccepted([this](ZyrPlatform::SocketHandle socket) { return HandOff(socket); });
    }
    configured_ = true;
}

// FollowListener comes first, as it may replace the very threads that the rest of the pass
// flushes. A listener that starts or stops inside Service is followed on the next pass.
void ScTransport::ServiceListener() {
    FollowListener();
    for (const auto& thread : ioThreadList_) {
        thread->Flush();
    }
    frames_.WriteDue();
    listener_.Service();
    connector_.Service();
    listener_.CloseSilentPeers();
    repeatedLines_.Flush();
    ReturnUnusedMemory();
}

void ScTransport::ReturnUnusedMemory() {
    const std::int64_t now = services_.clock.SteadyNanoseconds();
    // Without I/O threads there are no rings to empty here. With them the check is limited by
    // time, so calling this on every pass costs one clock reading.
    if (ioThreadList_.empty() || now < nextMemoryCheck_) {
        return;
    }
    nextMemoryCheck_ = now + ScListener::kMemoryCheckNs;
    std::size_t released = 0;
    for (const auto& thread : ioThreadList_) {
        released += thread->ReleaseQuietBuffers();
    }
    // The blocks the allocator keeps for this thread go, quickly; the trim is an I/O thread's.
    const bool othersReturned = heapReturns_.load(std::memory_order_relaxed) != heapReturnsSeen_;
    if (othersReturned) {
        services_.heap.ReturnThreadCache();
        heapReturnsSeen_ = heapReturns_.load(std::memory_order_relaxed);
    }
    if (released >= ScListener::kReturnHeapOctets || othersReturned) {
        // The list cannot be empty here, as the first check has returned in that case.
        ioThreadList_.front()->ReturnFreeMemory();
    }
}

// Flushes and writes before waiting, so that nothing queued since the last pass sits through the
// wait.
void ScTransport::WaitForActivity(std::int64_t maxWaitNs) {
    for (const auto& thread : ioThreadList_) {
        thread->Flush();
    }
    frames_.WriteDue();
    // With I/O threads, a frame that can be taken ends the call at once. While a thread is
    // backlogged, HasReceivedFrames does not count the threads' frames, so the loop waits instead
    // of spinning on frames it may not take.
    if (maxWaitNs <= 0 || (!ioThreadList_.empty() && HasReceivedFrames())) {
        return;
    }
    // For example, a wait of 5,000,000 ns is cut to 1,000,000 ns while the connector has contexts,
    // and kept whole otherwise.
    const std::int64_t wait = connector_.HasContexts() ? std::min(maxWaitNs, kSharedWaitNs) : maxWaitNs;
    if (!listener_.Wait(wait)) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
    }
}

void ScTransport::FollowListener() {
    if (ioThreads_ <= 1) {
        return;
    }
    if (!listener_.IsListening()) {
        StopIoThreads();
        return;
    }
    // Comparing the count of starts, and not just IsListening, catches a listener that was stopped
    // and started again between two calls. An empty list does not pass as up to date, so when no
    // thread could start, the next call tries again.
    if (listener_.Starts() == ioThreadsStartedFor_ && !ioThreadList_.empty()) {
        return;
    }
    StopIoThreads();
    ioThreadsStartedFor_ = listener_.Starts();
    // One after another: each thread's context is made before the next thread starts.
    for (std::uint32_t i = 0; i < ioThreads_; ++i) {
        auto thread = std::make_unique<ScIoThread>(services_, certificates_, clientNumbers_, heapReturns_, identities_,
                                                   peerLines_, [this] { listener_.Wake(); });
        // The connection to hold may belong to another thread than the one that asks, so the
        // request goes by route to its owner. A number without a route is ignored.
        thread->ForwardHolds([this](std::uint64_t number, bool hold) {
            if (const Route* route = RouteOf(number)) {
                ioThreadList_[route->thread]->Hold(number, hold);
            }
        });
        if (!thread->Start(subprotocol_, listener_.Uri(), connectWaitSeconds_)) {
            services_.log.Line(kLogWarning,
                               "BACnet/SC: I/O thread %u of %u did not start - its share of the connections is served "
                               "by the others",
                               i + 1, ioThreads_);
            // The list can therefore be shorter than ioThreads_. Routes hold positions in the
            // list, not the loop's i.
            continue;
        }
        ioThreadList_.push_back(std::move(thread));
    }
}

// The threads stop first, while the listener and the shared objects they were given still exist.
// The log summaries come last, so that lines caused by closing connections are still covered, and
// repeatedLines_ goes before the peerLines_ it was built on.
ScTransport::~ScTransport() {
    StopIoThreads();
    listener_.Close();
    connector_.CloseAll();
    repeatedLines_.FlushAll();
    peerLines_.FlushAll(services_.clock.CoarseSteadyNanoseconds());
}

// Stops each thread before reading its counters and emptying it, so nothing is added after the
// last look. Frames and statuses move to the left queues, where the stack still finds them.
void ScTransport::StopIoThreads() {
    for (auto& thread : ioThreadList_) {
        thread->Stop();
        ScTransportCounters counted;
        thread->AddCounters(counted);
        stoppedThreadTotals_.AddTotals(counted);
        ScReceivedFrame frame;
        // PopFrameLeftAfterStop is asked only when PopFrame gives nothing, so the frames of the
        // first source stay ahead of those of the second.
        while (thread->PopFrame(&frame) || thread->PopFrameLeftAfterStop(&frame)) {
            leftFrames_.push_back(std::move(frame));
            frame = ScReceivedFrame{};
        }
        ScWebSocketStatus status;
        while (thread->PopStatus(&status) || thread->PopStatusLeftAfterStop(&status)) {
            leftStatuses_.push_back(std::move(status));
            status = ScWebSocketStatus{};
        }
    }
    ioThreadList_.clear();
    // Routes hold indices into the list just cleared; a kept one would point at a wrong thread or
    // past the end.
    routes_.clear();
}

// On equal loads the earlier thread wins: loads of 3, 1 and 1 choose the second. With no threads
// the answer is false.
bool ScTransport::HandOff(ZyrPlatform::SocketHandle socket) {
    ScIoThread* least = nullptr;
    for (const auto& thread : ioThreadList_) {
        if (least == nullptr || thread->Load() < least->Load()) {
            least = thread.get();
        }
    }
    return least != nullptr && least->Adopt(socket);
}

// Known from the connection's first frame the stack took; before, asked of the threads.
const ScTransport::Route* ScTransport::RouteOf(std::uint64_t number) const {
    if (ioThreadList_.empty()) {
        return nullptr;
    }
    if (const auto found = routes_.find(number); found != routes_.end()) {
        return &found->second;
    }
    for (std::size_t index = 0; index < ioThreadList_.size(); ++index) {
        if (auto peer = ioThreadList_[index]->Peer(number)) {
            // The result points into routes_. Later insertions do not move it, but it ends when
            // PopWebSocketStatus erases the route or StopIoThreads clears them all, so callers use
            // it at once and do not store it.
            return &routes_.try_emplace(number, Route{index, std::move(peer->connection)}).first->second;
        }
    }
    return nullptr;
}

// Only reads the number out of the string: "<listening URI>|client=7" gives 7, whether or not a
// thread still has that connection. Callers look it up next. Without threads the result is empty,
// which sends them to the listener.
std::optional<std::uint64_t> ScTransport::ThreadConnection(std::string_view connection) const {
    if (ioThreadList_.empty()) {
        return std::nullopt;
    }
    return ClientNumberOfConnection(connection, listener_.Uri());
}

bool ScTransport::Backlogged() const {
    for (const auto& thread : ioThreadList_) {
        if (thread->Backlogged()) {
            return true;
        }
    }
    return false;
}

// Takes leftovers first, then the main thread's own queues, then the threads in turn. Each branch
// sets lastSource_ and lastFromQueues_, from which SendFrameToConnection tells whose frame a send
// follows.
bool ScTransport::PopReceivedFrame(ScReceivedFrame* out) {
    if (out == nullptr) {
        return false;
    }
    if (!leftFrames_.empty()) {
        *out = std::move(leftFrames_.front());
        leftFrames_.pop_front();
        lastSource_ = 0;
        lastFromQueues_ = false;
        return true;
    }
    if (frames_.PopReceivedFrame(out)) {
        lastSource_ = 0;
        lastFromQueues_ = true;
        return true;
    }
    // While a thread's incoming ring is full the stack takes no more: what it sends would pile up.
    if (ioThreadList_.empty() || Backlogged()) {
        return false;
    }
    const std::size_t count = ioThreadList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // With 3 threads and nextThread_ at 2 the order is 2, 0, 1. If thread 0 gives a frame, the
        // next call starts at 1, so a busy thread cannot starve the others. nextThread_ may equal
        // the count, as the remainder brings it back to 0.
        const std::size_t index = (nextThread_ + i) % count;
        if (ioThreadList_[index]->PopFrame(out)) {
            nextThread_ = index + 1;
            lastSource_ = out->connectionNumber;
            lastFromQueues_ = false;
            const auto [route, added] = routes_.try_emplace(out->connectionNumber);
            if (added) {
                route->second = {index, out->connection};
            }
            return true;
        }
    }
    return false;
}

// Keeps to the conditions of PopReceivedFrame. If it said true where that call gives nothing,
// WaitForActivity would return at once again and again.
bool ScTransport::HasReceivedFrames() const {
    if (!leftFrames_.empty() || frames_.HasReceivedFrames()) {
        return true;
    }
    if (Backlogged()) {
        return false;
    }
    for (const auto& thread : ioThreadList_) {
        if (thread->HasFrame()) {
            return true;
        }
    }
    return false;
}

bool ScTransport::PopWebSocketStatus(ScWebSocketStatus* out) {
    if (out == nullptr) {
        return false;
    }
    if (!leftStatuses_.empty()) {
        *out = std::move(leftStatuses_.front());
        leftStatuses_.pop_front();
        return true;
    }
    if (frames_.PopWebSocketStatus(out)) {
        return true;
    }
    for (const auto& thread : ioThreadList_) {
        if (thread->PopStatus(out)) {
            // A later call for this number has to ask the threads again. Leftover statuses need no
            // such step, as StopIoThreads has cleared the routes.
            routes_.erase(out->connectionNumber);
            return true;
        }
    }
    return false;
}

// For a thread's connection, true means handed to the thread and not yet sent, and LastSendDropped
// stays false. For the others it tells whether the frame was queued.
bool ScTransport::SendFrameToConnection(std::uint64_t number, const std::uint8_t* octets, std::uint16_t length) {
    lastSendDropped_ = false;
    if (const Route* route = RouteOf(number)) {
        ioThreadList_[route->thread]->Send(number, octets, length, lastSource_);
        return true;
    }
    if (lastFromQueues_) {
        frames_.SetSourceToLastReceived();
    } else {
        frames_.SetRemoteSource(lastSource_);
    }
    return Sent(listener_.SendFrame(number, octets, length));
}

bool ScTransport::Sent(bool queued) {
    // A send can also fail without a drop, so the flag needs both conditions.
    lastSendDropped_ = !queued && frames_.LastDropped();
    return queued;
}

bool ScTransport::NameConnection(std::uint64_t number, std::string& out) const {
    if (const Route* route = RouteOf(number)) {
        out.assign(route->connection);
        return true;
    }
    return listener_.NameConnection(number, out);
}

std::optional<ScPeerInfo> ScTransport::AcceptedPeer(const std::string& connection) const {
    if (const auto number = ThreadConnection(connection)) {
        for (const auto& thread : ioThreadList_) {
            if (auto peer = thread->Peer(*number)) {
                return peer;
            }
        }
    }
    return listener_.Peer(connection);
}

std::vector<ScPeerInfo> ScTransport::GetPeers() const {
    std::vector<ScPeerInfo> peers = listener_.Peers();
    if (ioThreadList_.empty()) {
        return peers;
    }
    // The map puts the threads' peers in order of number: threads with 1, 4 and 2, 3 give 1, 2, 3,
    // 4, after the listener's own.
    std::map<std::uint64_t, ScPeerInfo> byNumber;
    for (const auto& thread : ioThreadList_) {
        thread->AppendPeers(byNumber);
    }
    for (auto& [number, peer] : byNumber) {
        peers.push_back(std::move(peer));
    }
    return peers;
}

std::vector<std::size_t> ScTransport::IoThreadConnections() const {
    std::vector<std::size_t> connections;
    for (const auto& thread : ioThreadList_) {
        connections.push_back(thread->Load());
    }
    return connections;
}

// Unlike SendFrameToConnection, this names no source: 0 for a thread, null for the queues.
bool ScTransport::SendFrame(const std::string& connection, const std::uint8_t* octets, std::uint16_t length) {
    lastSendDropped_ = false;
    if (const auto number = ThreadConnection(connection)) {
        if (const Route* route = RouteOf(*number)) {
            ioThreadList_[route->thread]->Send(*number, octets, length, 0);
            return true;
        }
    }
    frames_.SetSource(nullptr);
    if (const auto peer = listener_.ConnectionNumber(connection)) {
        return Sent(listener_.SendFrame(*peer, octets, length));
    }
    if (const auto hub = connector_.ConnectionNumber(connection)) {
        return Sent(connector_.SendFrame(*hub, octets, length));
    }
    return false;
}

void ScTransport::Disconnect(const std::string& connection) {
    if (const auto number = ThreadConnection(connection)) {
        if (const Route* route = RouteOf(*number)) {
            ioThreadList_[route->thread]->Disconnect(*number);
            return;
        }
    }
    if (const auto peer = listener_.ConnectionNumber(connection)) {
        listener_.Disconnect(*peer);
    } else if (const auto hub = connector_.ConnectionNumber(connection)) {
        connector_.Disconnect(*hub);
    }
}

std::optional<ScPeerIdentity> ScTransport::PeerIdentity(const std::string& connection) const {
    if (const auto number = ThreadConnection(connection)) {
        for (const auto& thread : ioThreadList_) {
            if (auto identity = thread->PeerIdentity(*number)) {
                return identity;
            }
        }
    }
    if (auto identity = listener_.PeerIdentity(connection)) {
        return identity;
    }
    return connector_.PeerIdentity(connection);
}

void ScTransport::ReloadCertificates() {
    listener_.ReloadCertificates();
    // If the reload started the listener anew, the threads are replaced here and not only on the
    // next pass.
    FollowListener();
    connector_.ReloadCertificates();
}

void ScTransport::GetCounters(ScTransportCounters& out) const {
    out = ScTransportCounters{};
    frames_.ReadCounters(out);
    listener_.ReadCounters(out);
    for (const auto& thread : ioThreadList_) {
        thread->AddCounters(out);
    }
    out.AddTotals(stoppedThreadTotals_);
}

}  // namespace ZyrSc
