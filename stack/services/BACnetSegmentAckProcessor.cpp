/*
 * Moves a segmented outgoing request forward when the server acknowledges a window. The invoke id
 * and peer find the record in the sent-request table; the acknowledged sequence number then
 * decides between restarting the timer, ending segmented mode and sending the next window. New
 * segments are cut from the whole packet retained in the record, sent one by one, and kept in the
 * record with the new window and deadline. The table is shared state, changed here only through
 * its own methods.
 */
#include "stack/services/BACnetSegmentAckProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetApplicationEntry.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetSegmentACKPDU.h"
#include "stack/app/BACnetStackSentConfirmedRequests.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetStackClock.h"

#include <memory>
#include <utility>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint64_t kMillisecondsPerSecond = 1000;

// False marks the final segment; a packet without a confirmed request PDU also counts as final,
// which stops the sending loop.
bool CarriesMoreFollows(const BACnetPacket& segment) {
    const BACnetConfirmedRequestPDU* request = segment.GetConfirmedRequestPDU();
    return request != nullptr && request->IsMoreFollows();
}

}  // namespace

void BACnetSegmentAckProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                        BACnetSegmentACKPDU* pdu, BACnetDataLink* dataLink,
                                        BACnetNetworkParameters* networkParameters) {
    BACnetDatabase* database = BACnetDatabase::Of(BACnetApplicationEntry::DatabaseOf(dataLink));
    const char* missing = callbacks == nullptr           ? "Callback interface does not exist"
                          : device == nullptr            ? "Device does not exist"
                          : pdu == nullptr               ? "SegmentAck does not exist"
                          : dataLink == nullptr          ? "Datalink does not exist"
                          : networkParameters == nullptr ? "Network parameters do not exist"
                          : database == nullptr          ? "Database does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    if (!pdu->IsServer()) {
        return;
    }
    BACnetStackSentConfirmedRequests* table = database->GetSentConfirmedRequests();
    if (table == nullptr) {
        return;
    }
    const std::uint8_t invokeId = pdu->GetInvokeId();
    const BACnetStackNetworkKey peer = BACnetDataLink::GetAnswerPeer(*networkParameters);
    SentConfirmedRequestValue* request = table->GetRequest(invokeId, peer);
    // A record that has already left segmented mode is waiting for its answer, so a late
    // Segment-ACK must not reopen its window.
    if (request == nullptr || !request->segmentedMode) {
        return;
    }
    const bool clock = BACnetStackClock::HasMonotonicTime(callbacks);
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks);
    // The timeout is in milliseconds and the clock in seconds, so the division drops the fraction:
    // 2500 adds 2. Without a monotonic clock the deadline is 0.
    const std::uint64_t segmentDeadline = clock ? now + device->GetApduSegmentTimeout() / kMillisecondsPerSecond : 0;
    const std::uint8_t acknowledged = pdu->GetSequenceNumber();
    if (!BACnetStackSentConfirmedRequests::InWindow(acknowledged, request->initialSequenceNumber,
                                                    request->actualWindowSize)) {
        table->SetSegmentDeadline(invokeId, peer, segmentDeadline);
        return;
    }
    if (request->lastSegmentSent) {
        table->EndSegmentedMode(invokeId, peer, now, callbacks);
        return;
    }
    // Sequence numbers are 8 bits wide and wrap, while segment indexes keep counting. The cast
    // keeps the distance right across the wrap: with initial index and sequence number both 254
    // and 1 acknowledged, the distance is 3 and the next index is 254 + 3 + 1 = 258, sent as
    // sequence number 2.
    const std::uint32_t next =
        request->initialSegmentIndex + static_cast<std::uint8_t>(acknowledged - request->initialSequenceNumber) + 1;
    const std::uint8_t window = pdu->GetActualWindowSize();
    // Gives up the whole request: the record is removed and the host is told of an abort raised on
    // the client side. `request` was obtained from that record, so the callers return at once and
    // do not touch it again.
    const auto fail = [&] {
        table->RemoveRequest(invokeId, peer);
        BACnetApplicationEntry::Of(*dataLink)->ReportClientAbort(*dataLink, invokeId, BACnetAbortReasonCode::kOther,
                                                                 *networkParameters);
    };
    if (request->requestPacket == nullptr) {
        BACNET_LOG_ERROR("SEGMENTED_REQUEST(client) transaction has no retained outgoing packet, invokeId=[%u]",
                         static_cast<unsigned>(invokeId));
        fail();
        return;
    }
    // FillWindow: the segments from `next` on, as many as the window holds.
    const BACnetPacket& whole = *request->requestPacket;
    SentConfirmedRequestValue::SegmentMap sent;
    bool lastSent = false;
    // Stops at the window's end or after the final segment, whichever comes first. With next 258
    // and a window of 4, indexes 258 to 261 go out, unless one of them is the last of the request.
    for (std::uint32_t index = next; index < next + window && !lastSent; ++index) {
        std::unique_ptr<BACnetPacket> segment(
            whole.CreateSegment(index, whole.GetMaxApduLength(), request->proposedWindowSize));
        if (segment == nullptr) {
            // Failing on the first segment means no progress is possible, so the request is
            // abandoned. After at least one success the loop just ends, and the segments already
            // sent are recorded below.
            if (sent.empty()) {
                BACNET_LOG_ERROR(
                    "Failed to create the next segment for SEGMENTED_REQUEST(client), invokeId=[%u], "
                    "sequenceNumber=[%u]",
                    static_cast<unsigned>(invokeId), index % 256);
                fail();
                return;
            }
            break;
        }
        if (!dataLink->ProcessOutgoingPacket(device, networkParameters, segment.get())) {
            BACNET_LOG_ERROR(
                "Failed to send the next segment for SEGMENTED_REQUEST(client), invokeId=[%u], "
                "sequenceNumber=[%u]",
                static_cast<unsigned>(invokeId), index % 256);
            // Unlike a segment that cannot be created, a failed send does not abandon the request:
            // with nothing sent, the record keeps its old window and deadline.
            if (sent.empty()) {
                return;
            }
            break;
        }
        // Must be read before the move on the next line, which leaves `segment` empty.
        lastSent = !CarriesMoreFollows(*segment);
        sent.emplace(index, std::move(segment));
    }
    // Hands the sent segments over to the record, keyed by index. `lastSent` becomes the flag that
    // makes a later acknowledgement within the window end segmented mode instead of sending more.
    table->UpdateSegmentWindow(invokeId, peer, next, window, 0, segmentDeadline, lastSent, std::move(sent));
}

}  // namespace ZyrBACnetStack
