/*
 * Joins the service octets of a segmented answer into one buffer and, once the caller has appended
 * the last segment, decodes them as a single ACK. AppendSegmentBytes does not compare sequence
 * numbers, so the caller must pass segments in order and without duplicates, and call Reset before
 * reusing the object for another answer.
 */
#include "stack/app/ReceivedSegmentedResponseValue.h"

#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"

#include <memory>

namespace ZyrBACnetStack {

bool ReceivedSegmentedResponseValue::AppendSegmentBytes(const BACnetComplexACKPDU& segment) {
    const BACnetStackMemoryBuffer* octets = segment.GetApduMemoryBuffer();
    if (octets == nullptr) {
        BACNET_LOG_ERROR("Segment does not exist or carries no raw payload bytes to accumulate");
        return false;
    }
    // Checked before Insert, so a refusal changes nothing: with 64,900 octets held, 200 more are
    // refused and 100 more just fit.
    if (std::uint32_t{octets_.GetLength()} + octets->GetLength() > kMaxOctets) {
        BACNET_LOG_ERROR(
            "Received segmented response exceeds STACK_OPTION_MAX_RECEIVED_SEGMENTED_RESPONSE_SIZE=[%u] "
            "bytes - abandoning reassembly",
            kMaxOctets);
        return false;
    }
    // Read before Insert, after which the length no longer tells the first segment apart.
    const bool first = octets_.GetLength() == 0;
    if (!octets_.Insert(octets->GetData(), octets->GetLength(), true)) {
        BACNET_LOG_ERROR("%s", first ? "Failed to store the first segment's bytes in the accumulator"
                                     : "Failed to append a later segment's bytes to the accumulator");
        return false;
    }
    if (first) {
        serviceChoice_ = static_cast<std::uint8_t>(segment.GetServiceChoice());
    }
    // Updated only once the octets are stored, so a failed segment is not counted.
    lastSequenceNumber_ = segment.GetSequenceNumber();
    ++segmentsJoined_;
    return true;
}

BACnetConfirmedServiceACK* ReceivedSegmentedResponseValue::DecodeServiceAck() const {
    std::unique_ptr<BACnetConfirmedServiceACK> ack(
        BACnetConfirmedServiceACK::BACnetConfirmedServiceACKFactory(serviceChoice_));
    if (ack == nullptr) {
        BACNET_LOG_ERROR("No service ack for the reassembled answer's service choice=[%s]",
                         BACnetLogName::ConfirmedService(serviceChoice_).Text());
        return nullptr;
    }
    BACnetStackErrorContainer error;
    if (ack->Decode(octets_.GetData(), octets_.GetLength(), &error) == 0) {
        BACNET_LOG_ERROR("Failed to decode the serviceAck from the memory buffer");
        return nullptr;
    }
    // On the earlier returns the unique_ptr deletes the ACK.
    return ack.release();
}

void ReceivedSegmentedResponseValue::Reset() {
    octets_.Release();
    serviceChoice_ = 0;
    // Lies outside the one-octet sequence numbers 0..255, so it matches no real segment.
    lastSequenceNumber_ = kNoSegment;
    initialSequenceNumber_ = 0;
    actualWindowSize_ = 1;
    duplicateCount_ = 0;
    timer_.Clear();
    segmentsJoined_ = 0;
    dataAttributes_.clear();
}

}  // namespace ZyrBACnetStack
