#include "stack/app/BACnetStackSentConfirmedRequests.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetStackClock.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kMissingCallbackReported = 0x01;
constexpr std::uint64_t kMillisecondsPerSecond = 1000;

// Whole seconds of a time-out in milliseconds, rounded up.
std::uint64_t SecondsRoundedUp(std::uint32_t milliseconds) {
    return (std::uint64_t{milliseconds} + kMillisecondsPerSecond - 1) / kMillisecondsPerSecond;
}

}  // namespace

void BACnetStackSentConfirmedRequests::Clear() {
    requests_.clear();
    cursor_ = requests_.end();
    resting_.clear();
    flags_ = 0;
    lateAnswerLogged_ = false;
    lateAnswersUntold_ = 0;
}

bool BACnetStackSentConfirmedRequests::InsertRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                     const std::uint8_t* message, std::uint16_t messageLength,
                                                     std::uint64_t deadline, std::uint32_t apduTimeout,
                                                     std::uint8_t retries, std::uint64_t now,
                                                     const BACnetStackCallbackTable* callbacks,
                                                     std::uint32_t networkPortInstance, std::uint32_t* resultCode) {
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
    if (const std::size_t outstanding = CountRequestsTo(peer); outstanding >= kMaxRequestsPerPeer) {
        BACNET_LOG_ERROR("refusing to insert a sent confirmed request: peer already has %zu outstanding requests "
                         "(STACK_OPTION_MAX_SENT_CONFIRMED_REQUESTS_PER_PEER=%zu)",
                         outstanding, kMaxRequestsPerPeer);
        return result(kPeerLimitReached);
    }
    if (requests_.size() >= kMaxRequests) {
        BACNET_LOG_ERROR(
            "refusing to insert a sent confirmed request: %zu requests are outstanding already "
            "(STACK_OPTION_MAX_SENT_CONFIRMED_REQUESTS=%zu)",
            requests_.size(), kMaxRequests);
        return result(kTableFull);
    }
    SentConfirmedRequestKey key(invokeId, peer, networkPortInstance);
    if (requests_.contains(key)) {
        BACNET_LOG_ERROR("refusing to insert a sent confirmed request: duplicate (invoke-id, destination) key");
        return result(kDuplicate);
    }
    SentConfirmedRequestValue request;
    request.message.reset(new (std::nothrow) std::uint8_t[messageLength]);
    if (request.message == nullptr) {
        BACNET_LOG_ERROR("Not enough memory to create new(std::nothrow) SentConfirmedRequestValue");
        return result(kOutOfMemory);
    }
    std::copy_n(message, messageLength, request.message.get());
    request.messageLength = messageLength;
    request.timer.SetDeadline(deadline);
    request.apduTimeout = apduTimeout;
    request.retriesLeft = retries;
    request.retryCount = retries;
    if (now != 0) {
        request.timer.Start(now, apduTimeout, callbacks);
    }
    requests_.emplace(std::move(key), std::move(request));
    resting_.erase(SentConfirmedRequestKey(invokeId, peer));
    return result(kInserted);
}

BACnetStackSentConfirmedRequests::Map::iterator BACnetStackSentConfirmedRequests::Find(
    std::uint8_t invokeId, const BACnetStackNetworkKey& peer) {
    return requests_.find(SentConfirmedRequestKey(invokeId, peer));
}

SentConfirmedRequestValue* BACnetStackSentConfirmedRequests::GetRequest(std::uint8_t invokeId,
                                                                        const BACnetStackNetworkKey& peer) {
    const auto found = Find(invokeId, peer);
    return found == requests_.end() ? nullptr : &found->second;
}

bool BACnetStackSentConfirmedRequests::IsRequestPending(std::uint8_t invokeId,
                                                        const BACnetStackNetworkKey& peer) const {
    return requests_.contains(SentConfirmedRequestKey(invokeId, peer));
}

bool BACnetStackSentConfirmedRequests::RemoveRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer) {
    const auto found = Find(invokeId, peer);
    if (found == requests_.end()) {
        return false;
    }
    Erase(found);
    return true;
}

void BACnetStackSentConfirmedRequests::Erase(Map::iterator it) {
    if (cursor_ == it) {
        ++cursor_;
    }
    requests_.erase(it);
}

std::size_t BACnetStackSentConfirmedRequests::CountRequestsTo(const BACnetStackNetworkKey& peer) const {
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(), [&peer](const auto& entry) {
        return entry.first.GetPeer().IsEqual(peer);
    }));
}

bool BACnetStackSentConfirmedRequests::RestartTimer(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                    std::uint64_t now, std::uint32_t timeoutMilliseconds,
                                                    const BACnetStackCallbackTable* callbacks) {
    SentConfirmedRequestValue* request = GetRequest(invokeId, peer);
    if (request == nullptr) {
        return false;
    }
    request->awaitingSegmentedResponse = true;
    request->timer.Start(now, timeoutMilliseconds, callbacks);
    return true;
}

bool BACnetStackSentConfirmedRequests::SetSegmentDeadline(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                          std::uint64_t deadline) {
    SentConfirmedRequestValue* request = GetRequest(invokeId, peer);
    if (request == nullptr) {
        return false;
    }
    request->segmentDeadline = deadline;
    return true;
}

bool BACnetStackSentConfirmedRequests::SetSegmentsAndTakeControl(
    std::uint8_t invokeId, const BACnetStackNetworkKey& peer, std::uint8_t initialSequenceNumber,
    std::uint8_t actualWindowSize, std::uint8_t segmentRetryCount, std::uint64_t segmentDeadline,
    BACnetPacket* requestPacket, SegmentMap segments, std::uint32_t segmentTimeout, bool lastSegmentSent,
    std::uint8_t proposedWindowSize) {
    std::unique_ptr<BACnetPacket> packet(requestPacket);
    SentConfirmedRequestValue* request = GetRequest(invokeId, peer);
    if (request == nullptr) {
        return false;
    }
    request->requestPacket = std::move(packet);
    request->segments = std::move(segments);
    request->initialSequenceNumber = initialSequenceNumber;
    request->initialSegmentIndex = initialSequenceNumber;
    request->actualWindowSize = actualWindowSize;
    request->segmentRetryCount = segmentRetryCount;
    request->segmentDeadline = segmentDeadline;
    request->segmentTimeout = segmentTimeout;
    request->lastSegmentSent = lastSegmentSent;
    request->proposedWindowSize = proposedWindowSize;
    request->segmentedMode = true;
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
    request->initialSequenceNumber = static_cast<std::uint8_t>(initialSegmentIndex);
    request->actualWindowSize = actualWindowSize;
    request->segmentRetryCount = segmentRetryCount;
    request->segmentDeadline = segmentDeadline;
    request->lastSegmentSent = lastSegmentSent;
    return true;
}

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
    return true;
}

bool BACnetStackSentConfirmedRequests::InWindow(std::uint8_t sequenceNumber, std::uint8_t first, std::uint8_t window) {
    return static_cast<std::uint8_t>(sequenceNumber - first) < window;
}

// --- the timers ----------------------------------------------------------------

bool BACnetStackSentConfirmedRequests::Loop(const BACnetStackCallbackTable* callbacks,
                                            std::optional<SentConfirmedRequestKey>* gaveUp) {
    if (requests_.empty()) {
        return false;
    }
    const char* missing = callbacks == nullptr ? "Callback interface does not exist"
                          : callbacks->CallbackSendMessageForPort == nullptr
                              ? "CallbackSendMessageForPort does not exist"
                          : !BACnetStackClock::HasMonotonicTime(callbacks) ? "CallbackGetSystemTime does not exist"
                                                                           : nullptr;
    if (missing != nullptr) {
        if ((flags_ & kMissingCallbackReported) == 0) {
            BACNET_LOG_ERROR("%s", missing);
            flags_ |= kMissingCallbackReported;
        }
        return false;
    }
    if (cursor_ == requests_.end()) {
        cursor_ = requests_.begin();
    }
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks);
    while (cursor_ != requests_.end()) {
        const auto it = cursor_;
        SentConfirmedRequestValue& request = it->second;
        if (request.awaitingSegmentedResponse) {
            if (request.timer.Expired(now, callbacks)) {
                GiveUp(it, now, callbacks, gaveUp);
                return true;
            }
        } else if (request.segmentedMode) {
            if (request.segmentDeadline > 0 && now > request.segmentDeadline) {
                return LoopSegmented(it, now, callbacks, gaveUp);
            }
        } else if (request.timer.Expired(now, callbacks)) {
            if (request.retriesLeft == 0) {
                GiveUp(it, now, callbacks, gaveUp);
                return true;
            }
            ++cursor_;
            return request.requestPacket == nullptr ? RetransmitMessage(request, it->first, now, callbacks)
                                                    : RestartFromFirstSegment(request, it->first, now, callbacks);
        }
        ++cursor_;
    }
    return false;
}

bool BACnetStackSentConfirmedRequests::LoopSegmented(Map::iterator it, std::uint64_t now,
                                                     const BACnetStackCallbackTable* callbacks,
                                                     std::optional<SentConfirmedRequestKey>* gaveUp) {
    SentConfirmedRequestValue& request = it->second;
    if (request.segmentRetryCount >= request.retryCount) {
        GiveUp(it, now, callbacks, gaveUp);
        return true;
    }
    const bool sent = ResendWindow(request, it->first, callbacks);
    ++request.segmentRetryCount;
    request.segmentDeadline = now + request.segmentTimeout / kMillisecondsPerSecond;
    ++cursor_;
    return sent;
}

bool BACnetStackSentConfirmedRequests::ResendWindow(const SentConfirmedRequestValue& request,
                                                    const SentConfirmedRequestKey& key,
                                                    const BACnetStackCallbackTable* callbacks) const {
    if (request.segments.empty()) {
        if (!Send(request.message.get(), request.messageLength, key, callbacks)) {
            BACNET_LOG_ERROR_IN("Loop", "Failed to send a segment retry attempt, sequenceNumber=[%u]", 0u);
            return false;
        }
        return true;
    }
    bool sent = true;
    std::array<std::uint8_t, kMaxFrameLength> frame;
    for (const auto& [sequenceNumber, segment] : request.segments) {
        BACnetStackErrorContainer error;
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
    --request.retriesLeft;
    if (!sent) {
        ++request.sendsRefused;
    }
    request.timer.Start(now, request.apduTimeout, callbacks);
    return sent;
}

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
    return octets != nullptr && length != 0 &&
           callbacks->CallbackSendMessageForPort(octets, length, key.GetConnectionString(),
                                                 key.GetConnectionStringLength(), key.GetNetworkPortInstance(),
                                                 false) == length;
}

void BACnetStackSentConfirmedRequests::GiveUp(Map::iterator it, std::uint64_t now,
                                              const BACnetStackCallbackTable* callbacks,
                                              std::optional<SentConfirmedRequestKey>* gaveUp) {
    const SentConfirmedRequestKey key = it->first;
    const bool segmented = it->second.segmentedMode || it->second.awaitingSegmentedResponse;
    const std::uint32_t apduTimeout = it->second.apduTimeout;
    const unsigned retries = it->second.retryCount;
    const unsigned refused = it->second.sendsRefused;
    Erase(it);
    BACNET_LOG_FYI("Dropped the confirmed request with invoke id %u to %.*s: no answer after %u retries (%u of them "
                   "not sent: the peer could not be reached)",
                   static_cast<unsigned>(key.GetInvokeId()), static_cast<int>(key.GetConnectionStringLength()),
                   key.GetConnectionStringLength() == 0 ? "" : reinterpret_cast<const char*>(key.GetConnectionString()),
                   retries, refused);
    Rest(key, now + SecondsRoundedUp(apduTimeout));
    if (gaveUp != nullptr) {
        *gaveUp = key;
    }
    if (!segmented) {
        if (callbacks->CallbackConfirmedRequestTimeout != nullptr) {
            callbacks->CallbackConfirmedRequestTimeout(
                key.GetInvokeId(), key.GetConnectionString(), key.GetConnectionStringLength(),
                key.GetNetworkPortInstance(), key.GetNetwork(), key.GetMacAddress(), key.GetMacAddressLength());
        }
        return;
    }
    if (callbacks->CallbackReceivedAbort != nullptr) {
        callbacks->CallbackReceivedAbort(key.GetInvokeId(), false, BACnetAbortReasonCode::kTsmTimeout,
                                         key.GetConnectionString(), key.GetConnectionStringLength(),
                                         key.GetNetworkPortInstance(), key.GetNetwork(), key.GetMacAddress(),
                                         key.GetMacAddressLength());
    }
}

// --- resting invoke ids and late answers -------------------------------------------

void BACnetStackSentConfirmedRequests::Rest(const SentConfirmedRequestKey& key, std::uint64_t until) {
    if (resting_.size() >= kMaxRequests && !resting_.contains(key)) {
        // Those rested longest go first.
        const auto earliest = std::min_element(resting_.begin(), resting_.end(),
                                               [](const auto& a, const auto& b) { return a.second < b.second; });
        resting_.erase(earliest);
    }
    resting_[SentConfirmedRequestKey(key.GetInvokeId(), key.GetPeer())] = until;
}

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
