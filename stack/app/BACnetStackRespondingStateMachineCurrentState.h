#pragma once

#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/encoding/BACnetStackMemoryBuffer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetSCHeaderOption.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAppDevice;
class BACnetDataLink;
class BACnetPacket;
class BACnetRespondingStateMachine;

// The most octets of service request that the segments of one received
// request may join to.
inline constexpr std::uint32_t STACK_OPTION_MAX_RECEIVED_SEGMENTED_REQUEST_SIZE = 65000;

// One transaction of the responding state machine: its state, the request
// being answered, the segments of a request being received or of a response
// being sent, the two timers and the addressing of the transaction. It owns
// every packet it holds; Reset frees them and returns it to Idle, keeping
// its record number and owner.
class BACnetStackRespondingStateMachineCurrentState {
    BACNET_LOG_CLASS(BACnetStackRespondingStateMachineCurrentState)
public:
    enum State : std::uint8_t { kIdle = 0, kSegmentedRequest = 1, kAwaitResponse = 2, kSegmentedResponse = 3 };

    BACnetStackRespondingStateMachineCurrentState();
    ~BACnetStackRespondingStateMachineCurrentState();
    BACnetStackRespondingStateMachineCurrentState(const BACnetStackRespondingStateMachineCurrentState&) = delete;
    BACnetStackRespondingStateMachineCurrentState& operator=(const BACnetStackRespondingStateMachineCurrentState&) =
        delete;

    void Reset();

    std::uint8_t GetCurrentState() const { return state_; }
    // A state above 3 is refused; a change is told to the owner.
    bool SetCurrentState(std::uint8_t state);
    std::uint32_t GetRecordNumber() const { return recordNumber_; }
    void SetRecordNumber(std::uint32_t recordNumber) { recordNumber_ = recordNumber; }
    void SetOwner(BACnetRespondingStateMachine* owner) { owner_ = owner; }

    // The device, the data link and a copy of the addressing; nothing
    // changes without network parameters.
    void SetServices(BACnetAppDevice* device, BACnetDataLink* dataLink,
                     const BACnetNetworkParameters* networkParameters);
    BACnetAppDevice* GetDevice() const { return device_; }
    BACnetDataLink* GetDataLink() const { return dataLink_; }
    BACnetNetworkParameters* GetNetworkParameters() { return &networkParameters_; }

    bool HasInvokeId() const { return invokeIdPresent_; }
    std::uint8_t GetInvokeId() const { return invokeId_; }
    void SetInvokeId(std::uint8_t invokeId);

    // The request being answered, and the whole Complex-ACK of a segmented
    // response; each replaces (and frees) the packet held before.
    bool InsertIncomingPacketAndTakeOwnership(BACnetPacket* packet);
    bool InsertOutgoingPacketAndTakeOwnership(BACnetPacket* packet);
    BACnetPacket* GetRequestPacket() const { return requestPacket_.get(); }
    BACnetPacket* GetResponsePacket() const { return responsePacket_.get(); }

    // --- the segments of a response being sent --------------------------
    // Stores a valid segment under its sequence number and sets the segment
    // deadline. A number already stored is refused and the packet deleted;
    // an invalid packet is refused and stays the caller's.
    bool InsertSegmentAndTakeControl(std::uint32_t sequenceNumber, BACnetPacket* segment, std::uint64_t deadline);
    // The stored segment of that number, or null.
    BACnetPacket* GetSegment(std::uint32_t sequenceNumber) const;
    const std::map<std::uint32_t, std::unique_ptr<BACnetPacket>>& GetSegments() const { return segments_; }
    // Deletes every stored segment numbered up to `sequenceNumber`, counting
    // each as acknowledged.
    void FreeAcknowledgedSegments(std::uint8_t sequenceNumber);
    std::uint8_t GetRemainingSegments() const { return static_cast<std::uint8_t>(totalSegments_ - acknowledged_); }
    // Whether `sequenceNumber` lies in the window the client was last given.
    bool InResponseWindow(std::uint8_t sequenceNumber) const;
    void SetSegmentationState(std::uint16_t segmentSize, std::uint8_t totalSegments, std::uint8_t retryCount,
                              std::uint8_t initialSequenceNumber, std::uint8_t proposedWindowSize,
                              std::uint8_t actualWindowSize, std::uint64_t segmentDeadline);

    std::uint16_t GetSegmentSize() const { return segmentSize_; }
    std::uint8_t GetTotalSegments() const { return totalSegments_; }
    std::uint8_t GetAcknowledgedSegments() const { return acknowledged_; }
    std::uint8_t GetResponseRetryCount() const { return responseRetryCount_; }
    void SetResponseRetryCount(std::uint8_t count) { responseRetryCount_ = count; }
    std::uint8_t GetResponseInitialSequenceNumber() const { return responseInitial_; }
    void SetResponseInitialSequenceNumber(std::uint8_t sequenceNumber) { responseInitial_ = sequenceNumber; }
    std::uint8_t GetResponseProposedWindowSize() const { return responseProposedWindow_; }
    std::uint8_t GetResponseActualWindowSize() const { return responseActualWindow_; }
    void SetResponseActualWindowSize(std::uint8_t windowSize) { responseActualWindow_ = windowSize; }

    // --- the segments of a request being received ------------------------
    // Whether (sequenceNumber − initial) mod 256 ≤ (last − initial) mod 256,
    // never when last and initial are the same.
    static bool IsDuplicateInWindow(std::uint8_t sequenceNumber, std::uint8_t initial, std::uint8_t last);
    // Keeps a copy of the header options of the first segment (none: empty).
    void SetDataAttributes(std::span<const BACnetSCHeaderOption> dataAttributes);
    // Whether a segment carries the first segment's invoke id, service
    // choice, max-segments and max-APDU codes, segmented-response-accepted
    // bit and must-understand header options (in any order).
    bool MatchesFirstSegment(const BACnetConfirmedRequestPDU* segment,
                             std::span<const BACnetSCHeaderOption> dataAttributes) const;
    // Joins a segment's octets to those received before, at most
    // STACK_OPTION_MAX_RECEIVED_SEGMENTED_REQUEST_SIZE in all, and keeps its
    // header fields.
    bool AppendReceivedSegmentBytes(const BACnetConfirmedRequestPDU* segment);
    // The unsegmented request rebuilt from the joined octets, with the header
    // fields of the last segment; owned by the caller, null on failure.
    BACnetConfirmedRequestPDU* TakeAssembledReceivedRequestPDU();

    std::uint8_t GetRequestLastSequenceNumber() const { return requestLast_; }
    void SetRequestLastSequenceNumber(std::uint8_t sequenceNumber) { requestLast_ = sequenceNumber; }
    std::uint8_t GetRequestInitialSequenceNumber() const { return requestInitial_; }
    void SetRequestInitialSequenceNumber(std::uint8_t sequenceNumber) { requestInitial_ = sequenceNumber; }
    std::uint8_t GetRequestActualWindowSize() const { return requestActualWindow_; }
    void SetRequestActualWindowSize(std::uint8_t windowSize) { requestActualWindow_ = windowSize; }
    std::uint8_t GetDuplicateCount() const { return duplicateCount_; }
    void SetDuplicateCount(std::uint8_t count) { duplicateCount_ = count; }

    // --- timers, in seconds of the host's clock; 0 is none ---------------
    std::uint64_t GetReplyDeadline() const { return replyDeadline_; }
    void SetReplyDeadline(std::uint64_t deadline) { replyDeadline_ = deadline; }
    std::uint64_t GetSegmentDeadline() const { return segmentDeadline_; }
    void SetSegmentDeadline(std::uint64_t deadline) { segmentDeadline_ = deadline; }

private:
    std::uint8_t state_ = kIdle;
    std::uint32_t recordNumber_ = 0;
    BACnetRespondingStateMachine* owner_ = nullptr;
    bool invokeIdPresent_ = false;
    std::uint8_t invokeId_ = 0;
    std::unique_ptr<BACnetPacket> requestPacket_;
    std::unique_ptr<BACnetPacket> responsePacket_;
    std::uint64_t replyDeadline_ = 0;
    BACnetAppDevice* device_ = nullptr;
    BACnetDataLink* dataLink_ = nullptr;
    BACnetNetworkParameters networkParameters_;
    std::uint16_t segmentSize_ = 0;
    std::uint8_t responseRetryCount_ = 0;
    std::uint8_t responseInitial_ = 0;
    std::uint8_t responseProposedWindow_ = 0;
    std::uint8_t responseActualWindow_ = 0;
    std::uint64_t segmentDeadline_ = 0;
    std::uint8_t totalSegments_ = 0;
    std::uint8_t acknowledged_ = 0;
    std::map<std::uint32_t, std::unique_ptr<BACnetPacket>> segments_;
    // The header fields of a request being received; its joined octets.
    BACnetConfirmedRequestPDU requestAccumulator_;
    BACnetStackMemoryBuffer receivedOctets_;
    std::vector<BACnetSCHeaderOption> dataAttributes_;
    std::uint8_t requestLast_ = 0;
    std::uint8_t requestInitial_ = 0;
    std::uint8_t requestActualWindow_ = 0;
    std::uint8_t duplicateCount_ = 0;
};

}  // namespace ZyrBACnetStack
