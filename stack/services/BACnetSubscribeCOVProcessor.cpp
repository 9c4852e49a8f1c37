/*
 * Handles a SubscribeCOV request from the confirmed service table through to its answer.
 * RegisterSubscribeCOV enters an adapter in the table, which unpacks the dispatcher's call and
 * passes it to Process. Process checks the inputs, then tells a cancellation from a subscription
 * by which optional parameters are present, and tests object type and lifetime only for a
 * subscription. The subscriptions themselves are kept through BACnetSubscribeCOVProcessorHelper,
 * and successful paths send their own acknowledgement. Each refusal returns before a subscription
 * is touched or anything is sent.
 */
#include "stack/services/BACnetSubscribeCOVProcessor.h"

#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackCOVSubscription.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/parameters/BACnetSubscribeCOVRequest.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetStackMessageGenerator.h"
#include "stack/services/BACnetSubscribeCOVProcessorChecks.h"
#include "stack/services/BACnetSubscribeCOVProcessorHelper.h"

namespace ZyrBACnetStack {

namespace {

using ObjectType = BACnetObjectType;

// The dynamic_cast yields null when the request is of another type, and Process then refuses it
// just like an absent one. A call without a PDU goes on with invoke id 0.
void ProcessCall(const BACnetConfirmedServiceCall& call) {
    BACnetSubscribeCOVProcessor::Process(call.callbacks, call.device, call.pdu != nullptr ? call.pdu->GetInvokeId() : 0,
                                         dynamic_cast<const BACnetSubscribeCOVRequest*>(call.request), call.dataLink,
                                         call.networkParameters, call.errorContainer);
}

using Processor = BACnetConfirmedServiceProcessor;

}  // namespace

bool BACnetSubscribeCOVProcessor::AcceptsObject(const BACnetDBDevice& device, std::uint16_t objectType,
                                                std::uint32_t instance) {
    // For the types listed here the type alone decides; whether the instance exists on the device
    // is not looked at.
    switch (objectType) {
        case ObjectType::kAnalogInput:
        case ObjectType::kAnalogOutput:
        case ObjectType::kAnalogValue:
        case ObjectType::kBinaryInput:
        case ObjectType::kBinaryOutput:
        case ObjectType::kBinaryValue:
        case ObjectType::kLoop:
        case ObjectType::kMultiStateInput:
        case ObjectType::kMultiStateOutput:
        case ObjectType::kMultiStateValue:
        case ObjectType::kLifeSafetyPoint:
        case ObjectType::kLifeSafetyZone:
        case ObjectType::kPulseConverter:
        case ObjectType::kLoadControl:
        case ObjectType::kAccessDoor:
        case ObjectType::kAccessPoint:
        case ObjectType::kCredentialDataInput:
        case ObjectType::kLightingOutput:
        case ObjectType::kBinaryLightingOutput:
        case ObjectType::kStaging:
            return true;
        default:
            break;
    }
    // The range test relies on the value object types being numbered without a gap. In BACnet's
    // numbering they run from 40 to 50, so Integer Value, 45, is accepted without being listed.
    if ((objectType >= ObjectType::kCharacterstringValue && objectType <= ObjectType::kTimeValue) ||
        BACnetObjectType::IsProprietaryObjectType(objectType)) {
        return true;
    }
    // Any other type is accepted only if the device marks this particular object's Present_Value
    // as subscribable, so here the instance does matter.
    return device.IsPropertySubscribable(BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, instance),
                                         BACnetPropertyIdentifier::kPresentValue);
}

void BACnetSubscribeCOVProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                          std::uint8_t invokeId, const BACnetSubscribeCOVRequest* request,
                                          BACnetDataLink* dataLink, BACnetNetworkParameters* networkParameters,
                                          BACnetStackErrorContainer* errorContainer) {
    if (!CheckSubscribeCOVInputs(callbacks, device, request, "Subscribe cov request does not exist", dataLink,
                                 networkParameters, errorContainer, BACNET_LOG_SITE)) {
        return;
    }
    const std::uint32_t process = request->GetSubscriberProcessIdentifier();
    const std::uint16_t objectType = request->GetObjectType();
    const std::uint32_t instance = request->GetObjectInstance();
    // The request names no property, so it is derived from the object type. Cancelling and
    // creating both use this value, which lets a later cancellation address the same subscription.
    const std::uint32_t property = BACnetSubscribeCOVProcessorHelper::GetCovPropertyForObjectType(objectType);
    constexpr std::uint32_t kChoice = BACnetConfirmedServiceChoice::kSubscribeCov;
    // Leaving out both optional parameters is how a client cancels. This comes before the type and
    // lifetime checks, so a cancellation is not refused because of the object's type. The
    // acknowledgement follows whatever the cancellation found.
    if (!request->HasLifetime() && !request->HasIssueConfirmedNotifications()) {
        BACnetSubscribeCOVProcessorHelper::CancelCOVSubscription(device, process, objectType, instance, property, false,
                                                                 false, 0, *networkParameters, dataLink);
        BACnetStackMessageGenerator::SendSimpleAck(callbacks, device, dataLink, kChoice, invokeId, networkParameters);
        return;
    }
    // The reverse case, Issue Confirmed Notifications without a lifetime, is allowed and continues
    // below. This one is a reject rather than an error because the request itself is incomplete.
    if (request->HasLifetime() && !request->HasIssueConfirmedNotifications()) {
        BACNET_LOG_ERROR("SubscribeCOV with a Lifetime requires Issue Confirmed Notifications");
        RecordReject(errorContainer, BACnetRejectReasonCode::kMissingRequiredParameter);
        return;
    }
    if (!AcceptsObject(*device, objectType, instance)) {
        BACNET_LOG_FYI("ObjectType=[%s] does not support COV via the SubscribeCOV service",
                       BACnetLogName::ObjectType(objectType).Text());
        errorContainer->SetError(BACnetErrorClass::kObject, BACnetErrorCode::kOptionalFunctionalityNotSupported);
        return;
    }
    // An absent lifetime is treated like an explicit 0, which passes the limit below. With a
    // maximum of 3600, a lifetime of 3600 is accepted and 3601 is refused.
    const std::uint32_t lifetime = request->HasLifetime() ? request->GetLifetime() : 0;
    if (lifetime > device->GetMaxSubscriptionLifetime()) {
        BACNET_LOG_ERROR("lifetime parameter is out of range");
        errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kValueOutOfRange);
        return;
    }
    // The error container goes along so that a failure in here can leave its reason there.
    // SendSubscriptionAnswers then sends nothing for a null result.
    const BACnetStackCOVSubscription* subscription = BACnetSubscribeCOVProcessorHelper::CreateOrUpdateCOVSubscription(
        callbacks, device, process, objectType, instance, request->GetIssueConfirmedNotifications(), lifetime, property,
        *networkParameters, false, false, 0, false, 0.0F, errorContainer, dataLink);
    SendSubscriptionAnswers(callbacks, device, dataLink, kChoice, invokeId, networkParameters, process, objectType,
                            instance, property, subscription, BACNET_LOG_SITE);
}

bool BACnetServiceProcessors::RegisterSubscribeCOV() {
    // No reply and no completion step are asked of the dispatcher, because Process sends the
    // Simple-ACK itself and the client would otherwise be answered twice.
    return BACnetConfirmedServiceProcessorTable::Register(
        BACnetConfirmedServiceChoice::kSubscribeCov,
        {&ProcessCall, Processor::Reply::kNone, Processor::Completion::kNothing});
}

}  // namespace ZyrBACnetStack
