#pragma once

#include "stack/app/BACnetStackTransactionTimer.h"
#include "stack/encoding/BACnetStackMemoryBuffer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetSCHeaderOption.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ZyrBACnetStack {

class BACnetComplexACKPDU;
class BACnetConfirmedServiceACK;

// One segmented Complex-ACK being reassembled: the service choice of its
// first segment, the service octets joined so far, where the window of
// segments the client acknowledges at once begins and how wide it is, the
// segment timer, and the header options of the first segment, which every
// later one must match.
class ReceivedSegmentedResponseValue {
    BACNET_LOG_CLASS(ReceivedSegmentedResponseValue)
public:
    // The most service octets of one answer.
    static constexpr std::uint32_t kMaxOctets = 65000;
    static constexpr std::uint16_t kNoSegment = 0xFFFF;

    // Joins the segment's octets; false (logged) for a segment without
    // octets, when room for them cannot be had, or when the answer would
    // grow past kMaxOctets.
    bool AppendSegmentBytes(const BACnetComplexACKPDU& segment);
    // The ACK the joined octets decode to, owned by the caller; null when
    // they do not decode.
    BACnetConfirmedServiceACK* DecodeServiceAck() const;
    void Reset();
    // The segment timer.
    BACnetStackTransactionTimer& Timer() { return timer_; }

    BACnetStackMemoryBuffer& GetOctets() { return octets_; }
    std::uint8_t GetServiceChoice() const { return serviceChoice_; }
    std::uint16_t GetLastSequenceNumber() const { return lastSequenceNumber_; }
    std::uint32_t GetSegmentsJoined() const { return segmentsJoined_; }
    std::uint8_t GetInitialSequenceNumber() const { return initialSequenceNumber_; }
    void SetInitialSequenceNumber(std::uint8_t sequenceNumber) { initialSequenceNumber_ = sequenceNumber; }
    std::uint8_t GetActualWindowSize() const { return actualWindowSize_; }
    void SetActualWindowSize(std::uint8_t windowSize) { actualWindowSize_ = windowSize; }
    std::uint8_t GetDuplicateCount() const { return duplicateCount_; }
    void SetDuplicateCount(std::uint8_t count) { duplicateCount_ = count; }
    const std::vector<BACnetSCHeaderOption>& GetDataAttributes() const { return dataAttributes_; }
    void SetDataAttributes(std::span<const BACnetSCHeaderOption> dataAttributes) {
        dataAttributes_.assign(dataAttributes.begin(), dataAttributes.end());
    }

private:
    BACnetStackMemoryBuffer octets_;
    std::uint8_t serviceChoice_ = 0;
    std::uint16_t lastSequenceNumber_ = kNoSegment;
    std::uint8_t initialSequenceNumber_ = 0;
    std::uint8_t actualWindowSize_ = 1;
    std::uint8_t duplicateCount_ = 0;
    BACnetStackTransactionTimer timer_;
    std::uint32_t segmentsJoined_ = 0;
    std::vector<BACnetSCHeaderOption> dataAttributes_;
};

}  // namespace ZyrBACnetStack
