#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/objects/BACnetStackLogBuffer.h"
#include "stack/parameters/BACnetReadRangeACK.h"
#include "stack/parameters/BACnetReadRangeRequest.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>

namespace ZyrBACnetStack {

// The ReadRange answer of a log's Log_Buffer held in a BACnetStackLogBuffer
// of `Record` (a class with GetTimestamp() giving a BACnetDateTime).
//
// Records are numbered by position from 1 at the oldest; by sequence number
// the newest is Total_Record_Count and the numbers count back from it, 1
// following 4294967295. At most kMaxItems records are returned. Result
// flags: first-item when the oldest record is among those returned,
// last-item when the newest is, more-items when records that the request
// asked for were not returned. First_Sequence_Number is given for the
// sequence-number and time ranges when records are returned.
template <typename Record>
class BACnetStackLogBufferReadRange {
    BACNET_LOG_CLASS(BACnetStackLogBufferReadRange)
public:
    static constexpr std::uint32_t kMaxItems = 50;
    static constexpr std::uint64_t kSequenceModulus = 0xFFFFFFFFULL;

    // False with nothing recorded for a missing container, a count of 0 or
    // an unknown range type; false with an abort when a record cannot be
    // copied into the acknowledgement.
    static bool Answer(const BACnetStackLogBuffer<Record>& ring, std::uint32_t totalRecordCount, std::uint8_t rangeType,
                       std::uint32_t reference, const BACnetDateTime* referenceTime, std::int16_t count,
                       BACnetStackErrorContainer* errorContainer, BACnetReadRangeACK* ack) {
        if (errorContainer == nullptr) {
            BACNET_LOG_ERROR_IN("HandleReadRangeRequest", "error storage does not exist");
            return false;
        }
        if (ack == nullptr) {
            BACNET_LOG_ERROR_IN("HandleReadRangeRequest", "read range ack does not exist");
            return false;
        }
        const std::uint64_t records = ring.GetCount();
        if (rangeType == BACnetReadRangeRequest::kNoRange) {
            const auto taken = static_cast<std::uint32_t>(std::min<std::uint64_t>(records, kMaxItems));
            return Fill(ring, totalRecordCount, 0, taken, false, records > taken, errorContainer, ack);
        }
        if (rangeType != BACnetReadRangeRequest::kByPosition &&
            rangeType != BACnetReadRangeRequest::kBySequenceNumber && rangeType != BACnetReadRangeRequest::kByTime) {
            return false;
        }
        if (count == 0) {
            BACNET_LOG_ERROR_IN("HandleReadRangeRequest", "count cannot be zero");
            return false;
        }
        // The position (1 from the oldest) the range starts or ends at.
        std::optional<std::uint64_t> position;
        bool numbered = false;
        switch (rangeType) {
            case BACnetReadRangeRequest::kByPosition:
                if (reference != 0 && reference <= records) {
                    position = reference;
                }
                break;
            case BACnetReadRangeRequest::kBySequenceNumber:
                numbered = true;
                position = PositionOfSequenceNumber(records, totalRecordCount, reference);
                break;
            default:
                if (referenceTime == nullptr) {
                    BACNET_LOG_ERROR_IN("HandleReadRangeRequest", "referenceTime does not exist");
                    return false;
                }
                numbered = true;
                position = PositionByTime(ring, *referenceTime, count > 0);
                break;
        }
        if (!position.has_value()) {
            return ack->SetEmptyResponse();
        }
        const std::uint64_t wanted = static_cast<std::uint64_t>(std::abs(static_cast<int>(count)));
        const std::uint64_t limit = std::min<std::uint64_t>(wanted, kMaxItems);
        std::uint64_t first = 0;
        std::uint64_t taken = 0;
        bool more = false;
        if (count > 0) {
            first = *position - 1;
            taken = std::min(limit, records - first);
            more = taken < wanted && first + taken < records;
        } else {
            taken = std::min(limit, *position);
            first = *position - taken;
            more = taken < wanted && first > 0;
        }
        return Fill(ring, totalRecordCount, first, static_cast<std::uint32_t>(taken), numbered, more, errorContainer,
                    ack);
    }

    // The sequence number of record `index` (0 the oldest) of `records`.
    static std::uint32_t SequenceNumberOf(std::uint64_t records, std::uint32_t totalRecordCount, std::uint64_t index) {
        const std::uint64_t back = (records - 1 - index) % kSequenceModulus;
        const std::uint64_t newest = totalRecordCount == 0 ? kSequenceModulus : totalRecordCount;
        return static_cast<std::uint32_t>((newest - 1 + kSequenceModulus - back) % kSequenceModulus + 1);
    }

private:
    static std::optional<std::uint64_t> PositionOfSequenceNumber(std::uint64_t records, std::uint32_t totalRecordCount,
                                                                 std::uint32_t sequenceNumber) {
        if (records == 0 || sequenceNumber == 0 || totalRecordCount == 0) {
            return std::nullopt;
        }
        const std::uint64_t back = (totalRecordCount + kSequenceModulus - sequenceNumber) % kSequenceModulus;
        if (back >= records) {
            return std::nullopt;
        }
        return records - back;
    }

    // Forward: the oldest record stamped after `time`; backward: the newest
    // stamped before it.
    static std::optional<std::uint64_t> PositionByTime(const BACnetStackLogBuffer<Record>& ring,
                                                       const BACnetDateTime& time, bool forward) {
        const std::uint64_t records = ring.GetCount();
        if (forward) {
            for (std::uint64_t i = 0; i < records; ++i) {
                if (time < ring.At(i).GetTimestamp()) {
                    return i + 1;
                }
            }
            return std::nullopt;
        }
        for (std::uint64_t i = records; i > 0; --i) {
            if (ring.At(i - 1).GetTimestamp() < time) {
                return i;
            }
        }
        return std::nullopt;
    }

    static bool Fill(const BACnetStackLogBuffer<Record>& ring, std::uint32_t totalRecordCount, std::uint64_t first,
                     std::uint32_t taken, bool numbered, bool more, BACnetStackErrorContainer* errorContainer,
                     BACnetReadRangeACK* ack) {
        const std::uint64_t records = ring.GetCount();
        const std::uint32_t firstSequenceNumber = records == 0 ? 0 : SequenceNumberOf(records, totalRecordCount, first);
        for (std::uint64_t i = first; i < first + taken; ++i) {
            const Record& record = ring.At(i);
            auto* copy = new (std::nothrow) Record(record);
            // Memory can run out inside the copy too, which then holds less
            // than the record (and encodes shorter).
            if (copy == nullptr || copy->GetEncodedLength() != record.GetEncodedLength()) {
                delete copy;
                BACNET_LOG_ERROR_IN("InsertClonedRecordOrFail", "Failed to clone the log record for ReadRange");
                errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
                return false;
            }
            if (!ack->InsertItemDataAndTakeControl(copy, numbered, firstSequenceNumber)) {
                delete copy;
                BACNET_LOG_ERROR_IN("InsertClonedRecordOrFail",
                                    "Failed to insert the cloned log record into the ReadRange ACK");
                errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
                return false;
            }
        }
        const bool firstItem = records == 0 || (taken > 0 && first == 0);
        const bool lastItem = records == 0 || (taken > 0 && first + taken == records);
        if (!ack->SetResultFlags(firstItem, lastItem, more)) {
            BACNET_LOG_ERROR_IN("HandleReadRangeRequest", "failed to set the result flags");
            return false;
        }
        if (!ack->SetItemCount(taken)) {
            BACNET_LOG_ERROR_IN("HandleReadRangeRequest", "failed to set the item count");
            return false;
        }
        return true;
    }
};

}  // namespace ZyrBACnetStack
