/*
 * Answers a ReadRange request with the list items that fit what the requester can receive. Process
 * checks the object and property, answers reference 0 of a log buffer at once with an empty ACK,
 * and otherwise lets BACnetListReadRange fill the ACK. GetAckLimit then gives the octets
 * available, and the items are trimmed to it before the ACK goes to the PDU. Selection has to come
 * before trimming, since the cut works on the items already in the ACK.
 */
#include "stack/services/BACnetReadRangeProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/objects/BACnetListReadRange.h"
#include "stack/parameters/BACnetReadRangeACK.h"
#include "stack/parameters/BACnetReadRangeRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"

#include <algorithm>

namespace ZyrBACnetStack {

namespace {

// The header of an unsegmented Complex-ACK and of one segment of it.
constexpr std::uint32_t kUnsegmentedHeader = 3;
// A segment needs two octets more than an unsegmented ACK, for its sequence number and proposed
// window size.
constexpr std::uint32_t kSegmentHeader = 5;

// The casts give null for a request or reply of another type, which the input check in Process
// receives; the reply slot itself must exist.
void ProcessCall(const BACnetConfirmedServiceCall& call) {
    BACnetReadRangeProcessor::Process(
        call.callbacks, call.device, dynamic_cast<const BACnetReadRangeRequest*>(call.request), call.errorContainer,
        dynamic_cast<BACnetComplexACKPDU*>(*call.reply), call.dataLink, call.networkParameters);
}

using Processor = BACnetConfirmedServiceProcessor;

// Both the type and the property must match. Lists of other objects do not get the shortcut for
// reference 0 and go through the normal selection.
bool IsLogBuffer(std::uint16_t objectType, std::uint32_t property) {
    return property == BACnetPropertyIdentifier::kLogBuffer &&
           (objectType == BACnetObjectType::kTrendLog || objectType == BACnetObjectType::kEventLog ||
            objectType == BACnetObjectType::kTrendLogMultiple);
}

}  // namespace

std::uint32_t BACnetReadRangeProcessor::GetAckLimit(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                    const BACnetDataLink* dataLink,
                                                    const BACnetNetworkParameters* networkParameters) {
    // 0 tells Process that no limit is known, and the ACK then goes out untrimmed.
    if (dataLink == nullptr || networkParameters == nullptr) {
        return 0;
    }
    const std::uint32_t maxApdu = BACnetBusinessLogic::GetMaxAPDULength(device, callbacks, dataLink->GetDataLinkType(),
                                                                        networkParameters->GetMaxApduLengthAccepted());
    // Keeps both unsigned subtractions below from reaching zero or wrapping round; 6 is the
    // smallest APDU that yields a limit, namely 3.
    if (maxApdu <= kSegmentHeader) {
        return 0;
    }
    // An APDU of 480 octets leaves 477 for the service part.
    std::uint32_t limit = maxApdu - kUnsegmentedHeader;
    const std::uint8_t segmentation = device->GetSegmentationSupported();
    // All of these must hold before segments are counted on: the device can send them, the
    // requester takes them, and a monotonic clock is there. Otherwise the answer must fit one
    // APDU.
    if ((segmentation == BACnetSegmentation::kSegmentedBoth ||
         segmentation == BACnetSegmentation::kSegmentedTransmit) &&
        networkParameters->GetSegmentedResponseAccepted() && BACnetStackClock::HasMonotonicTime(callbacks)) {
        const std::uint32_t segments = BACnetConfirmedRequestPDU::SegmentsToSend(
            networkParameters->GetMaxSegmentsAccepted(), device->GetMaxSegmentsToSend());
        // With 480 octets and 4 segments the limit is 475 x 4 = 1900. With a single segment, 475
        // is less than the unsegmented 477, so the maximum keeps the larger figure.
        limit = std::max(limit, (maxApdu - kSegmentHeader) * segments);
    }
    return limit;
}

void BACnetReadRangeProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                       const BACnetReadRangeRequest* request, BACnetStackErrorContainer* errorContainer,
                                       BACnetComplexACKPDU* outgoing, BACnetDataLink* dataLink,
                                       const BACnetNetworkParameters* networkParameters) {
    if (!CheckServiceProcessorInputs(callbacks, device, request, outgoing, "readRangeRequest does not exist",
                                     errorContainer, BACNET_LOG_SITE)) {
        return;
    }
    const std::uint16_t objectType = request->GetObjectType();
    const std::uint32_t instance = request->GetObjectInstance();
    const std::uint32_t property = request->GetPropertyIdentifier().GetValue();
    const bool useArrayIndex = request->HasArrayIndex();
    const std::uint32_t arrayIndex = request->GetPropertyArrayIndex().GetValue();
    if (!device->ObjectAndPropertyExists(objectType, instance, property, useArrayIndex, arrayIndex, true,
                                         errorContainer)) {
        BACNET_LOG_ERROR("invalid object or property");
        // The existence check normally leaves its own error in the container; this abort only
        // covers a failure that recorded nothing.
        RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    // The ACK lives only as long as this call. It is filled and trimmed in place, and its address
    // goes to the PDU last.
    BACnetReadRangeACK ack(objectType, instance, property, useArrayIndex, arrayIndex);
    const std::uint8_t rangeType = request->GetRangeType();
    // Signed on purpose: a negative count reads backwards from the reference, and its sign later
    // decides which end of the items is kept.
    const std::int16_t count = request->GetCount();
    const bool fromTheStart =
        rangeType == BACnetReadRangeRequest::kByPosition || rangeType == BACnetReadRangeRequest::kBySequenceNumber;
    // Positions and sequence numbers in a log start at 1, so reference 0 matches no record. That
    // is answered as a success without items, not as an error. Reads by time are not caught here
    // because they carry no reference index.
    if (IsLogBuffer(objectType, property) && fromTheStart && request->GetReferenceIndex() == 0) {
        if (!ack.SetEmptyResponse()) {
            BACNET_LOG_ERROR("Failed to build the empty ReadRange-ACK for reference 0");
            RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
            return;
        }
        if (!outgoing->SetServiceAck(&ack)) {
            BACNET_LOG_ERROR("Failed to set the empty ReadRangeAck in the outgoing PDU");
            RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        }
        return;
    }
    // Only a read by time carries a reference time; for the other range types null is passed so
    // that no meaningless time is used.
    const BACnetDateTime* referenceTime =
        rangeType == BACnetReadRangeRequest::kByTime ? &request->GetReferenceTime() : nullptr;
    if (!BACnetListReadRange::GetListElementsForReadRange(
            *device, callbacks, objectType, instance, property, useArrayIndex, arrayIndex, rangeType,
            request->GetReferenceIndex(), referenceTime, count, errorContainer, &ack)) {
        BACNET_LOG_ERROR("failed to fill out the read range ack");
        RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    const std::uint32_t limit = GetAckLimit(callbacks, device, dataLink, networkParameters);
    // An unknown limit or an ACK without items needs no cut. For a count of -10 with room for six
    // items, the last six stay, those nearest the reference; for +10 it is the first six.
    if (limit != 0 && ack.GetItemData().GetNumberOfObjects() != 0 && !ack.TrimItemsToEncodedLength(limit, count < 0)) {
        BACNET_LOG_ERROR("the ReadRange-ACK could not be cut to the %u octets this requester can receive",
                         static_cast<unsigned>(limit));
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return;
    }
    if (!outgoing->SetServiceAck(&ack)) {
        BACNET_LOG_ERROR("Failed to set the ReadRangeAck in the outgoing PDU");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
    }
}

// The kComplexAck setting makes the dispatcher provide the PDU that ProcessCall casts and Process
// fills.
bool BACnetServiceProcessors::RegisterReadRange() {
    return BACnetConfirmedServiceProcessorTable::Register(
        BACnetConfirmedServiceChoice::kReadRange,
        {&ProcessCall, Processor::Reply::kComplexAck, Processor::Completion::kSetValid});
}

}  // namespace ZyrBACnetStack
