/*
 * Serves AddListElement and RemoveListElement through one shared template, as the two differ in
 * request type, log text and the business-logic function that makes the change. The dispatcher's
 * call goes to ProcessAddCall or ProcessRemoveCall, on to ProcessAdd or ProcessRemove, and from
 * there to ChangeList. Success writes nothing to the reply here, since a Simple-ACK carries no
 * result data; a failure is left in the error container.
 */
#include "stack/services/BACnetListElementProcessor.h"

#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/network/BACnetPDU.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"

namespace ZyrBACnetStack {

namespace {

using Change = decltype(&BACnetBusinessLogic::AddListElement);

// Request is deduced from the caller's pointer, so both request types must offer the accessors
// used here. The outgoing PDU is checked for presence but not filled, and the log site comes from
// the caller.
template <class Request>
void ChangeList(Change change, BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, const Request* request,
                BACnetStackErrorContainer* errorContainer, const BACnetPDU* outgoing, const char* requestText,
                BACnetLogSite site) {
    if (!CheckServiceProcessorInputs(callbacks, device, request, outgoing, requestText, errorContainer, site)) {
        return;
    }
    const std::uint32_t objectIdentifier =
        BACnetDBDevice::MakeObjectIdentifier(request->GetObjectType(), request->GetObjectInstance());
    // The index value is passed even when the request has none, so the flag before it tells
    // whether it counts.
    if (!change(device, objectIdentifier, request->GetPropertyIdentifier().GetValue(), request->HasArrayIndex(),
                request->GetPropertyArrayIndex().GetValue(), &request->GetListOfElements(), callbacks,
                errorContainer)) {
        // An error the change recorded itself is kept; the abort fills in when there is none, so
        // that a failure does not pass for success.
        RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
    }
}

void ProcessAddCall(const BACnetConfirmedServiceCall& call) {
    BACnetListElementProcessor::ProcessAdd(call.callbacks, call.device,
                                           dynamic_cast<const BACnetAddListElementRequest*>(call.request),
                                           call.errorContainer, *call.reply);
}

// A request of another type is null after the cast and is left to the input check in ChangeList.
void ProcessRemoveCall(const BACnetConfirmedServiceCall& call) {
    BACnetListElementProcessor::ProcessRemove(call.callbacks, call.device,
                                              dynamic_cast<const BACnetRemoveListElementRequest*>(call.request),
                                              call.errorContainer, *call.reply);
}

using Processor = BACnetConfirmedServiceProcessor;

}  // namespace

void BACnetListElementProcessor::ProcessAdd(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                            const BACnetAddListElementRequest* request,
                                            BACnetStackErrorContainer* errorContainer, const BACnetPDU* outgoing) {
    ChangeList(&BACnetBusinessLogic::AddListElement, callbacks, device, request, errorContainer, outgoing,
               "add list element request does not exist", BACNET_LOG_SITE);
}

// RemoveListElement must keep the exact signature of AddListElement, since the parameter type
// Change is derived from that one.
void BACnetListElementProcessor::ProcessRemove(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                               const BACnetRemoveListElementRequest* request,
                                               BACnetStackErrorContainer* errorContainer, const BACnetPDU* outgoing) {
    ChangeList(&BACnetBusinessLogic::RemoveListElement, callbacks, device, request, errorContainer, outgoing,
               "remove list element request does not exist", BACNET_LOG_SITE);
}

// The second registration is tried only if the first succeeds, so false means that either neither
// service or just AddListElement was registered.
bool BACnetServiceProcessors::RegisterListElement() {
    return BACnetConfirmedServiceProcessorTable::Register(
               BACnetConfirmedServiceChoice::kAddListElement,
               {&ProcessAddCall, Processor::Reply::kSimpleAck, Processor::Completion::kSetValid}) &&
           BACnetConfirmedServiceProcessorTable::Register(
               BACnetConfirmedServiceChoice::kRemoveListElement,
               {&ProcessRemoveCall, Processor::Reply::kSimpleAck, Processor::Completion::kSetValid});
}

}  // namespace ZyrBACnetStack
