/*
 * Refuses confirmed private transfers and leaves unconfirmed ones unanswered.
 * RegisterPrivateTransfer puts the two adapter functions into the service tables; each adapter
 * unpacks the call structure, casts the request to its class and passes it to the matching static
 * method. The confirmed path ends in an Error PDU in `reply` or, failing that, in an entry in the
 * error container. The unconfirmed path leaves a log line at most.
 */
#include "stack/services/BACnetPrivateTransferProcessor.h"

#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/parameters/BACnetConfirmedPrivateTransferError.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetUnconfirmedServiceProcessorTable.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

// The cast gives null when the request is of another class, which ProcessConfirmed then reports as
// a missing request. `call.pdu` must be set, since the invoke ID is read from it before those
// checks run.
void ProcessConfirmedCall(const BACnetConfirmedServiceCall& call) {
    BACnetPrivateTransferProcessor::ProcessConfirmed(
        call.callbacks, dynamic_cast<const BACnetConfirmedPrivateTransferRequest*>(call.request),
        call.networkParameters, call.pdu->GetInvokeId(), call.reply, call.errorContainer);
}

void ProcessUnconfirmedCall(const BACnetUnconfirmedServiceCall& call) {
    BACnetPrivateTransferProcessor::ProcessUnconfirmed(
        call.callbacks, dynamic_cast<const BACnetUnconfirmedPrivateTransferRequest*>(call.request),
        call.networkParameters);
}

using Processor = BACnetConfirmedServiceProcessor;

}  // namespace

void BACnetPrivateTransferProcessor::ProcessConfirmed(const BACnetStackCallbackTable* callbacks,
                                                      const BACnetConfirmedPrivateTransferRequest* request,
                                                      const BACnetNetworkParameters* networkParameters,
                                                      std::uint8_t invokeId, BACnetPDU** reply,
                                                      BACnetStackErrorContainer* errorContainer) {
    // `errorContainer` is left out of the chain because it is optional; it is tested on its own
    // before use.
    const char* missing = callbacks == nullptr           ? "callback interface does not exist"
                          : request == nullptr           ? "ConfirmedPrivateTransferRequest does not exist"
                          : networkParameters == nullptr ? "network parameters do not exist"
                          : reply == nullptr             ? "outgoing PDU does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
    } else {
        // Clearing the pointer right after the delete keeps the caller from being left with a
        // dangling PDU if a step below fails.
        delete *reply;
        *reply = nullptr;
        std::unique_ptr<BACnetConfirmedPrivateTransferError> error(
            new (std::nothrow) BACnetConfirmedPrivateTransferError(
                BACnetErrorClass::kServices, BACnetErrorCode::kServiceRequestDenied, request->GetBody().GetVendorId(),
                request->GetBody().GetServiceNumber()));
        std::unique_ptr<BACnetErrorPDU> pdu(new (std::nothrow) BACnetErrorPDU());
        // The error is released only after the insert has succeeded; until then the smart pointers
        // own both objects and free them on failure.
        if (error != nullptr && pdu != nullptr && pdu->InsertErrorAndTakeOwnership(error.get(), invokeId)) {
            error.release();
            *reply = pdu.release();
            return;
        }
        BACNET_LOG_ERROR("outgoing out of memory");
    }
    // Reached with a missing argument as well as after a failed build, so the refusal is recorded
    // even when `reply` itself is null.
    if (errorContainer != nullptr) {
        errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kServiceRequestDenied);
    }
}

void BACnetPrivateTransferProcessor::ProcessUnconfirmed(const BACnetStackCallbackTable* callbacks,
                                                        const BACnetUnconfirmedPrivateTransferRequest* request,
                                                        const BACnetNetworkParameters* networkParameters) {
    const char* missing = callbacks == nullptr           ? "callback interface does not exist"
                          : request == nullptr           ? "UnconfirmedPrivateTransferRequest does not exist"
                          : networkParameters == nullptr ? "network parameters do not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
    }
}

// The second table is touched only if the first registration succeeded, and a false from either
// makes the result false. The confirmed entry uses Reply::kNone; ProcessConfirmed allocates its
// Error PDU itself.
bool BACnetServiceProcessors::RegisterPrivateTransfer() {
    return BACnetConfirmedServiceProcessorTable::Register(
               BACnetConfirmedServiceChoice::kConfirmedPrivateTransfer,
               {&ProcessConfirmedCall, Processor::Reply::kNone, Processor::Completion::kSetValid}) &&
           BACnetUnconfirmedServiceProcessorTable::Register(BACnetUnconfirmedServiceChoice::kUnconfirmedPrivateTransfer,
                                                            &ProcessUnconfirmedCall);
}

}  // namespace ZyrBACnetStack
