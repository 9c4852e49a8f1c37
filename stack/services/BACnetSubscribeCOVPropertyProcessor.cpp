/*
 * Serves a confirmed SubscribeCOVProperty request: it ends or creates a subscription to one
 * property of one object and sends the answer itself. The registered table entry leads to an
 * adapter that unpacks the generic call and hands its parts to Process. Process checks its inputs,
 * then uses the presence of the two optional parameters to choose between cancelling, refusing and
 * subscribing. Refusals are left in the error container, while the subscription work goes to the
 * shared COV helper.
 */
#include "stack/services/BACnetSubscribeCOVPropertyProcessor.h"

#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/parameters/BACnetSubscribeCOVPropertyRequest.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetStackMessageGenerator.h"
#include "stack/services/BACnetSubscribeCOVProcessorChecks.h"
#include "stack/services/BACnetSubscribeCOVProcessorHelper.h"

namespace ZyrBACnetStack {

namespace {

void ProcessCall(const BACnetConfirmedServiceCall& call) {
    // The cast yields null when the call carries another request type, so Process has to check the
    // request before reading it. Without a PDU the invoke id falls back to 0.
    BACnetSubscribeCOVPropertyProcessor::Process(call.callbacks, call.device,
                                                 call.pdu != nullptr ? call.pdu->GetInvokeId() : 0,
                                                 dynamic_cast<const BACnetSubscribeCOVPropertyRequest*>(call.request),
                                                 call.dataLink, call.networkParameters, call.errorContainer);
}

using Processor = BACnetConfirmedServiceProcessor;

}  // namespace

void BACnetSubscribeCOVPropertyProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                  std::uint8_t invokeId,
                                                  const BACnetSubscribeCOVPropertyRequest* request,
                                                  BACnetDataLink* dataLink, BACnetNetworkParameters* networkParameters,
                                                  BACnetStackErrorContainer* errorContainer) {
    // Must stay first: everything below dereferences the request, the device and the network
    // parameters without a further null check.
    if (!CheckSubscribeCOVInputs(callbacks, device, request, "Subscribe cov property request does not exist", dataLink,
                                 networkParameters, errorContainer, BACNET_LOG_SITE)) {
        return;
    }
    const std::uint32_t process = request->GetSubscriberProcessIdentifier();
    const std::uint16_t objectType = request->GetObjectType();
    const std::uint32_t instance = request->GetObjectInstance();
    const std::uint32_t property = request->GetMonitoredProperty().GetPropertyIdentifier();
    const bool usesIndex = request->GetMonitoredProperty().HasArrayIndex();
    // Read even when the request names no array element, so the index must travel together with
    // usesIndex, which tells whether it counts.
    const std::uint32_t index = request->GetMonitoredProperty().GetArrayIndex();
    constexpr std::uint32_t kChoice = BACnetConfirmedServiceChoice::kSubscribeCovProperty;
    // Testing for a cancellation first means that at least one of the two parameters is present
    // from here on.
    if (!request->HasLifetime() && !request->HasIssueConfirmedNotifications()) {
        BACnetSubscribeCOVProcessorHelper::CancelCOVSubscription(device, process, objectType, instance, property, true,
                                                                 usesIndex, index, *networkParameters, dataLink);
        // The acknowledgement does not depend on the outcome of the cancel call, which is not
        // looked at here.
        BACnetStackMessageGenerator::SendSimpleAck(callbacks, device, dataLink, kChoice, invokeId, networkParameters);
        return;
    }
    // With the neither case gone, unequal flags mean exactly one is present. That is a malformed
    // request, so it is recorded as a Reject and not as an Error.
    if (request->HasLifetime() != request->HasIssueConfirmedNotifications()) {
        BACNET_LOG_ERROR(
            "SubscribeCOVProperty requires both Lifetime and Issue Confirmed Notifications for a "
            "subscription (or neither, for a cancellation) - exactly one was present");
        RecordReject(errorContainer, BACnetRejectReasonCode::kMissingRequiredParameter);
        return;
    }
    const std::uint32_t lifetime = request->GetLifetime();
    // The device's maximum is itself allowed: with a maximum of 3600, lifetimes 1 to 3600 pass,
    // while 0 and 3601 get the same error and differ only in the log text.
    if (lifetime == 0 || lifetime > device->GetMaxSubscriptionLifetime()) {
        BACNET_LOG_ERROR("%s", lifetime == 0 ? "lifetime parameter of zero is not allowed for SubscribeCOVProperty"
                                             : "lifetime parameter is out of range");
        errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kValueOutOfRange);
        return;
    }
    const BACnetStackCOVSubscription* subscription = BACnetSubscribeCOVProcessorHelper::CreateOrUpdateCOVSubscription(
        callbacks, device, process, objectType, instance, request->GetIssueConfirmedNotifications(), lifetime, property,
        *networkParameters, true, usesIndex, index, request->HasCovIncrement(), request->GetCovIncrement(),
        errorContainer, dataLink);
    // The helper's result goes on unexamined, so the answer for this path is settled in the shared
    // function.
    SendSubscriptionAnswers(callbacks, device, dataLink, kChoice, invokeId, networkParameters, process, objectType,
                            instance, property, subscription, BACNET_LOG_SITE);
}

bool BACnetServiceProcessors::RegisterSubscribeCOVProperty() {
    return BACnetConfirmedServiceProcessorTable::Register(
        BACnetConfirmedServiceChoice::kSubscribeCovProperty,
        {&ProcessCall, Processor::Reply::kNone, Processor::Completion::kNothing});
}

}  // namespace ZyrBACnetStack
