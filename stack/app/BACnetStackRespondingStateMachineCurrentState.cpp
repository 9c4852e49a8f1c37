/*
 * Keeps the data of one transaction, while its user decides what to send and when a deadline has
 * passed. For a segmented request, SetDataAttributes keeps the first segment's options,
 * MatchesFirstSegment tests each later segment before AppendReceivedSegmentBytes joins it, and
 * TakeAssembledReceivedRequestPDU builds the whole. For a segmented response,
 * InsertSegmentAndTakeControl stores the segments, SetSegmentationState records the window and
 * FreeAcknowledgedSegments drops what the client has confirmed. Window tests work modulo 256, so
 * they hold across the wrap from 255 to 0.
 */
#include "stack/app/BACnetStackRespondingStateMachineCurrentState.h"

#include "stack/app/BACnetRespondingStateMachine.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetPacket.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"

#include <algorithm>
#include <new>
#include <utility>

namespace ZyrBACnetStack {

namespace {

// Has to name the highest State value, or SetCurrentState would refuse the states above it.
constexpr std::uint8_t kLargestState = BACnetStackRespondingStateMachineCurrentState::kSegmentedResponse;

// Replaces the packet held in `slot` with `packet`; a missing one is logged
// at `site`.
bool TakePacket(std::unique_ptr<BACnetPacket>& slot, BACnetPacket* packet, BACnetLogSite site) {
    if (packet == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Packet does not exist");
        return false;
    }
    // Deletes the packet held before, so the caller must not pass in the one already in the slot.
    // When packet is null the slot keeps what it has.
    slot.reset(packet);
    return true;
}

}  // namespace

BACnetStackRespondingStateMachineCurrentState::BACnetStackRespondingStateMachineCurrentState() {
    Reset();
}

BACnetStackRespondingStateMachineCurrentState::~BACnetStackRespondingStateMachineCurrentState() {
    // A record goes with its machine: there is no one left to tell.
    owner_ = nullptr;
    Reset();
}

void BACnetStackRespondingStateMachineCurrentState::Reset() {
    requestPacket_.reset();
    responsePacket_.reset();
    const std::uint8_t old = state_;
    // The state changes before the owner is told, so an owner that reads it finds Idle, and a
    // nested Reset sends no second notice. The packets are already gone by then, while the invoke
    // id, device and addressing can still be read.
    state_ = kIdle;
    if (owner_ != nullptr && old != kIdle) {
        owner_->NotifyStateChange(recordNumber_, old, kIdle);
    }
    replyDeadline_ = 0;
    invokeId_ = 0;
    invokeIdPresent_ = false;
    device_ = nullptr;
    dataLink_ = nullptr;
    networkParameters_.Reset();
    segmentSize_ = 0;
    responseRetryCount_ = 0;
    responseInitial_ = 0;
    responseProposedWindow_ = 0;
    responseActualWindow_ = 0;
    segmentDeadline_ = 0;
    totalSegments_ = 0;
    acknowledged_ = 0;
    requestLast_ = 0;
    requestInitial_ = 0;
    requestActualWindow_ = 0;
    duplicateCount_ = 0;
    dataAttributes_.clear();
    segments_.clear();
    requestAccumulator_.Reset();
    receivedOctets_.Release();
}

bool BACnetStackRespondingStateMachineCurrentState::SetCurrentState(std::uint8_t state) {
    if (state > kLargestState) {
        BACNET_LOG_ERROR("Invalid responding state=[%u]", static_cast<unsigned>(state));
        return false;
    }
    const std::uint8_t old = state_;
    state_ = state;
    if (owner_ != nullptr && old != state) {
        owner_->NotifyStateChange(recordNumber_, old, state);
    }
    return true;
}

void BACnetStackRespondingStateMachineCurrentState::SetServices(BACnetAppDevice* device, BACnetDataLink* dataLink,
                                                                const BACnetNetworkParameters* networkParameters) {
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR("networkParameters does not exist");
        return;
    }
    // The device and data link are borrowed pointers that are not deleted here, so they have to
    // outlive their use by this record. The addressing is copied, and the caller may drop its own.
    device_ = device;
    dataLink_ = dataLink;
    networkParameters_ = *networkParameters;
}

void BACnetStackRespondingStateMachineCurrentState::SetInvokeId(std::uint8_t invokeId) {
    invokeId_ = invokeId;
    // Invoke id 0 is a valid one, so a separate flag tells it from none being set.
    invokeIdPresent_ = true;
}

bool BACnetStackRespondingStateMachineCurrentState::InsertIncomingPacketAndTakeOwnership(BACnetPacket* packet) {
    return TakePacket(requestPacket_, packet, BACNET_LOG_SITE);
}

bool BACnetStackRespondingStateMachineCurrentState::InsertOutgoingPacketAndTakeOwnership(BACnetPacket* packet) {
    return TakePacket(responsePacket_, packet, BACNET_LOG_SITE);
}

bool BACnetStackRespondingStateMachineCurrentState::InsertSegmentAndTakeControl(std::uint32_t sequenceNumber,
                                                                                BACnetPacket* segment,
                                                                                std::uint64_t deadline) {
    if (segment == nullptr || !segment->IsValid()) {
        BACNET_LOG_ERROR("Segment is not valid");
        return false;
    }
    // Tested before anything is stored, so the segment already held and the deadline stay as they
    // were. The caller must not touch its packet after this refusal.
    if (segments_.contains(sequenceNumber)) {
        BACNET_LOG_ERROR("Duplicate sequenceNumber=[%u] - a segment is already tracked for it", sequenceNumber);
        delete segment;
        return false;
    }
    segments_.emplace(sequenceNumber, std::unique_ptr<BACnetPacket>(segment));
    segmentDeadline_ = deadline;
    return true;
}

BACnetPacket* BACnetStackRespondingStateMachineCurrentState::GetSegment(std::uint32_t sequenceNumber) const {
    const auto found = segments_.find(sequenceNumber);
    return found == segments_.end() ? nullptr : found->second.get();
}

void BACnetStackRespondingStateMachineCurrentState::FreeAcknowledgedSegments(std::uint8_t sequenceNumber) {
    // The upper bound makes the range include sequenceNumber itself: with 0 to 5 stored, an
    // acknowledgement of 3 frees four segments. A repeat of it finds none and adds 0. The count
    // comes before the erase, which invalidates the iterators it needs.
    const auto end = segments_.upper_bound(sequenceNumber);
    acknowledged_ = static_cast<std::uint8_t>(acknowledged_ + std::distance(segments_.begin(), end));
    segments_.erase(segments_.begin(), end);
}

bool BACnetStackRespondingStateMachineCurrentState::InResponseWindow(std::uint8_t sequenceNumber) const {
    // The cast makes the distance wrap: with initial 250 and window 10, number 3 is 9 away and
    // inside, while 4 is 10 away and outside. A number just before initial gives 255, and a window
    // of 0 holds nothing.
    return static_cast<std::uint8_t>(sequenceNumber - responseInitial_) < responseActualWindow_;
}

// The acknowledged count is left alone, so GetRemainingSegments starts from the full total only if
// nothing has been acknowledged since Reset.
void BACnetStackRespondingStateMachineCurrentState::SetSegmentationState(
    std::uint16_t segmentSize, std::uint8_t totalSegments, std::uint8_t retryCount, std::uint8_t initialSequenceNumber,
    std::uint8_t proposedWindowSize, std::uint8_t actualWindowSize, std::uint64_t segmentDeadline) {
    segmentSize_ = segmentSize;
    totalSegments_ = totalSegments;
    responseRetryCount_ = retryCount;
    responseInitial_ = initialSequenceNumber;
    responseProposedWindow_ = proposedWindowSize;
    responseActualWindow_ = actualWindowSize;
    segmentDeadline_ = segmentDeadline;
}

bool BACnetStackRespondingStateMachineCurrentState::IsDuplicateInWindow(std::uint8_t sequenceNumber,
                                                                        std::uint8_t initial, std::uint8_t last) {
    // Without this, a repeat of initial would give 0 <= 0 and count as a duplicate. Otherwise
    // initial itself is included: with initial 254 and last 1 the span is 3, so 254 and 0 are
    // duplicates (distances 0 and 2) and 2 is not (distance 4).
    if (last == initial) {
        return false;
    }
    return static_cast<std::uint8_t>(sequenceNumber - initial) <= static_cast<std::uint8_t>(last - initial);
}

void BACnetStackRespondingStateMachineCurrentState::SetDataAttributes(
    std::span<const BACnetSCHeaderOption> dataAttributes) {
    dataAttributes_.assign(dataAttributes.begin(), dataAttributes.end());
}

bool BACnetStackRespondingStateMachineCurrentState::MatchesFirstSegment(
    const BACnetConfirmedRequestPDU* segment, std::span<const BACnetSCHeaderOption> dataAttributes) const {
    if (segment == nullptr) {
        return false;
    }
    // Joining a segment overwrites most of these fields, so the test has to come before
    // AppendReceivedSegmentBytes, or the segment would largely be compared with itself. While each
    // segment passes before it is joined, the fields still equal the first one's.
    const BACnetConfirmedRequestPDU& first = requestAccumulator_;
    return segment->GetInvokeId() == first.GetInvokeId() && segment->GetServiceChoice() == first.GetServiceChoice() &&
           segment->GetMaxSegmentsAccepted() == first.GetMaxSegmentsAccepted() &&
           segment->GetMaxApduLengthAccepted() == first.GetMaxApduLengthAccepted() &&
           segment->IsSegmentedResponseAccepted() == first.IsSegmentedResponseAccepted() &&
           BACnetSCHeaderOption::HaveSameMustUnderstandOptions(dataAttributes, dataAttributes_);
}

bool BACnetStackRespondingStateMachineCurrentState::AppendReceivedSegmentBytes(
    const BACnetConfirmedRequestPDU* segment) {
    if (segment == nullptr || !segment->IsValid() || !segment->IsSegmentedMessage()) {
        BACNET_LOG_ERROR("Segment does not exist or was not decoded as a segmented Confirmed-Request");
        return false;
    }
    requestAccumulator_.SetInvokeId(segment->GetInvokeId());
    requestAccumulator_.SetMaxApduLengthAccepted(segment->GetMaxApduLengthAccepted());
    requestAccumulator_.SetMaxSegmentsAccepted(segment->GetMaxSegmentsAccepted());
    requestAccumulator_.SetSegmentedResponseAccepted(segment->IsSegmentedResponseAccepted());
    const BACnetStackMemoryBuffer* octets = segment->GetApduMemoryBuffer();
    const std::uint16_t length = octets == nullptr ? 0 : octets->GetLength();
    // A total of exactly 65000 octets is accepted; with 64000 joined, a segment of 1400 is refused
    // and the joined octets stay unchanged.
    if (std::uint32_t{length} + receivedOctets_.GetLength() > STACK_OPTION_MAX_RECEIVED_SEGMENTED_REQUEST_SIZE) {
        BACNET_LOG_ERROR(
            "Received segmented request would exceed STACK_OPTION_MAX_RECEIVED_SEGMENTED_REQUEST_SIZE=[%u] "
            "bytes - refusing the segment",
            STACK_OPTION_MAX_RECEIVED_SEGMENTED_REQUEST_SIZE);
        return false;
    }
    const bool first = receivedOctets_.GetLength() == 0;
    if (first) {
        requestAccumulator_.SetServiceChoice(segment->GetServiceChoice());
    }
    // The length is 0 when there is no buffer, so octets is not dereferenced then, and a segment
    // without octets still succeeds.
    if (length != 0 && !receivedOctets_.Insert(octets->GetData(), length, true)) {
        BACNET_LOG_ERROR("%s", first ? "Failed to store the first segment's bytes in the accumulator"
                                     : "Failed to append a later segment's bytes to the accumulator");
        return false;
    }
    return true;
}

BACnetConfirmedRequestPDU* BACnetStackRespondingStateMachineCurrentState::TakeAssembledReceivedRequestPDU() {
    if (!requestAccumulator_.SetApduMemoryBuffer(&receivedOctets_)) {
        return nullptr;
    }
    BACnetConfirmedServiceRequest* request = requestAccumulator_.GetServiceRequestFromMemoryBufferAndTakeControl();
    if (request == nullptr) {
        return nullptr;
    }
    if (!requestAccumulator_.SetServiceRequestAndTakeControl(request)) {
        BACNET_LOG_ERROR("Failed to attach the reassembled service request to the accumulator");
        delete request;
        return nullptr;
    }
    // Cleared before the copy is made, so the PDU handed out is an unsegmented one. The
    // accumulator itself stays with this record until Reset, apart from the copy that the caller
    // owns.
    requestAccumulator_.SetSegmentedMessage(false);
    auto* assembled = new (std::nothrow) BACnetConfirmedRequestPDU(requestAccumulator_);
    if (assembled == nullptr) {
        BACNET_LOG_ERROR("Out of memory building the reassembled Confirmed-Request PDU");
    }
    return assembled;
}

}  // namespace ZyrBACnetStack
