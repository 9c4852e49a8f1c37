/*
 * Tracks sent confirmed requests from InsertRequest until an answer, a time-out, a closed
 * connection or the need for room removes them. Apart from Clear, records leave only through
 * Erase, which keeps the counts per peer and per sharer in step with requests_. Methods here that
 * set a timer pass it to NoteTimers, which lowers two earliest deadlines; Loop walks the table
 * only once one of them is reached, and rebuilds both on the way. A request that runs out of
 * retries passes through GiveUp, which also puts its invoke id in resting_, where
 * NoteUnmatchedAnswer later recognizes a late answer. Host and notifier are told through Tell,
 * after the record is gone.
 */
#include "stack/app/BACnetStackSentConfirmedRequests.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetStackClock.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

namespace {

// Set once Loop has logged a missing callback, so that a Loop called every tick does not log it
// every tick. Only Clear takes it back.
constexpr std::uint8_t kMissingCallbackReported = 0x01;
constexpr std::uint64_t kMillisecondsPerSecond = 1000;

// Whole seconds of a time-out in milliseconds, rounded up.
std::uint64_t SecondsRoundedUp(std::uint32_t milliseconds) {
    // 1500 ms gives (1500 + 999) / 1000 = 2 and 1000 ms gives 1, while 0 stays 0. The sum is made
    // in 64 bits, so a time-out near the 32-bit maximum cannot wrap.
    return (std::uint64_t{milliseconds} + kMillisecondsPerSecond - 1) / kMillisecondsPerSecond;
}

}  // namespace

// Drops the requests silently: neither the host nor a notifier is told of them. nextSequence_ runs
// on, which does no harm, since sequences are only compared with each other.
void BACnetStackSentConfirmedRequests::Clear() {
    requests_.clear();
    peerRequests_.clear();
    sharerRequests_.clear();
    earliestDeadline_ = kNoDeadline;
    earliestMillisecondDeadline_ = kNoDeadline;
    resting_.clear();
    flags_ = 0;
    lateAnswerLogged_ = false;
    lateAnswersUntold_ = 0;
}

// The checks run from the argument tests to the limits, and nothing is changed until the
// full-table step. The counts, the map and the resting ids are touched only after the message copy
// has succeeded, so a failed allocation leaves no half-kept request behind.
bool BACnetStackSentConfirmedRequests::InsertRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                     const std::uint8_t* message, std::uint16_t messageLength,
                                                     std::uint64_t deadline, std::uint32_t apduTimeout,
                                                     std::uint8_t retries, std::uint64_t now,
                                                     const BACnetStackCallbackTable* callbacks,
                                                     std::uint32_t networkPortInstance, std::uint32_t* resultCode,
                                                     const EndedNotifier& ended) {
    // Stores the code when the caller asked for one and turns it into the return value, so each
    // exit reports both in one statement.
    const auto result = [resultCode](ResultCode code) {
        if (resultCode != nullptr) {
            *resultCode = code;
        }
        return code == kInserted;
    };
    if (peer.GetConnectionString() == nullptr) {
        BACNET_LOG_ERROR("Connection string does not exist");
        return result(kMissingArgument);
    }
    if (message == nullptr || messageLength == 0) {
        BACNET_LOG_ERROR("Message does not exist");
        return result(kMissingArgument);
    }
    // A peer without an entry has no requests outstanding, because Erase removes a count that
    // falls to 0.
    const auto toPeer = peerRequests_.find(peer);
    if (const std::size_t outstanding = toPeer == peerRequests_.end() ? 0 : toPeer->second;
        outstanding >= kMaxRequestsPerPeer) {
        BACNET_LOG_ERROR(
            "refusing to insert a sent confirmed request: peer already has %zu outstanding requests "
            "(STACK_OPTION_MAX_SENT_CONFIRMED_REQUESTS_PER_PEER=%zu)",
            outstanding, kMaxRequestsPerPeer);
        return result(kPeerLimitReached);
    }
    // The key stored carries the network port, for sending and telling later, while Find and
    // IsRequestPending build theirs without it. Lookups therefore depend on the port taking no
    // part in the key's ordering.
    SentConfirmedRequestKey key(invokeId, peer, networkPortInstance);
    // Tested before any room is made, so that a duplicate never costs another sharer a request.
    if (requests_.contains(key)) {
        BACNET_LOG_ERROR("refusing to insert a sent confirmed request: duplicate (invoke-id, destination) key");
        return result(kDuplicate);
    }
    Sharer sharer = Sharer::Of(peer, networkPortInstance, callbacks);
    // Taken once, before this request is counted, and used twice: as the limit for this sharer and
    // as the mark above which another sharer must give up a request.
    const std::size_t share = ShareOf(sharer);
    if (const auto held = sharerRequests_.find(sharer); held != sharerRequests_.end() && held->second >= share) {
        BACNET_LOG_ERROR(
            "Not sending a confirmed request to %.*s: %s %zu requests waiting for an answer, %s share "
            "of the %zu this device keeps",
            static_cast<int>(peer.GetConnectionStringLength()),
            reinterpret_cast<const char*>(peer.GetConnectionString()),
            sharer.IsCertificate() ? "the connections of its certificate already have" : "its connection already has",
            held->second, sharer.IsCertificate() ? "their" : "its", kMaxRequests);
        return result(kShareReached);
    }
    // This sharer holds less than its share here, and EndRequestAboveShare ends requests only of a
    // sharer holding more than it, so a sharer never loses a request of its own to this insert.
    if (requests_.size() >= kMaxRequests && !EndRequestAboveShare(share, callbacks, ended)) {
        BACNET_LOG_ERROR(
            "refusing to insert a sent confirmed request: %zu requests are outstanding already "
            "(STACK_OPTION_MAX_SENT_CONFIRMED_REQUESTS=%zu)",
            requests_.size(), kMaxRequests);
        return result(kTableFull);
    }
    Entry entry;
    SentConfirmedRequestValue& request = entry.request;
    // The nothrow form turns a failed allocation into kOutOfMemory in place of an exception.
    request.message.reset(new (std::nothrow) std::uint8_t[messageLength]);
    if (request.message == nullptr) {
        BACNET_LOG_ERROR("Not enough memory to create new(std::nothrow) SentConfirmedRequestValue");
        return result(kOutOfMemory);
    }
    // Retransmissions send this copy, so the caller's buffer need not outlive the call.
    std::copy_n(message, messageLength, request.message.get());
    request.messageLength = messageLength;
    request.timer.SetDeadline(deadline);
    // The time-out is kept beside the running timer, since each retransmission and
    // EndSegmentedMode start the timer afresh with it and GiveUp derives the rest from it.
    request.apduTimeout = apduTimeout;
    // Two counters from one number: retriesLeft counts down with each retransmission of the
    // message, while retryCount stays as the limit for the segment retries and for the log line.
    request.retriesLeft = retries;
    request.retryCount = retries;
    // A `now` of 0 leaves the deadline set above in force.
    if (now != 0) {
        request.timer.Start(now, apduTimeout, callbacks);
    }
    NoteTimers(request);
    entry.sequence = nextSequence_++;
    // These two counts and the emplace below belong together: Erase takes back exactly one of each
    // per record.
    ++peerRequests_[peer];
    ++sharerRequests_[sharer];
    // Moved only after the count above has used it as a key. EndRequestAboveShare finds a sharer's
    // requests, and Erase its count, by this copy.
    entry.sharer = std::move(sharer);
    requests_.emplace(std::move(key), std::move(entry));
    // An id in use again no longer rests; otherwise the rest of the old request would outlive the
    // start of the new one. The key is built anew because the first was moved into the map.
    resting_.erase(SentConfirmedRequestKey(invokeId, peer));
    return result(kInserted);
}

BACnetStackSentConfirmedRequests::Map::iterator BACnetStackSentConfirmedRequests::Find(
    std::uint8_t invokeId, const BACnetStackNetworkKey& peer) {
    return requests_.find(SentConfirmedRequestKey(invokeId, peer));
}

// The pointer leads into a map node, so inserting or erasing other requests leaves it valid; it
// dies with its own record. A timer changed through it does not reach the earliest deadlines,
// which RestartTimer and SetSegmentDeadline see to.
SentConfirmedRequestValue* BACnetStackSentConfirmedRequests::GetRequest(std::uint8_t invokeId,
                                                                        const BACnetStackNetworkKey& peer) {
    const auto found = Find(invokeId, peer);
    return found == requests_.end() ? nullptr : &found->second.request;
}

bool BACnetStackSentConfirmedRequests::IsRequestPending(std::uint8_t invokeId,
                                                        const BACnetStackNetworkKey& peer) const {
    return requests_.contains(SentConfirmedRequestKey(invokeId, peer));
}

// The quiet way out: no one is told and the invoke id does not rest, unlike a request that GiveUp
// removes.
bool BACnetStackSentConfirmedRequests::RemoveRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer) {
    const auto found = Find(invokeId, peer);
    if (found == requests_.end()) {
        return false;
    }
    Erase(found);
    return true;
}

// The one place where a single record leaves the table. It returns what Tell needs, so callers can
// report the end after the record has been freed.
BACnetStackSentConfirmedRequests::Ended BACnetStackSentConfirmedRequests::Erase(Map::iterator it) {
    // An entry at 0 has to go, because ShareOf takes the size of sharerRequests_ as the number of
    // sharers holding requests; a leftover would make every share smaller.
    const auto uncount = [](auto& counts, const auto& key) {
        const auto found = counts.find(key);
        if (found != counts.end() && --found->second == 0) {
            counts.erase(found);
        }
    };
    // Copied first, since the key and both flags are freed with the record. Either flag makes the
    // end count as that of a segmented transfer.
    Ended ended{it->first, it->second.request.segmentedMode || it->second.request.awaitingSegmentedResponse};
    // Both counts are looked up by fields of the record, so they must go down before it is erased.
    uncount(peerRequests_, it->first.GetPeer());
    uncount(sharerRequests_, it->second.sharer);
    requests_.erase(it);
    // With other requests left, the earliest deadlines may still be those of the erased one. That
    // costs Loop one needless walk, which sets them right.
    if (requests_.empty()) {
        earliestDeadline_ = kNoDeadline;
        earliestMillisecondDeadline_ = kNoDeadline;
    }
    return ended;
}

// Whether the sharer already holds requests is passed along, so that one already counted is not
// counted again as a newcomer. The result shifts as sharers come and go, so it holds only for the
// moment.
std::size_t BACnetStackSentConfirmedRequests::ShareOf(const Sharer& sharer) const {
    return Sharer::FairShare(kMaxRequests, sharerRequests_.size(), sharerRequests_.contains(sharer));
}

std::size_t BACnetStackSentConfirmedRequests::ShareOf(const BACnetStackNetworkKey& peer,
                                                      std::uint32_t networkPortInstance,
                                                      const BACnetStackCallbackTable* callbacks) const {
    return ShareOf(Sharer::Of(peer, networkPortInstance, callbacks));
}

// Walks all requests to find the oldest of one sharer, a cost paid only when the table is full.
// With a share of 1365, a largest holder with 1366 requests loses its oldest; one with 1365 loses
// none, and InsertRequest reports kTableFull.
bool BACnetStackSentConfirmedRequests::EndRequestAboveShare(std::size_t share,
                                                            const BACnetStackCallbackTable* callbacks,
                                                            const EndedNotifier& ended) {
    const auto most = std::max_element(sharerRequests_.begin(), sharerRequests_.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most == sharerRequests_.end() || most->second <= share) {
        return false;
    }
    // Copies, because Erase may remove this very entry of sharerRequests_ while the log line below
    // still needs both.
    const Sharer holder = most->first;
    const std::size_t held = most->second;
    auto oldest = requests_.end();
    for (auto it = requests_.begin(); it != requests_.end(); ++it) {
        if (it->second.sharer == holder &&
            (oldest == requests_.end() || it->second.sequence < oldest->second.sequence)) {
            oldest = it;
        }
    }
    if (oldest == requests_.end()) {
        return false;
    }
    const Ended request = Erase(oldest);
    BACNET_LOG_FYI(
        "Dropped the confirmed request with invoke id %u to %.*s to make room for another device's: %s "
        "%zu of the %zu requests waiting for an answer",
        static_cast<unsigned>(request.key.GetInvokeId()), static_cast<int>(request.key.GetConnectionStringLength()),
        reinterpret_cast<const char*>(request.key.GetConnectionString()),
        holder.IsCertificate() ? "the connections of its certificate held" : "its connection held", held, kMaxRequests);
    Tell(request, callbacks, ended);
    return true;
}

// Once called, the request is never retransmitted: LoopOne gives it up when this timer runs out,
// and its end is told as that of a segmented transfer. False when there is no such request.
bool BACnetStackSentConfirmedRequests::RestartTimer(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                    std::uint64_t now, std::uint32_t timeoutMilliseconds,
                                                    const BACnetStackCallbackTable* callbacks) {
    SentConfirmedRequestValue* request = GetRequest(invokeId, peer);
    if (request == nullptr) {
        return false;
    }
    request->awaitingSegmentedResponse = true;
    request->timer.Start(now, timeoutMilliseconds, callbacks);
    NoteTimers(*request);
    return true;
}

// A deadline of 0 means none: NoteTimers and LoopOne both skip it. Moving the deadline later
// leaves the earlier value in earliestDeadline_, which only makes Loop walk once too often.
bool BACnetStackSentConfirmedRequests::SetSegmentDeadline(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                          std::uint64_t deadline) {
    SentConfirmedRequestValue* request = GetRequest(invokeId, peer);
    if (request == nullptr) {
        return false;
    }
    request->segmentDeadline = deadline;
    NoteTimers(*request);
    return true;
}

bool BACnetStackSentConfirmedRequests::SetSegmentsAndTakeControl(
    std::uint8_t invokeId, const BACnetStackNetworkKey& peer, std::uint8_t initialSequenceNumber,
    std::uint8_t actualWindowSize, std::uint8_t segmentRetryCount, std::uint64_t segmentDeadline,
    BACnetPacket* requestPacket, SegmentMap segments, std::uint32_t segmentTimeout, bool lastSegmentSent,
    std::uint8_t proposedWindowSize) {
    // Owned from the first line, so the early return below frees the packet.
    std::unique_ptr<BACnetPacket> packet(requestPacket);
    SentConfirmedRequestValue* request = GetRequest(invokeId, peer);
    if (request == nullptr) {
        return false;
    }
    // Besides keeping the packet, this marks the request as one sent in segments: LoopOne restarts
    // it from the first segment when requestPacket is set and resends the plain message when it is
    // null.
    request->requestPacket = std::move(packet);
    request->segments = std::move(segments);
    request->initialSequenceNumber = initialSequenceNumber;
    // In the first window index and sequence number are the same; they part in
    // UpdateSegmentWindow, once the index passes 255.
    request->initialSegmentIndex = initialSequenceNumber;
    request->actualWindowSize = actualWindowSize;
    request->segmentRetryCount = segmentRetryCount;
    request->segmentDeadline = segmentDeadline;
    request->segmentTimeout = segmentTimeout;
    request->lastSegmentSent = lastSegmentSent;
    request->proposedWindowSize = proposedWindowSize;
    request->segmentedMode = true;
    NoteTimers(*request);
    return true;
}

bool BACnetStackSentConfirmedRequests::UpdateSegmentWindow(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                           std::uint32_t initialSegmentIndex,
                                                           std::uint8_t actualWindowSize,
                                                           std::uint8_t segmentRetryCount,
                                                           std::uint64_t segmentDeadline, bool lastSegmentSent,
                                                           SegmentMap segments) {
    SentConfirmedRequestValue* request = GetRequest(invokeId, peer);
    if (request == nullptr) {
        return false;
    }
    request->segments = std::move(segments);
    request->initialSegmentIndex = initialSegmentIndex;
    // The index counts on over the whole message while the sequence number wraps at 256: index 300
    // goes out as 300 - 256 = 44.
    request->initialSequenceNumber = static_cast<std::uint8_t>(initialSegmentIndex);
    request->actualWindowSize = actualWindowSize;
    request->segmentRetryCount = segmentRetryCount;
    request->segmentDeadline = segmentDeadline;
    request->lastSegmentSent = lastSegmentSent;
    NoteTimers(*request);
    return true;
}

// Hands the request back from the segment deadline to the APDU timer. requestPacket stays, so if
// that timer runs out with retries left, LoopOne starts over from the first segment. With
// segmentedMode off, giving up in this state is told as a plain time-out, unless part of a
// segmented answer has come.
bool BACnetStackSentConfirmedRequests::EndSegmentedMode(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                        std::uint64_t now, const BACnetStackCallbackTable* callbacks) {
    SentConfirmedRequestValue* request = GetRequest(invokeId, peer);
    if (request == nullptr) {
        return false;
    }
    request->segmentedMode = false;
    request->segments.clear();
    request->segmentDeadline = 0;
    request->timer.Start(now, request->apduTimeout, callbacks);
    NoteTimers(*request);
    return true;
}

bool BACnetStackSentConfirmedRequests::InWindow(std::uint8_t sequenceNumber, std::uint8_t first, std::uint8_t window) {
    // The cast does the mod 256, as the subtraction itself is made in int. With first 254 and
    // window 8, sequence number 2 gives -252, cast to 4, and is inside; 253 gives -1, cast to 255,
    // and is outside, though -1 would pass uncast.
    return static_cast<std::uint8_t>(sequenceNumber - first) < window;
}

// --- the timers ----------------------------------------------------------------

void BACnetStackSentConfirmedRequests::NoteTimers(const SentConfirmedRequestValue& request) {
    // The choice of timer has to match the branches of LoopOne: a request awaiting the rest of a
    // segmented answer runs on its APDU timer even while segmentedMode is set. A timer noted
    // wrongly here would be looked at too late.
    if (request.segmentedMode && !request.awaitingSegmentedResponse) {
        // Due once the clock has passed the segment deadline.
        if (request.segmentDeadline > 0) {
            // LoopOne acts when now > segmentDeadline, but AnyTimerDue tests now >=
            // earliestDeadline_. For a deadline of 100 the first second to act in is 101, hence
            // the one added.
            earliestDeadline_ = std::min(earliestDeadline_, request.segmentDeadline + 1);
        }
        return;
    }
    // The two clocks are not comparable, so each has its own earliest deadline.
    if (request.timer.UsesMilliseconds()) {
        earliestMillisecondDeadline_ = std::min(earliestMillisecondDeadline_, request.timer.GetMillisecondDeadline());
    } else {
        earliestDeadline_ = std::min(earliestDeadline_, request.timer.GetDeadline());
    }
}

// Needs non-null callbacks, which Loop has checked. May say yes without a timer being due, as the
// deadlines can be left from requests since answered, but LoopOne tests each timer again.
bool BACnetStackSentConfirmedRequests::AnyTimerDue(std::uint64_t now, const BACnetStackCallbackTable* callbacks) const {
    if (now >= earliestDeadline_) {
        return true;
    }
    // Spares the host a call for its millisecond clock when no timer runs on it.
    if (earliestMillisecondDeadline_ == kNoDeadline) {
        return false;
    }
    // A timer on the millisecond clock falls back on whole seconds without it.
    return callbacks->CallbackGetSystemTimeMilliseconds == nullptr ||
           callbacks->CallbackGetSystemTimeMilliseconds() >= earliestMillisecondDeadline_;
}

bool BACnetStackSentConfirmedRequests::Loop(const BACnetStackCallbackTable* callbacks, const EndedNotifier& ended) {
    // The null test must come first, as the later ones read through the pointer.
    const char* missing = callbacks == nullptr ? "Callback interface does not exist"
                          : callbacks->CallbackSendMessageForPort == nullptr
                              ? "CallbackSendMessageForPort does not exist"
                          : !BACnetStackClock::HasMonotonicTime(callbacks) ? "CallbackGetSystemTime does not exist"
                                                                           : nullptr;
    if (missing != nullptr) {
        // An empty table needs no callbacks, so nothing is logged until a request is waiting.
        if (!requests_.empty() && (flags_ & kMissingCallbackReported) == 0) {
            BACNET_LOG_ERROR("%s", missing);
            flags_ |= kMissingCallbackReported;
        }
        return false;
    }
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks);
    // Done before the early return, so that rests are cleared away even when no request is
    // outstanding.
    SweepRests(now);
    if (requests_.empty() || !AnyTimerDue(now, callbacks)) {
        return false;
    }
    // Reset before the walk, which notes the timer of each request that stays. NoteTimers only
    // ever lowers the values, so without this a past deadline would make every later call walk the
    // table.
    earliestDeadline_ = kNoDeadline;
    earliestMillisecondDeadline_ = kNoDeadline;
    bool acted = false;
    std::vector<Ended> endedNow;
    for (auto it = requests_.begin(); it != requests_.end();) {
        // LoopOne may erase the record at `it`; in a std::map the iterator to the next one stays
        // valid.
        const auto next = std::next(it);
        // The call stands left of the ||, so it runs for every request; the other way round, the
        // first request acted on would end the work for the rest.
        acted = LoopOne(it, now, callbacks, endedNow) || acted;
        it = next;
    }
    // Told once the walk is over: what the host and the notifier do may
    // send new requests.
    for (const Ended& request : endedNow) {
        Tell(request, callbacks, ended);
    }
    return acted;
}

bool BACnetStackSentConfirmedRequests::LoopOne(Map::iterator it, std::uint64_t now,
                                               const BACnetStackCallbackTable* callbacks,
                                               std::vector<Ended>& endedNow) {
    SentConfirmedRequestValue& request = it->second.request;
    bool acted = false;
    // Tested first, since it overrides segmentedMode. Part of the answer has arrived, so silence
    // now ends the request without a retransmission.
    if (request.awaitingSegmentedResponse) {
        if (request.timer.Expired(now, callbacks)) {
            // GiveUp frees the record that `request` refers to, so the function must return
            // without reaching NoteTimers.
            endedNow.push_back(GiveUp(it, now));
            return true;
        }
    } else if (request.segmentedMode) {
        if (request.segmentDeadline > 0 && now > request.segmentDeadline) {
            // LoopSegmented notes the timer itself if the request stays.
            return LoopSegmented(it, now, callbacks, endedNow);
        }
    } else if (request.timer.Expired(now, callbacks)) {
        // With 3 retries the message goes out four times in all: the first sending and three more,
        // each after a time-out. The fourth time-out ends the request.
        if (request.retriesLeft == 0) {
            endedNow.push_back(GiveUp(it, now));
            return true;
        }
        if (request.requestPacket == nullptr) {
            RetransmitMessage(request, it->first, now, callbacks);
        } else {
            RestartFromFirstSegment(request, it->first, now, callbacks);
        }
        acted = true;
    }
    // Reached also by requests whose timer is not due, because Loop has reset the earliest
    // deadlines and would otherwise lose sight of them.
    NoteTimers(request);
    return acted;
}

bool BACnetStackSentConfirmedRequests::LoopSegmented(Map::iterator it, std::uint64_t now,
                                                     const BACnetStackCallbackTable* callbacks,
                                                     std::vector<Ended>& endedNow) {
    SentConfirmedRequestValue& request = it->second.request;
    // Measured against retryCount, not retriesLeft: segment retries have their own count, which
    // RestartFromFirstSegment sets back to 0.
    if (request.segmentRetryCount >= request.retryCount) {
        endedNow.push_back(GiveUp(it, now));
        return true;
    }
    // The result is left aside on purpose of the count below: a window that could not be sent uses
    // up a retry too, so a peer out of reach cannot keep the request for ever.
    ResendWindow(request, it->first, callbacks);
    ++request.segmentRetryCount;
    // Whole seconds, rounded down, with the deadline itself not yet due: 1500 ms at second 100
    // gives 101, and the next resend comes at 102.
    request.segmentDeadline = now + request.segmentTimeout / kMillisecondsPerSecond;
    NoteTimers(request);
    return true;
}

bool BACnetStackSentConfirmedRequests::ResendWindow(const SentConfirmedRequestValue& request,
                                                    const SentConfirmedRequestKey& key,
                                                    const BACnetStackCallbackTable* callbacks) const {
    // RestartFromFirstSegment leaves no segments behind, so until UpdateSegmentWindow brings new
    // ones the stored message stands in as segment 0.
    if (request.segments.empty()) {
        if (!Send(request.message.get(), request.messageLength, key, callbacks)) {
            BACNET_LOG_ERROR_IN("Loop", "Failed to send a segment retry attempt, sequenceNumber=[%u]", 0u);
            return false;
        }
        return true;
    }
    bool sent = true;
    // One buffer serves all segments in turn, as each is handed to the host before the next is
    // encoded.
    std::array<std::uint8_t, kMaxFrameLength> frame;
    for (const auto& [sequenceNumber, segment] : request.segments) {
        BACnetStackErrorContainer error;
        // A missing segment and one that fails to encode both come out as length 0. A failure does
        // not stop the loop, so the remaining segments of the window still go out.
        const std::uint16_t length = segment == nullptr ? 0 : segment->Encode(frame.data(), kMaxFrameLength, &error);
        if (length == 0) {
            BACNET_LOG_ERROR_IN("Loop", "Failed to re-encode a segment for retry, sequenceNumber=[%u]", sequenceNumber);
            sent = false;
        } else if (!Send(frame.data(), length, key, callbacks)) {
            BACNET_LOG_ERROR_IN("Loop", "Failed to send a segment retry attempt, sequenceNumber=[%u]", sequenceNumber);
            sent = false;
        }
    }
    return sent;
}

bool BACnetStackSentConfirmedRequests::RetransmitMessage(SentConfirmedRequestValue& request,
                                                         const SentConfirmedRequestKey& key, std::uint64_t now,
                                                         const BACnetStackCallbackTable* callbacks) {
    const bool sent = Send(request.message.get(), request.messageLength, key, callbacks);
    // LoopOne calls this only with retriesLeft above 0, which keeps the count from going below it.
    --request.retriesLeft;
    if (!sent) {
        ++request.sendsRefused;
    }
    request.timer.Start(now, request.apduTimeout, callbacks);
    return sent;
}

// Goes back to a window of one segment, the stored message, with a fresh set of segment retries.
// The restart uses up one of retriesLeft through RetransmitMessage, which bounds the number of
// restarts. That call also starts the APDU timer, but with segmentedMode set the segment deadline
// decides; LoopOne notes it afterwards.
bool BACnetStackSentConfirmedRequests::RestartFromFirstSegment(SentConfirmedRequestValue& request,
                                                               const SentConfirmedRequestKey& key, std::uint64_t now,
                                                               const BACnetStackCallbackTable* callbacks) {
    const bool sent = RetransmitMessage(request, key, now, callbacks);
    request.segmentDeadline = now + request.segmentTimeout / kMillisecondsPerSecond;
    request.segments.clear();
    request.segmentedMode = true;
    request.initialSequenceNumber = 0;
    request.initialSegmentIndex = 0;
    request.actualWindowSize = 1;
    request.segmentRetryCount = 0;
    request.lastSegmentSent = false;
    return sent;
}

bool BACnetStackSentConfirmedRequests::Send(const std::uint8_t* octets, std::uint16_t length,
                                            const SentConfirmedRequestKey& key,
                                            const BACnetStackCallbackTable* callbacks) {
    // Anything but the full length returned by the host counts as a failure. The callback is not
    // tested here: Loop refuses to run without it.
    return octets != nullptr && length != 0 &&
           callbacks->CallbackSendMessageForPort(octets, length, key.GetConnectionString(),
                                                 key.GetConnectionStringLength(), key.GetNetworkPortInstance(),
                                                 false) == length;
}

BACnetStackSentConfirmedRequests::Ended BACnetStackSentConfirmedRequests::GiveUp(Map::iterator it, std::uint64_t now) {
    // Read out before Erase frees the record; the key below refers to the copy in `ended` for the
    // same reason.
    const std::uint32_t apduTimeout = it->second.request.apduTimeout;
    const unsigned retries = it->second.request.retryCount;
    const unsigned refused = it->second.request.sendsRefused;
    const Ended ended = Erase(it);
    const SentConfirmedRequestKey& key = ended.key;
    BACNET_LOG_FYI(
        "Dropped the confirmed request with invoke id %u to %.*s: no answer after %u retries (%u of them "
        "not sent: the peer could not be reached)",
        static_cast<unsigned>(key.GetInvokeId()), static_cast<int>(key.GetConnectionStringLength()),
        key.GetConnectionStringLength() == 0 ? "" : reinterpret_cast<const char*>(key.GetConnectionString()), retries,
        refused);
    // Rounded up so that the rest is not cut short: 3500 ms at second 100 rests the id until 104,
    // where rounding down would free it at 103.
    Rest(key, now + SecondsRoundedUp(apduTimeout));
    return ended;
}

// Uses no member of the table, and callers have erased the record by now. The pointers handed to
// the host lead into `request`, so it has to stay alive until this returns.
void BACnetStackSentConfirmedRequests::Tell(const Ended& request, const BACnetStackCallbackTable* callbacks,
                                            const EndedNotifier& ended) {
    const SentConfirmedRequestKey& key = request.key;
    if (callbacks != nullptr && !request.segmented && callbacks->CallbackConfirmedRequestTimeout != nullptr) {
        callbacks->CallbackConfirmedRequestTimeout(key.GetInvokeId(), key.GetConnectionString(),
                                                   key.GetConnectionStringLength(), key.GetNetworkPortInstance(),
                                                   key.GetNetwork(), key.GetMacAddress(), key.GetMacAddressLength());
    }
    if (callbacks != nullptr && request.segmented && callbacks->CallbackReceivedAbort != nullptr) {
        callbacks->CallbackReceivedAbort(key.GetInvokeId(), false, BACnetAbortReasonCode::kTsmTimeout,
                                         key.GetConnectionString(), key.GetConnectionStringLength(),
                                         key.GetNetworkPortInstance(), key.GetNetwork(), key.GetMacAddress(),
                                         key.GetMacAddressLength());
    }
    // The notifier is optional, and calling an empty std::function throws.
    if (ended) {
        ended(key);
    }
}

// --- closed connections ------------------------------------------------------------

std::size_t BACnetStackSentConfirmedRequests::EndRequestsThrough(const std::uint8_t* connectionString,
                                                                 std::uint8_t length,
                                                                 const BACnetStackCallbackTable* callbacks,
                                                                 const EndedNotifier& ended) {
    if (connectionString == nullptr || length == 0) {
        return 0;
    }
    // Compares only the connection string, so requests to every network and address behind the
    // connection match. The lengths are compared first, which keeps std::equal within the key's
    // string.
    const auto through = [&](const BACnetStackNetworkKey& key) {
        return key.GetConnectionStringLength() == length &&
               std::equal(connectionString, connectionString + length, key.GetConnectionString());
    };
    // All matching records are removed before anyone is told, so a handler that sends a new
    // request does not disturb the walk.
    std::vector<Ended> endedNow;
    for (auto it = requests_.begin(); it != requests_.end();) {
        const auto next = std::next(it);
        if (through(it->first)) {
            endedNow.push_back(Erase(it));
        }
        it = next;
    }
    // No answer can come through the closed connection: nothing rests.
    std::erase_if(resting_, [&](const auto& rest) { return through(rest.first); });
    if (!endedNow.empty()) {
        const bool one = endedNow.size() == 1;
        BACNET_LOG_FYI("Dropped %zu confirmed %s to %.*s: its connection closed before %s answered", endedNow.size(),
                       one ? "request" : "requests", static_cast<int>(length),
                       reinterpret_cast<const char*>(connectionString), one ? "it was" : "they were");
    }
    for (const Ended& request : endedNow) {
        Tell(request, callbacks, ended);
    }
    return endedNow.size();
}

// --- resting invoke ids and late answers -------------------------------------------

void BACnetStackSentConfirmedRequests::SweepRests(std::uint64_t now) {
    // Rests are kept in whole seconds, so a second sweep within the same second would find nothing
    // new.
    if (now == restsSweptAt_) {
        return;
    }
    restsSweptAt_ = now;
    std::erase_if(resting_, [now](const auto& rest) { return now >= rest.second; });
}

void BACnetStackSentConfirmedRequests::Rest(const SentConfirmedRequestKey& key, std::uint64_t until) {
    // Bounds the map at kMaxRequests. An id that rests already only has its time replaced, so it
    // needs no room.
    if (resting_.size() >= kMaxRequests && !resting_.contains(key)) {
        // Those rested longest go first.
        const auto earliest = std::min_element(resting_.begin(), resting_.end(),
                                               [](const auto& a, const auto& b) { return a.second < b.second; });
        resting_.erase(earliest);
    }
    // Stored without the network port, in the form the lookups use. A rest already there takes the
    // new time.
    resting_[SentConfirmedRequestKey(key.GetInvokeId(), key.GetPeer())] = until;
}

// Compares the time itself and drops a rest that is over, so the answer is right even between two
// sweeps by Loop.
bool BACnetStackSentConfirmedRequests::IsInvokeIdResting(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                         std::uint64_t now) {
    const auto found = resting_.find(SentConfirmedRequestKey(invokeId, peer));
    if (found == resting_.end()) {
        return false;
    }
    if (now >= found->second) {
        resting_.erase(found);
        return false;
    }
    return true;
}

bool BACnetStackSentConfirmedRequests::NoteUnmatchedAnswer(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                           std::uint64_t now) {
    if (!IsInvokeIdResting(invokeId, peer, now)) {
        return false;
    }
    // lateAnswerLogged_ lets the first late answer be logged whatever the clock reads. After a
    // line at second 100, answers at 103 and 109 are only counted; one at 110 is logged and
    // reports those 2.
    if (lateAnswerLogged_ && now < lateAnswerLoggedAt_ + kLateAnswerLogInterval) {
        ++lateAnswersUntold_;
        return true;
    }
    BACNET_LOG_FYI(
        "Dropped a late answer to invoke id %u: its request timed out before it came (%u more such "
        "answers dropped since the last line)",
        static_cast<unsigned>(invokeId), lateAnswersUntold_);
    lateAnswerLogged_ = true;
    lateAnswerLoggedAt_ = now;
    lateAnswersUntold_ = 0;
    return true;
}

}  // namespace ZyrBACnetStack
