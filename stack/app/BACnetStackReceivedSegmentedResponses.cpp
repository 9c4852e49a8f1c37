/*
 * Turns a run of segments into one decoded answer without sending anything itself; the caller acts
 * on the result code and the Outcome. ProcessIncomingSegment finds the entry by invoke id and peer
 * and hands the segment to StartReassembly or ContinueReassembly. An entry stays in responses_
 * until its last segment joins, an overflow or attribute mismatch ends it, or RemoveResponse, Loop
 * or Reset drops it. Sequence numbers are 8 bits wide and wrap from 255 to 0, so sums are cast
 * back before they are compared. A timer that runs out has no effect until Loop is called.
 */
#include "stack/app/BACnetStackReceivedSegmentedResponses.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetStackRespondingStateMachineCurrentState.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"

#include <algorithm>
#include <new>
#include <utility>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kMissingCallbacksReported = 0x01;

}  // namespace

void BACnetStackReceivedSegmentedResponses::Reset() {
    responses_.clear();
    flags_ = 0;
    segmentTimeout_ = kDefaultSegmentTimeout;
    maxSegments_ = 0;
    windowSize_ = 1;
}

// The timeout and the segment limit are read as each segment arrives, so a change also reaches
// reassemblies under way. The window is fixed for an answer by its first segment.
void BACnetStackReceivedSegmentedResponses::SetOptions(std::uint32_t segmentTimeout, std::uint32_t maxSegments,
                                                       std::uint8_t windowSize) {
    segmentTimeout_ = segmentTimeout;
    maxSegments_ = maxSegments;
    windowSize_ = std::max<std::uint8_t>(windowSize, 1);
}

std::uint32_t BACnetStackReceivedSegmentedResponses::ProcessIncomingSegment(
    std::uint8_t invokeId, const BACnetStackNetworkKey& peer, const BACnetComplexACKPDU* segment, std::uint64_t now,
    const BACnetStackCallbackTable* callbacks, Outcome& outcome, std::span<const BACnetSCHeaderOption> dataAttributes) {
    outcome.serviceAck.reset();
    outcome.octets.Release();
    if (segment == nullptr || !segment->IsSegmentedMessage()) {
        BACNET_LOG_ERROR("ProcessIncomingSegment called with a NULL or non-segmented PDU");
        return kNotHandled;
    }
    const SentConfirmedRequestKey key(invokeId, peer);
    const auto found = responses_.find(key);
    if (found != responses_.end()) {
        return ContinueReassembly(found, *segment, now, callbacks, outcome, dataAttributes);
    }
    return StartReassembly(key, *segment, now, callbacks, outcome, dataAttributes);
}

std::uint32_t BACnetStackReceivedSegmentedResponses::StartReassembly(
    const SentConfirmedRequestKey& key, const BACnetComplexACKPDU& segment, std::uint64_t now,
    const BACnetStackCallbackTable* callbacks, Outcome& outcome, std::span<const BACnetSCHeaderOption> dataAttributes) {
    const std::uint8_t sequenceNumber = segment.GetSequenceNumber();
    if (sequenceNumber != 0) {
        BACNET_LOG_ERROR(
            "Rejecting out-of-order segment (sequence=%u) with no in-progress reassembly for this "
            "transaction",
            static_cast<unsigned>(sequenceNumber));
        return kNoReassembly;
    }
    // The limit also refuses an answer whose first segment is its last, although that one would
    // not be stored.
    if (responses_.size() >= kMaxResponses) {
        BACNET_LOG_ERROR(
            "Refusing to start a new segmented-response reassembly: already at "
            "STACK_OPTION_MAX_RECEIVED_SEGMENTED_RESPONSES=[%zu]",
            kMaxResponses);
        return kNotHandled;
    }
    std::unique_ptr<ReceivedSegmentedResponseValue> response(new (std::nothrow) ReceivedSegmentedResponseValue());
    if (response == nullptr) {
        BACNET_LOG_ERROR("Not enough memory to create new(std::nothrow) ReceivedSegmentedResponseValue");
        return kNotHandled;
    }
    if (!response->AppendSegmentBytes(segment)) {
        return kNotHandled;
    }
    response->SetDataAttributes(dataAttributes);
    outcome.sequenceNumber = 0;
    if (!segment.IsMoreFollows()) {
        Finish(*response, outcome);
        return kComplete;
    }
    // A proposed window of 0 counts as 1, and with windowSize_ 4 a proposal of 10 gives 4. The
    // result must not be 0: segment 1 would then differ from initial + window, and no Segment-ACK
    // would fall due for it.
    const std::uint8_t window = std::min(std::max<std::uint8_t>(segment.GetProposedWindowSize(), 1), windowSize_);
    response->SetActualWindowSize(window);
    response->SetInitialSequenceNumber(0);
    response->Timer().Start(now, segmentTimeout_, callbacks);
    outcome.actualWindowSize = window;
    responses_.emplace(key, std::move(response));
    return kJoinedAckDue;
}

std::uint32_t BACnetStackReceivedSegmentedResponses::ContinueReassembly(
    Map::iterator it, const BACnetComplexACKPDU& segment, std::uint64_t now, const BACnetStackCallbackTable* callbacks,
    Outcome& outcome, std::span<const BACnetSCHeaderOption> dataAttributes) {
    ReceivedSegmentedResponseValue& response = *it->second;
    const std::uint8_t sequenceNumber = segment.GetSequenceNumber();
    const auto last = static_cast<std::uint8_t>(response.GetLastSequenceNumber());
    const auto expected = static_cast<std::uint8_t>(last + 1);
    const std::uint8_t window = response.GetActualWindowSize();
    outcome.actualWindowSize = window;
    if (sequenceNumber != expected) {
        // Restarted even for a segment that is not joined, as it shows that the server is still
        // sending.
        response.Timer().Start(now, segmentTimeout_, callbacks);
        // With initial 4, last 6 and window 4, a repeated segment 5 is dropped quietly four times.
        // The fifth repeat finds the count at the window and gets the negative Segment-ACK
        // instead.
        if (BACnetStackRespondingStateMachineCurrentState::IsDuplicateInWindow(
                sequenceNumber, response.GetInitialSequenceNumber(), last) &&
            response.GetDuplicateCount() < window) {
            response.SetDuplicateCount(static_cast<std::uint8_t>(response.GetDuplicateCount() + 1));
            return kDuplicate;
        }
        BACNET_LOG_ERROR(
            "Rejecting out-of-order segment (sequence=%u, expected=%u) - negative ack naming "
            "LastSequenceNumber=[%u]",
            static_cast<unsigned>(sequenceNumber), static_cast<unsigned>(expected), static_cast<unsigned>(last));
        // The negative Segment-ACK opens a new window after last: with last 6 and window 4, the
        // next Segment-ACK is due at segment 10.
        response.SetInitialSequenceNumber(last);
        response.SetDuplicateCount(0);
        outcome.sequenceNumber = last;
        return kOutOfOrder;
    }
    // Tested only on the expected segment, so a duplicate or out-of-order one cannot end the
    // reassembly through its options.
    if (!BACnetSCHeaderOption::HaveSameMustUnderstandOptions(dataAttributes, response.GetDataAttributes())) {
        BACNET_LOG_ERROR(
            "Rejecting segment (sequence=%u) with data_attributes inconsistent with the first segment - "
            "discarding reassembly",
            static_cast<unsigned>(sequenceNumber));
        // The erase also destroys the object that response refers to, so nothing may use it
        // afterwards.
        responses_.erase(it);
        return kInconsistentAttributes;
    }
    // With a limit of 4 and four segments joined, the next one ends the reassembly before its
    // octets are added.
    if (maxSegments_ >= 2 && response.GetSegmentsJoined() >= maxSegments_) {
        BACNET_LOG_ERROR(
            "Segment (sequence=%u) would exceed Max_Segments_Accepted=[%u] - aborting the reassembly with "
            "BUFFER_OVERFLOW",
            static_cast<unsigned>(sequenceNumber), maxSegments_);
        responses_.erase(it);
        return kOverflow;
    }
    if (!response.AppendSegmentBytes(segment)) {
        responses_.erase(it);
        return kOverflow;
    }
    response.Timer().Start(now, segmentTimeout_, callbacks);
    response.SetDuplicateCount(0);
    outcome.sequenceNumber = sequenceNumber;
    if (!segment.IsMoreFollows()) {
        // Has to run before the erase, since the octets it hands over still belong to the entry.
        Finish(response, outcome);
        responses_.erase(it);
        return kComplete;
    }
    // With initial 0 and window 4, segments 1 to 3 need no reply and segment 4 does. It then
    // becomes the new initial, so the next reply is due at 8. Across the wrap, initial 254 gives
    // 258 - 256 = 2.
    if (sequenceNumber != static_cast<std::uint8_t>(response.GetInitialSequenceNumber() + window)) {
        return kJoinedInWindow;
    }
    response.SetInitialSequenceNumber(sequenceNumber);
    return kJoinedAckDue;
}

void BACnetStackReceivedSegmentedResponses::Finish(ReceivedSegmentedResponseValue& response, Outcome& outcome) {
    outcome.serviceAck.reset(response.DecodeServiceAck());
    outcome.octets.AdoptAndPrepend(nullptr, 0, response.GetOctets());
}

bool BACnetStackReceivedSegmentedResponses::RemoveResponse(std::uint8_t invokeId, const BACnetStackNetworkKey& peer) {
    const auto found = responses_.find(SentConfirmedRequestKey(invokeId, peer));
    if (found == responses_.end()) {
        return false;
    }
    responses_.erase(found);
    return true;
}

bool BACnetStackReceivedSegmentedResponses::Loop(const BACnetStackCallbackTable* callbacks) {
    if (responses_.empty()) {
        return false;
    }
    // Reported once until Reset clears the flag, as Loop may run often. The reassemblies are kept,
    // because without callbacks there is no time to judge them by.
    if (callbacks == nullptr) {
        if ((flags_ & kMissingCallbacksReported) == 0) {
            BACNET_LOG_ERROR("Callback interface does not exist");
            flags_ |= kMissingCallbacksReported;
        }
        return false;
    }
    if (!BACnetStackClock::HasMonotonicTime(callbacks)) {
        return false;
    }
    // The now given to ProcessIncomingSegment starts the timers that this reading is tested
    // against, so both have to come from the same clock.
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks);
    return std::erase_if(responses_, [&](const auto& entry) {
               return entry.second == nullptr || entry.second->Timer().Expired(now, callbacks);
           }) != 0;
}

}  // namespace ZyrBACnetStack
