/*
 * Confirmed requests are dispatched here: each one is checked, matched to a registered processor
 * by service choice, and run between a prepare step and a completion step. The table entry says
 * which reply object must exist before the call and what to do with it afterwards. Results travel
 * through two places shared by all steps, the caller's error container and its reply slot. The
 * container should arrive unset, because completion reads it to decide whether the call went well.
 */
#include "stack/services/BACnetConfirmedRequestProcessor.h"

#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"

#include <new>
#include <optional>

namespace ZyrBACnetStack {

namespace {

using Reply = BACnetConfirmedServiceProcessor::Reply;
using Completion = BACnetConfirmedServiceProcessor::Completion;

// The reply the dispatcher prepares before the call; false when memory runs
// out.
bool PrepareReply(Reply prepared, std::uint8_t serviceChoice, std::uint8_t invokeId, BACnetPDU** reply) {
    // The nothrow form of new gives null instead of throwing, so running out of memory can become
    // an abort. With no prepared reply the slot is left alone and the result is true, so an empty
    // slot is not mistaken for a failed allocation.
    if (prepared == Reply::kSimpleAck) {
        *reply = new (std::nothrow) BACnetSimpleACKPDU(serviceChoice, invokeId);
    } else if (prepared == Reply::kComplexAck) {
        auto* complexAck = new (std::nothrow) BACnetComplexACKPDU();
        if (complexAck != nullptr) {
            // Only the invoke id is set here, whereas the Simple-ACK takes its service choice as
            // well on construction.
            complexAck->SetInvokeId(invokeId);
        }
        *reply = complexAck;
    } else {
        return true;
    }
    return *reply != nullptr;
}

// What the dispatcher does after the call.
void CompleteReply(Completion completion, std::uint8_t serviceChoice, std::uint8_t invokeId,
                   BACnetStackErrorContainer& errorContainer, BACnetPDU** reply, BACnetLogSite site) {
    // Read once, before any case below can record an abort of its own.
    const bool clean = !errorContainer.IsSet();
    switch (completion) {
        case Completion::kSetValid:
        case Completion::kSetValidWhenClean:
            // kSetValid marks the reply even when an error was recorded; kSetValidWhenClean does
            // so only without one. An empty slot is skipped in both.
            if (*reply != nullptr && (clean || completion == Completion::kSetValid)) {
                (*reply)->SetValid(true);
            }
            break;
        case Completion::kSimpleAckWhenClean:
            if (clean) {
                // Frees whatever the processor left in the slot before it is overwritten; deleting
                // null does nothing. For a COV notification the slot is still null here, and the
                // new Simple-ACK carries the request's service choice and invoke id. If an error
                // was recorded, this step is skipped and no ACK is made.
                delete *reply;
                *reply = new (std::nothrow) BACnetSimpleACKPDU(serviceChoice, invokeId);
                if (*reply == nullptr) {
                    BACNET_LOG_ERROR_AT(site, "outgoing out of memory");
                    errorContainer.SetAbort(BACnetAbortReasonCode::kOutOfResources);
                }
            }
            break;
        // For processors that allocate the reply themselves: an empty slot after the call is taken
        // as a failed allocation. The test looks at the slot alone, not at clean.
        case Completion::kOutOfResourcesWhenEmpty:
            if (*reply == nullptr) {
                BACNET_LOG_ERROR_AT(site, "outgoing out of memory");
                errorContainer.SetAbort(BACnetAbortReasonCode::kOutOfResources);
            }
            break;
        case Completion::kNothing:
            break;
    }
}

}  // namespace

void BACnetConfirmedRequestProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                              BACnetConfirmedRequestPDU* pdu, BACnetDataLink* dataLink,
                                              BACnetNetworkParameters* networkParameters,
                                              BACnetStackErrorContainer* errorContainer, BACnetPDU** reply) {
    // These two come first because each later failure is recorded in the container, and the slot
    // is dereferenced below. Without them there is nowhere to report to except the log.
    if (errorContainer == nullptr || reply == nullptr) {
        BACNET_LOG_ERROR("Error container or reply slot does not exist");
        return;
    }
    const char* missing = callbacks == nullptr ? "Callback Interface does not exist"
                          : device == nullptr  ? "Device does not exist"
                          : pdu == nullptr     ? "Incoming confirmed request does not exist"
                                               : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return;
    }
    if (!pdu->IsValid()) {
        BACNET_LOG_FYI("Incoming confirmed request is not valid");
        // The PDU carries the reason it was found invalid, and the order of tests decides which
        // one is passed on: reject, then error with an element number, then plain error, then a
        // general abort. For example, a pending error with element 3 uses the three-argument
        // SetError, and the same error without an element uses the two-argument one.
        if (pdu->IsRejectPending()) {
            errorContainer->SetReject(pdu->GetPendingRejectReason());
        } else if (const std::optional<std::uint32_t> element = pdu->GetPendingErrorElement();
                   pdu->IsErrorPending() && element.has_value()) {
            errorContainer->SetError(pdu->GetPendingErrorClass(), pdu->GetPendingErrorCode(), *element);
        } else if (pdu->IsErrorPending()) {
            errorContainer->SetError(pdu->GetPendingErrorClass(), pdu->GetPendingErrorCode());
        } else {
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        }
        return;
    }
    // Tested after validity, so a malformed request is answered with its own reason even when the
    // network parameters are null too.
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR("Network parameters does not exist");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return;
    }
    // The slot must hold null or an object made with new. Earlier returns leave it as it was; from
    // here on a stale reply cannot be taken for the answer, and the rejects below return with an
    // empty slot.
    delete *reply;
    *reply = nullptr;

    const std::uint8_t serviceChoice = pdu->GetServiceChoice();
    // Two conditions must hold: the device declares the service, and a processor is registered for
    // it. Failing either gives the same reject reason, but only this one is logged.
    if (!device->IsConfirmedServiceSupported(serviceChoice)) {
        BACNET_LOG_FYI("Confirmed Service=[%s] is not supported by this device",
                       BACnetLogName::ConfirmedService(serviceChoice).Text());
        errorContainer->SetReject(BACnetRejectReasonCode::kUnrecognizedService);
        return;
    }
    const BACnetConfirmedServiceProcessor* processor = BACnetConfirmedServiceProcessorTable::Find(serviceChoice);
    if (processor == nullptr) {
        errorContainer->SetReject(BACnetRejectReasonCode::kUnrecognizedService);
        return;
    }
    const std::uint8_t invokeId = pdu->GetInvokeId();
    // Has to precede the call, because the processor receives the slot and may fill in the reply
    // prepared there.
    if (!PrepareReply(processor->prepared, serviceChoice, invokeId, reply)) {
        BACNET_LOG_ERROR("outgoing out of memory");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return;
    }
    // The values are positional, so their order must follow the members of the call structure. The
    // request pointer is not checked here; processors have to cope with null, as the COV ones do
    // through their cast.
    const BACnetConfirmedServiceCall call{
        callbacks,         device,         pdu,  pdu->GetServiceRequestForChoice(serviceChoice), dataLink,
        networkParameters, errorContainer, reply};
    processor->process(call);
    // Must follow the call at once: it reads the same container and slot the processor has just
    // written.
    CompleteReply(processor->completion, serviceChoice, invokeId, *errorContainer, reply, BACNET_LOG_SITE);
}

}  // namespace ZyrBACnetStack
