#pragma once

#include "stack/app/ReceivedSegmentedResponseValue.h"
#include "stack/app/SentConfirmedRequestKey.h"
#include "stack/encoding/BACnetStackMemoryBuffer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetSCHeaderOption.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>

namespace ZyrBACnetStack {

class BACnetComplexACKPDU;
class BACnetConfirmedServiceACK;
struct BACnetStackCallbackTable;

// The segmented Complex-ACKs being reassembled for requests the stack sent,
// one per invoke id and peer (the SEGMENTED_CONF state of ANSI/ASHRAE 135
// clause 5.4.4.4). Each received segment is joined in order; the result
// code tells the caller what to send the server. The client acknowledges a
// window of segments at once: the first segment, then every
// actual-window-size segments and the last one, where the window is the
// smaller of the server's proposed window and the limit set by SetOptions.
// Loop drops a reassembly whose next segment does not come in time.
class BACnetStackReceivedSegmentedResponses {
    BACNET_LOG_CLASS(BACnetStackReceivedSegmentedResponses)
public:
    static constexpr std::size_t kMaxResponses = 64;
    static constexpr std::uint32_t kDefaultSegmentTimeout = 5000;

    // What ProcessIncomingSegment did with a segment, and what the caller
    // sends the server for it.
    enum Result : std::uint32_t {
        // Refused (no segment, table full, no memory): nothing.
        kNotHandled = 0,
        // Neither the next segment nor a duplicate of this window: a
        // negative Segment-ACK naming the last segment joined.
        kOutOfOrder = 1,
        // Joined, more follow, its window is full: a Segment-ACK for it.
        kJoinedAckDue = 2,
        // The last segment joined: a Segment-ACK for it; the answer is whole.
        kComplete = 3,
        // A later segment without a reassembly in progress.
        kNoReassembly = 4,
        // Too many segments or octets: an Abort buffer-overflow.
        kOverflow = 5,
        // Header options differ from the first segment's: an Abort
        // inconsistent-attributes.
        kInconsistentAttributes = 6,
        // Joined, more follow, within the window: nothing yet.
        kJoinedInWindow = 7,
        // A duplicate of a segment of this window: discarded, nothing sent.
        kDuplicate = 8,
    };

    // What a segment leaves the caller with.
    struct Outcome {
        // The sequence number and window of the Segment-ACK to send.
        std::uint8_t sequenceNumber = 0;
        std::uint8_t actualWindowSize = 1;
        // kComplete: the answer's service octets and the ACK they decode to
        // (null when they do not decode).
        BACnetStackMemoryBuffer octets;
        std::unique_ptr<BACnetConfirmedServiceACK> serviceAck;
    };

    BACnetStackReceivedSegmentedResponses() = default;
    ~BACnetStackReceivedSegmentedResponses() { Reset(); }
    BACnetStackReceivedSegmentedResponses(const BACnetStackReceivedSegmentedResponses&) = delete;
    BACnetStackReceivedSegmentedResponses& operator=(const BACnetStackReceivedSegmentedResponses&) = delete;

    // Frees every reassembly and restores the options' defaults.
    void Reset();
    // The segment timer in milliseconds, the most segments of one answer
    // (0 or 1: no limit) and the widest window the client grants (at least 1).
    void SetOptions(std::uint32_t segmentTimeout, std::uint32_t maxSegments, std::uint8_t windowSize);

    // One received segment of the answer to (invokeId, peer).
    std::uint32_t ProcessIncomingSegment(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                         const BACnetComplexACKPDU* segment, std::uint64_t now,
                                         const BACnetStackCallbackTable* callbacks, Outcome& outcome,
                                         std::span<const BACnetSCHeaderOption> dataAttributes = {});
    // Frees the reassembly; false when there is none.
    bool RemoveResponse(std::uint8_t invokeId, const BACnetStackNetworkKey& peer);
    std::size_t GetResponseCount() const { return responses_.size(); }

    // Drops every reassembly whose segment timer ran out, silently; true
    // when it dropped any.
    bool Loop(const BACnetStackCallbackTable* callbacks);

private:
    using Map = std::map<SentConfirmedRequestKey, std::unique_ptr<ReceivedSegmentedResponseValue>>;

    std::uint32_t StartReassembly(const SentConfirmedRequestKey& key, const BACnetComplexACKPDU& segment,
                                  std::uint64_t now, const BACnetStackCallbackTable* callbacks, Outcome& outcome,
                                  std::span<const BACnetSCHeaderOption> dataAttributes);
    std::uint32_t ContinueReassembly(Map::iterator it, const BACnetComplexACKPDU& segment, std::uint64_t now,
                                     const BACnetStackCallbackTable* callbacks, Outcome& outcome,
                                     std::span<const BACnetSCHeaderOption> dataAttributes);
    // The answer of a reassembly whose last segment was joined.
    static void Finish(ReceivedSegmentedResponseValue& response, Outcome& outcome);

    Map responses_;
    // Bit 0: the missing callback table has been reported.
    std::uint8_t flags_ = 0;
    std::uint32_t segmentTimeout_ = kDefaultSegmentTimeout;
    std::uint32_t maxSegments_ = 0;
    std::uint8_t windowSize_ = 1;
};

}  // namespace ZyrBACnetStack
