// The client side of the application layer's entry: the transactions of the
// confirmed requests the stack sends, and the answers that come back.
#include "stack/app/BACnetApplicationEntry.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetAbortPDU.h"
#include "stack/app/BACnetAppDatabase.h"
#include "stack/app/BACnetAppDevice.h"
#include "stack/app/BACnetApplicationServices.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/app/BACnetRejectPDU.h"
#include "stack/app/BACnetSegmentACKPDU.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/app/BACnetStackCertificateManagementClient.h"
#include "stack/app/BACnetStackReceivedSegmentedResponses.h"
#include "stack/app/BACnetStackSentConfirmedRequests.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPDU.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"

#include <algorithm>
#include <limits>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint64_t kMillisecondsPerSecond = 1000;
// The client waits four segment time-outs for the next segment of an answer;
// with no APDU_Segment_Timeout it takes the default of 5000 ms.
constexpr std::uint32_t kReassemblySegmentTimeoutMultiplier = 4;
constexpr std::uint32_t kDefaultApduSegmentTimeout = 5000;

bool ReceivesSegments(const BACnetAppDevice* device) {
    if (device == nullptr) {
        return false;
    }
    const std::uint8_t segmentation = device->GetSegmentationSupported();
    return segmentation == BACnetSegmentation::kSegmentedBoth || segmentation == BACnetSegmentation::kSegmentedReceive;
}

std::uint32_t ReassemblyTimeout(const BACnetAppDevice& device) {
    const std::uint32_t segmentTimeout =
        device.GetApduSegmentTimeout() == 0 ? kDefaultApduSegmentTimeout : device.GetApduSegmentTimeout();
    const std::uint64_t product = std::uint64_t{segmentTimeout} * kReassemblySegmentTimeoutMultiplier;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(product, std::numeric_limits<std::uint32_t>::max()));
}

// Whether the packet carries the first (or only) frame of a confirmed
// request, which opens its transaction; a later segment belongs to the one
// its first segment opened.
bool OpensTransaction(const BACnetConfirmedRequestPDU& request, BACnetAppDatabase* database,
                      const BACnetStackNetworkKey& peer) {
    if (!request.IsSegmentedMessage()) {
        return true;
    }
    const BACnetStackSentConfirmedRequests* table =
        database == nullptr ? nullptr : database->GetSentConfirmedRequests();
    return request.GetSequenceNumber() == 0 &&
           (table == nullptr || !table->IsRequestPending(request.GetInvokeId(), peer));
}

}  // namespace

bool BACnetApplicationEntry::NextInvokeId(const BACnetDataLink& link, const BACnetNetworkParameters& networkParameters,
                                          std::uint8_t* invokeId) const {
    if (database_ == nullptr) {
        BACNET_LOG_ERROR("Database does not exist");
        return false;
    }
    return database_->GetInvokeId(link.GetRequestPeer(networkParameters), invokeId, Now(link));
}

std::uint64_t BACnetApplicationEntry::Now(const BACnetDataLink& link) {
    return BACnetStackClock::MonotonicSeconds(link.GetCallbacks());
}

// --- the transactions of outgoing requests ---------------------------------------

bool BACnetApplicationEntry::CreateConfirmedRequestTransactionBeforeSend(
    BACnetDataLink& link, BACnetNetworkDevice* device, BACnetNetworkParameters* networkParameters, BACnetPacket* packet,
    const std::uint8_t* encoded, std::uint16_t encodedLength, bool* created) const {
    if (created == nullptr) {
        BACNET_LOG_ERROR("Place to store whether a transaction was created does not exist");
        return false;
    }
    if (networkParameters == nullptr || packet == nullptr) {
        BACNET_LOG_ERROR("Network parameters or outgoing packet does not exist");
        return false;
    }
    *created = false;
    const BACnetConfirmedRequestPDU* request = packet->GetConfirmedRequestPDU();
    if (request == nullptr || !OpensTransaction(*request, database_, link.GetRequestPeer(*networkParameters))) {
        return true;
    }
    if (device == nullptr) {
        BACNET_LOG_ERROR("Cannot track a confirmed request without the sending device");
        return false;
    }
    if (!HandleConfirmedRequest(link, link.GetCallbacks(), BACnetAppDevice::Of(device), networkParameters, packet,
                                encoded, encodedLength, nullptr)) {
        return false;
    }
    *created = true;
    return true;
}

bool BACnetApplicationEntry::HandleConfirmedRequest(BACnetDataLink& link, BACnetStackCallbackTable* callbacks,
                                                    BACnetAppDevice* device, BACnetNetworkParameters* networkParameters,
                                                    BACnetPacket* packet, const std::uint8_t* encoded,
                                                    std::uint16_t encodedLength, std::uint32_t* resultCode) const {
    if (resultCode != nullptr) {
        *resultCode = 0;
    }
    std::uint8_t invokeId = 0;
    if (database_ == nullptr || device == nullptr || networkParameters == nullptr || packet == nullptr ||
        !packet->GetConfirmedRequestInvokeId(&invokeId)) {
        return false;
    }
    if (!BACnetStackClock::HasMonotonicTime(callbacks)) {
        BACNET_LOG_ERROR(
            "GetSystemTime callback is not set, so cannot handle apdu timeout and retries for confirmed "
            "requests");
        return false;
    }
    const std::uint32_t deviceObject = device->GetDeviceObjectIdentifier();
    std::uint32_t apduTimeout = 0;
    if (!services_->GetPropertyUInt(callbacks, device, deviceObject, BACnetPropertyIdentifier::kApduTimeout,
                                    &apduTimeout)) {
        BACNET_LOG_ERROR("Failed to get the APDU Timeout");
        return false;
    }
    std::uint32_t retries = 0;
    if (!services_->GetPropertyUInt(callbacks, device, deviceObject, BACnetPropertyIdentifier::kNumberOfApduRetries,
                                    &retries)) {
        BACNET_LOG_ERROR("Failed to get the Number of APDU Retries");
        return false;
    }
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks);
    if (!database_->AddSentConfirmedRequest(invokeId, link.GetRequestPeer(*networkParameters), encoded, encodedLength,
                                            now + apduTimeout / kMillisecondsPerSecond, apduTimeout,
                                            static_cast<std::uint8_t>(std::min<std::uint32_t>(retries, 255)),
                                            link.GetNetworkPortInstance(), resultCode, now, callbacks)) {
        BACNET_LOG_ERROR("Failed to add the confirmed request to the list of sent confirmed requests");
        return false;
    }
    return true;
}

void BACnetApplicationEntry::DiscardConfirmedRequestTransaction(BACnetDataLink& link,
                                                                BACnetNetworkParameters* networkParameters,
                                                                BACnetPacket* packet) const {
    std::uint8_t invokeId = 0;
    if (database_ != nullptr && networkParameters != nullptr && packet != nullptr &&
        packet->GetConfirmedRequestInvokeId(&invokeId)) {
        database_->RemoveSentConfirmedRequest(invokeId, link.GetRequestPeer(*networkParameters));
    }
}

// --- answers ---------------------------------------------------------------------

void BACnetApplicationEntry::ReportClientAbort(const BACnetDataLink& link, std::uint8_t invokeId, std::uint8_t reason,
                                               const BACnetNetworkParameters& networkParameters) const {
    if (database_ != nullptr) {
        BACnetStackCertificateManagementClient& client = database_->GetCertificateManagementClient();
        const BACnetStackNetworkKey peer = BACnetDataLink::GetAnswerPeer(networkParameters);
        if (client.IsAwaitingResponse(invokeId, peer)) {
            client.HandleRequestFailure(invokeId, peer, reason);
            return;
        }
    }
    if (link.GetCallbacks() == nullptr || link.GetCallbacks()->CallbackReceivedAbort == nullptr) {
        return;
    }
    link.GetCallbacks()->CallbackReceivedAbort(
        invokeId, false, reason, networkParameters.GetConnectionString(), networkParameters.GetConnectionStringLength(),
        networkParameters.GetNetworkPortInstance(), networkParameters.GetSourceNetwork(),
        networkParameters.GetSourceAddress(), networkParameters.GetSourceAddressLength());
}

bool BACnetApplicationEntry::SendClientPdu(BACnetDataLink& link, BACnetPDU* pdu,
                                           BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                                           const char* buildText, const char* sendText) {
    response->Reset();
    if (pdu == nullptr || !response->InsertAPDUAndTakeOwnership(pdu) || !pdu->IsValid()) {
        BACNET_LOG_ERROR("%s", buildText);
        return false;
    }
    if (!link.ProcessOutgoingPacket(nullptr, networkParameters, response)) {
        BACNET_LOG_ERROR("%s", sendText);
        return false;
    }
    return true;
}

void BACnetApplicationEntry::AbortClientRequest(BACnetDataLink& link, std::uint8_t invokeId, std::uint8_t reason,
                                                BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                                                const char* buildText, const char* sendText) const {
    SendClientPdu(link, new (std::nothrow) BACnetAbortPDU(reason, false, invokeId), networkParameters, response,
                  buildText, sendText);
    if (database_->RemoveSentConfirmedRequest(invokeId, BACnetDataLink::GetAnswerPeer(*networkParameters))) {
        ReportClientAbort(link, invokeId, reason, *networkParameters);
    }
}

bool BACnetApplicationEntry::AbortAnswerOfRefusedWindow(BACnetDataLink& link, const BACnetComplexACKPDU& ack,
                                                        BACnetNetworkParameters* networkParameters,
                                                        BACnetPacket* response) const {
    BACnetStackSentConfirmedRequests* table = database_ == nullptr ? nullptr : database_->GetSentConfirmedRequests();
    if (table == nullptr || networkParameters == nullptr || response == nullptr ||
        !table->IsRequestPending(ack.GetInvokeId(), BACnetDataLink::GetAnswerPeer(*networkParameters))) {
        return false;
    }
    AbortClientRequest(link, ack.GetInvokeId(), BACnetAbortReasonCode::kWindowSizeOutOfRange, networkParameters,
                       response, "Failed to build the outgoing Abort windowSizeOutOfRange",
                       "Failed to send the outgoing Abort windowSizeOutOfRange");
    return true;
}

bool BACnetApplicationEntry::HandleUnexpectedPDUForSegmentingClient(BACnetDataLink& link, std::uint8_t invokeId,
                                                                    BACnetNetworkParameters* networkParameters,
                                                                    BACnetPacket* response, bool segmentedComplexAck,
                                                                    bool isReject) const {
    BACnetStackSentConfirmedRequests* table = database_ == nullptr ? nullptr : database_->GetSentConfirmedRequests();
    if (table == nullptr || networkParameters == nullptr || response == nullptr) {
        return false;
    }
    const BACnetStackNetworkKey peer = BACnetDataLink::GetAnswerPeer(*networkParameters);
    const SentConfirmedRequestValue* request = table->GetRequest(invokeId, peer);
    if (request == nullptr) {
        return false;
    }
    const bool segmenting = request->segmentedMode && !isReject;
    const bool reassembling = request->awaitingSegmentedResponse && !segmentedComplexAck;
    if (!segmenting && !reassembling) {
        return false;
    }
    SendClientPdu(link,
                  new (std::nothrow) BACnetAbortPDU(BACnetAbortReasonCode::kInvalidApduInThisState, false, invokeId),
                  networkParameters, response,
                  "Failed to build the outgoing Abort for SEGMENTED_REQUEST(client) UnexpectedPDU_Received",
                  "Failed to send the outgoing Abort for SEGMENTED_REQUEST(client) UnexpectedPDU_Received");
    database_->RemoveSentConfirmedRequest(invokeId, peer);
    ReportClientAbort(link, invokeId, BACnetAbortReasonCode::kInvalidApduInThisState, *networkParameters);
    return true;
}

bool BACnetApplicationEntry::OfferToCertificateManagement(const BACnetPDU& apdu,
                                                          const BACnetNetworkParameters& networkParameters) const {
    std::uint8_t invokeId = 0;
    switch (apdu.GetPDUType()) {
        case BACnetPDUType::kSimpleAck:
            invokeId = static_cast<const BACnetSimpleACKPDU&>(apdu).GetInvokeId();
            break;
        case BACnetPDUType::kComplexAck:
            if (static_cast<const BACnetComplexACKPDU&>(apdu).IsSegmentedMessage()) {
                return false;
            }
            invokeId = static_cast<const BACnetComplexACKPDU&>(apdu).GetInvokeId();
            break;
        case BACnetPDUType::kError:
            invokeId = static_cast<const BACnetErrorPDU&>(apdu).GetInvokeId();
            break;
        case BACnetPDUType::kReject:
            invokeId = static_cast<const BACnetRejectPDU&>(apdu).GetInvokeId();
            break;
        case BACnetPDUType::kAbort:
            if (!static_cast<const BACnetAbortPDU&>(apdu).IsServer()) {
                return false;
            }
            invokeId = static_cast<const BACnetAbortPDU&>(apdu).GetInvokeId();
            break;
        default:
            return false;
    }
    BACnetStackCertificateManagementClient& client = database_->GetCertificateManagementClient();
    const BACnetStackNetworkKey peer = BACnetDataLink::GetAnswerPeer(networkParameters);
    if (!client.IsAwaitingResponse(invokeId, peer)) {
        return false;
    }
    database_->RemoveSentConfirmedRequest(invokeId, peer);
    client.HandleResponse(invokeId, peer, apdu);
    return true;
}

bool BACnetApplicationEntry::ProcessClientAnswer(BACnetDataLink& link, BACnetPacket* incoming,
                                                 BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                                                 std::span<const BACnetSCHeaderOption> dataOptions) const {
    BACnetPDU* apdu = incoming->GetAPDU();
    if (OfferToCertificateManagement(*apdu, *networkParameters)) {
        return true;
    }
    const auto matchAnswer = [&](std::uint8_t invokeId) {
        networkParameters->SetResponseToSentRequest(database_->MatchAnswerToSentConfirmedRequest(
            invokeId, BACnetDataLink::GetAnswerPeer(*networkParameters), link.GetCallbacks()));
    };
    switch (apdu->GetPDUType()) {
        case BACnetPDUType::kSimpleAck: {
            const std::uint8_t invokeId = static_cast<const BACnetSimpleACKPDU*>(apdu)->GetInvokeId();
            if (HandleUnexpectedPDUForSegmentingClient(link, invokeId, networkParameters, response, false, false)) {
                return true;
            }
            matchAnswer(invokeId);
            return false;
        }
        case BACnetPDUType::kComplexAck: {
            auto* ack = static_cast<BACnetComplexACKPDU*>(apdu);
            if (HandleUnexpectedPDUForSegmentingClient(link, ack->GetInvokeId(), networkParameters, response,
                                                       ack->IsSegmentedMessage(), false)) {
                return true;
            }
            if (!ack->IsSegmentedMessage()) {
                matchAnswer(ack->GetInvokeId());
                return false;
            }
            return ProcessSegmentedComplexAck(link, *ack, networkParameters, response, dataOptions);
        }
        case BACnetPDUType::kError:
            return HandleUnexpectedPDUForSegmentingClient(link, static_cast<const BACnetErrorPDU*>(apdu)->GetInvokeId(),
                                                          networkParameters, response, false, false);
        case BACnetPDUType::kReject:
            return HandleUnexpectedPDUForSegmentingClient(link,
                                                          static_cast<const BACnetRejectPDU*>(apdu)->GetInvokeId(),
                                                          networkParameters, response, false, true);
        default:
            return false;
    }
}

bool BACnetApplicationEntry::ProcessSegmentedComplexAck(BACnetDataLink& link, BACnetComplexACKPDU& ack,
                                                        BACnetNetworkParameters* networkParameters,
                                                        BACnetPacket* response,
                                                        std::span<const BACnetSCHeaderOption> dataOptions) const {
    using Responses = BACnetStackReceivedSegmentedResponses;
    BACnetStackSentConfirmedRequests* table = database_->GetSentConfirmedRequests();
    const std::uint8_t invokeId = ack.GetInvokeId();
    const BACnetStackNetworkKey peer = BACnetDataLink::GetAnswerPeer(*networkParameters);
    const std::uint64_t now = Now(link);
    // Only an answer to a request outstanding here is reassembled: a peer
    // cannot take the reassembly table with segments nobody asked for.
    if (table == nullptr || !table->IsRequestPending(invokeId, peer)) {
        if (table != nullptr) {
            table->NoteUnmatchedAnswer(invokeId, peer, now);
        }
        return true;
    }
    BACnetAppDevice* main = database_->GetMainAppDevice();
    if (!ReceivesSegments(main)) {
        AbortClientRequest(link, invokeId, BACnetAbortReasonCode::kInvalidApduInThisState, networkParameters, response,
                           "Failed to build the outgoing Abort invalidApduInThisState",
                           "Failed to send the outgoing Abort invalidApduInThisState");
        return true;
    }
    Responses& responses = database_->GetReceivedSegmentedResponses();
    const std::uint32_t timeout = ReassemblyTimeout(*main);
    responses.SetOptions(timeout, main->GetMaxSegmentsAccepted(), main->GetActualWindowSize());
    Responses::Outcome outcome;
    const std::uint32_t result =
        responses.ProcessIncomingSegment(invokeId, peer, &ack, now, link.GetCallbacks(), outcome, dataOptions);
    const auto acknowledge = [&](bool negative) {
        const char* build =
            negative ? "Failed to build the outgoing negative Segment-ACK" : "Failed to build the outgoing Segment-ACK";
        const char* send =
            negative ? "Failed to send the outgoing negative Segment-ACK" : "Failed to send the outgoing Segment-ACK";
        SendClientPdu(link,
                      new (std::nothrow) BACnetSegmentACKPDU(negative, false, invokeId, outcome.sequenceNumber,
                                                             outcome.actualWindowSize),
                      networkParameters, response, build, send);
    };
    switch (result) {
        case Responses::kOutOfOrder:
            acknowledge(true);
            table->RestartTimer(invokeId, peer, now, timeout, link.GetCallbacks());
            return true;
        case Responses::kJoinedAckDue:
            acknowledge(false);
            table->RestartTimer(invokeId, peer, now, timeout, link.GetCallbacks());
            return true;
        case Responses::kJoinedInWindow:
        case Responses::kDuplicate:
            table->RestartTimer(invokeId, peer, now, timeout, link.GetCallbacks());
            return true;
        case Responses::kComplete:
            acknowledge(false);
            database_->RemoveSentConfirmedRequest(invokeId, peer);
            if (outcome.serviceAck == nullptr) {
                BACNET_LOG_ERROR(
                    "Segmented ComplexACK reassembly completed but the accumulated bytes failed to decode");
                // The request has ended all the same: the host hears of it.
                ReportClientAbort(link, invokeId, BACnetAbortReasonCode::kOther, *networkParameters);
                return true;
            }
            ack.SetReassembledServiceAckAndTakeControl(outcome.octets, outcome.serviceAck.release());
            networkParameters->SetResponseToSentRequest(true);
            return false;
        case Responses::kNoReassembly:
            AbortClientRequest(link, invokeId, BACnetAbortReasonCode::kInvalidApduInThisState, networkParameters,
                               response, "Failed to build the outgoing Abort invalidApduInThisState",
                               "Failed to send the outgoing Abort invalidApduInThisState");
            return true;
        case Responses::kOverflow:
            AbortClientRequest(link, invokeId, BACnetAbortReasonCode::kBufferOverflow, networkParameters, response,
                               "Failed to build the outgoing Abort bufferOverflow",
                               "Failed to send the outgoing Abort bufferOverflow");
            return true;
        case Responses::kInconsistentAttributes:
            AbortClientRequest(link, invokeId, BACnetAbortReasonCode::kInconsistentAttributes, networkParameters,
                               response, "Failed to build the outgoing Abort inconsistentAttributes",
                               "Failed to send the outgoing Abort inconsistentAttributes");
            return true;
        default:
            return true;
    }
}

}  // namespace ZyrBACnetStack
