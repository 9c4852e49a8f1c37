#include "stack/services/BACnetSubscribeCOVPropertyMultipleProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackActiveCOVMultipleSubscriptions.h"
#include "stack/db/BACnetStackCOVNotificationQueue.h"
#include "stack/db/BACnetStackCOVSubscription.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/parameters/BACnetSubscribeCOVPropertyMultipleRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetStackMessageGenerator.h"
#include "stack/services/BACnetSubscribeCOVProcessorHelper.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using ErrorClass = BACnetErrorClass;
using ErrorCode = BACnetErrorCode;
using Processor = BACnetSubscribeCOVPropertyMultipleProcessor;
using Stored = Processor::StoredReference;

constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kSubscribeCovPropertyMultiple;

void ProcessCall(const BACnetConfirmedServiceCall& call) {
    Processor::Process(call.callbacks, call.device, call.pdu->GetInvokeId(),
                       dynamic_cast<const BACnetSubscribeCOVPropertyMultipleRequest*>(call.request), call.dataLink,
                       call.networkParameters, call.errorContainer);
}

// The processor answers the request itself: the dispatcher prepares none.

// One reference of the request as it will be stored.
struct Pending {
    Stored reference;
    bool covIncrementPresent;
    float covIncrement;
};

bool SameReference(const Stored& a, const Stored& b) {
    return a.objectType == b.objectType && a.instance == b.instance && a.propertyIdentifier == b.propertyIdentifier &&
           a.usesArrayIndex == b.usesArrayIndex && (!a.usesArrayIndex || a.arrayIndex == b.arrayIndex);
}

// The error class and code that refuse `reference`, logged; 0/0 when it
// passes. A COV increment that does not apply is dropped.
std::pair<std::uint16_t, std::uint16_t> CheckReference(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                       Pending& pending, BACnetLogSite site) {
    const Stored& r = pending.reference;
    const std::uint32_t object = BACnetDBDevice::MakeObjectIdentifier(r.objectType, r.instance);
    const auto refuse = [&](const char* text, std::uint16_t errorClass, std::uint16_t errorCode) {
        BACNET_LOG_ERROR_AT(site, "%s", text);
        return std::pair<std::uint16_t, std::uint16_t>{errorClass, errorCode};
    };
    if (!device->ObjectExists(object)) {
        return refuse("Specified object does not exist", ErrorClass::kObject, ErrorCode::kUnknownObject);
    }
    if (!device->IsPropertyEnabled(object, r.propertyIdentifier)) {
        return refuse("Specified property does not exist", ErrorClass::kProperty, ErrorCode::kUnknownProperty);
    }
    if (!device->IsObjectSubscribable(object)) {
        return refuse("Specified object does not support COV-multiple notifications", ErrorClass::kObject,
                      ErrorCode::kOptionalFunctionalityNotSupported);
    }
    if (!device->IsPropertySubscribable(object, r.propertyIdentifier)) {
        return refuse("Specified property does not support COV-multiple notifications", ErrorClass::kProperty,
                      ErrorCode::kNotCovProperty);
    }
    const bool isArray = device->IsPropertyAnArray(object, r.propertyIdentifier);
    if (r.usesArrayIndex && !isArray) {
        return refuse("An array index is provided but the\tproperty is not an array", ErrorClass::kProperty,
                      ErrorCode::kPropertyIsNotAnArray);
    }
    if (r.usesArrayIndex && r.arrayIndex != 0) {
        BACnetAbstractSyntaxType whole;
        BACnetStackErrorContainer scratch;
        if (BACnetBusinessLogic::GetProperty(device, r.objectType, r.instance, r.propertyIdentifier, false, 0,
                                             callbacks, &scratch, &whole, nullptr) &&
            r.arrayIndex > whole.GetNumberOfObjects()) {
            BACNET_LOG_ERROR_AT(site, "Array index [%u] exceeds the array size [%u]", r.arrayIndex,
                                static_cast<unsigned>(whole.GetNumberOfObjects()));
            return {ErrorClass::kProperty, ErrorCode::kInvalidArrayIndex};
        }
    }
    if (pending.covIncrementPresent) {
        bool applies = BACnetStackCOVSubscription::GetCOVIncrementDatatype(r.objectType, r.propertyIdentifier,
                                                                           r.usesArrayIndex, r.arrayIndex) != 0;
        if (!applies && !r.usesArrayIndex && isArray) {
            applies =
                BACnetStackCOVSubscription::GetCOVIncrementDatatype(r.objectType, r.propertyIdentifier, true, 1) != 0;
        }
        if (!applies) {
            pending.covIncrementPresent = false;
            pending.covIncrement = 0.0F;
        } else if (!std::isfinite(pending.covIncrement) || pending.covIncrement < 0.0F) {
            BACNET_LOG_ERROR_AT(site, "COV_Increment must be finite and non-negative, got=[%f]",
                                static_cast<double>(pending.covIncrement));
            return {ErrorClass::kProperty, ErrorCode::kValueOutOfRange};
        }
    }
    return {0, 0};
}

}  // namespace

void BACnetSubscribeCOVPropertyMultipleProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                          std::uint8_t invokeId,
                                                          const BACnetSubscribeCOVPropertyMultipleRequest* request,
                                                          BACnetDataLink* dataLink,
                                                          BACnetNetworkParameters* networkParameters,
                                                          BACnetStackErrorContainer* errorContainer) {
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("error container does not exist");
        return;
    }
    const char* missing = callbacks == nullptr ? "Callback interface does not exist"
                          : device == nullptr  ? "Device does not exist"
                          : request == nullptr || !request->IsValid()
                              ? "SubscribeCOVPropertyMultipleRequest does not exist"
                          : dataLink == nullptr          ? "DataLink does not exist"
                          : networkParameters == nullptr ? "Network parameters does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return;
    }
    // A subscriber that came back under another address renews or cancels
    // what it made under the old one.
    device->GetActiveCOVMultipleSubscriptions().AdoptDeparted(
        request->GetSubscriberProcessIdentifier(), *networkParameters, request->GetIssueConfirmedNotifications(),
        dataLink->GetPeerIdentity(*networkParameters), BACnetSubscribeCOVProcessorHelper::RecipientGoneOn(dataLink));
    if (request->HasLifetime() != request->HasMaxNotificationDelay()) {
        BACNET_LOG_ERROR(
            "SubscribeCOVPropertyMultiple requires both Lifetime and Max Notification Delay for a subscription (or "
            "neither, for a cancellation) - exactly one was present");
        errorContainer->SetReject(BACnetRejectReasonCode::kMissingRequiredParameter);
        return;
    }
    if (!request->HasLifetime()) {
        CancelSubscriptions(request, device, networkParameters, errorContainer);
        if (errorContainer->IsSet()) {
            BACNET_LOG_ERROR("Error occurred when trying to cancel a cov multiple subscription");
            return;
        }
        BACnetStackMessageGenerator::SendSimpleAck(callbacks, device, dataLink, kServiceChoice, invokeId,
                                                   networkParameters);
        return;
    }
    Result result;
    if (!AddOrUpdateSubscriptions(callbacks, request, device, networkParameters, result, errorContainer,
                                  dataLink->GetPeerIdentity(*networkParameters))) {
        if (errorContainer->IsSet()) {
            BACNET_LOG_ERROR("Error occurred when processing the SubscribeCOVPropertyMultiple request");
            if (errorContainer->GetKind() == BACnetStackErrorContainer::kError) {
                BACnetStackMessageGenerator::SendSubscribeCOVPropertyMultipleError(
                    callbacks, device, dataLink, invokeId, errorContainer->GetErrorClass(), errorContainer->GetCode(),
                    networkParameters);
                errorContainer->Clear();
            }
            return;
        }
        BACNET_LOG_ERROR("Error occurred when processing the subscriptions");
        const Stored& failed = result.firstFailed;
        BACnetStackMessageGenerator::SendSubscribeCOVPropertyMultipleErrorFirstFailedSubscription(
            callbacks, device, dataLink, invokeId, failed.objectType, failed.instance, failed.propertyIdentifier,
            failed.usesArrayIndex, failed.arrayIndex, result.errorClass, result.errorCode, networkParameters);
    } else {
        BACnetStackMessageGenerator::SendSimpleAck(callbacks, device, dataLink, kServiceChoice, invokeId,
                                                   networkParameters);
    }
    if (result.stored.empty()) {
        return;
    }
    BACnetStackCOVNotificationQueue queue;
    const bool confirmed = request->GetIssueConfirmedNotifications();
    BACnetStackCOVMultipleContextValue* context = device->GetActiveCOVMultipleSubscriptions().GetContext(
        request->GetSubscriberProcessIdentifier(), *networkParameters, confirmed);
    if (!PrepareInitialCOVNotificationPropertyValues(callbacks, device, result.stored, &queue, context)) {
        BACNET_LOG_ERROR("Error occurred when getting the initial values of the subscribed property values");
        return;
    }
    BACnetStackMessageGenerator::SendCOVNotificationMultipleUsingDataLink(
        callbacks, device, dataLink, confirmed, request->GetSubscriberProcessIdentifier(), device->GetDeviceInstance(),
        request->GetLifetime(), &queue, networkParameters);
}

bool BACnetSubscribeCOVPropertyMultipleProcessor::AddOrUpdateSubscriptions(
    BACnetStackCallbackTable* callbacks, const BACnetSubscribeCOVPropertyMultipleRequest* request,
    BACnetDBDevice* device, const BACnetNetworkParameters* networkParameters, Result& result,
    BACnetStackErrorContainer* errorContainer, const BACnetStackPeerIdentity& identity) {
    const char* missing = device == nullptr ? "device does not exist"
                          : request == nullptr || !request->IsValid()
                              ? "subscribeCOVPropertyMultipleRequest does not exist"
                          : networkParameters == nullptr                   ? "network parameters does not exist"
                          : callbacks == nullptr                           ? "callbackInterface does not exist"
                          : !BACnetStackClock::HasMonotonicTime(callbacks) ? "CallbackGetSystemTime does not exist"
                                                                           : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    const std::uint32_t lifetime = request->GetLifetime();
    const std::uint32_t delay = request->GetMaxNotificationDelay();
    const char* outOfRange =
        lifetime == 0 ? "A Lifetime of zero is not allowed for SubscribeCOVPropertyMultiple"
        : lifetime > device->GetMaxSubscriptionLifetime()
            ? "The Lifetime parameter is outside of the range supported by the device"
        : delay > kMaxNotificationDelay ? "The Max Notification Delay parameter is outside of the range supported by "
                                          "the device"
        : delay >= lifetime             ? "The Max Notification Delay parameter is not less than the Lifetime parameter"
                                        : nullptr;
    if (outOfRange != nullptr) {
        BACNET_LOG_ERROR("%s", outOfRange);
        errorContainer->SetError(ErrorClass::kServices, ErrorCode::kValueOutOfRange);
        return false;
    }
    BACnetStackActiveCOVMultipleSubscriptions& store = device->GetActiveCOVMultipleSubscriptions();
    const std::uint32_t process = request->GetSubscriberProcessIdentifier();
    const bool confirmed = request->GetIssueConfirmedNotifications();
    BACnetStackCOVMultipleContextValue* context = store.GetContext(process, *networkParameters, confirmed);
    std::vector<Pending> pendingList;
    std::uint64_t added = 0;
    bool failed = false;
    for (std::size_t s = 0; s < request->GetNumberOfSpecifications() && !failed; ++s) {
        const BACnetCovSubscriptionSpecification* specification = request->GetSpecification(s);
        if (specification == nullptr) {
            BACNET_LOG_ERROR("CovSubscriptionSpecification does not exist");
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
            return false;
        }
        const std::uint16_t objectType = specification->GetMonitoredObjectIdentifier().GetObjectType();
        const std::uint32_t instance = specification->GetMonitoredObjectIdentifier().GetObjectInstance();
        for (std::uint32_t n = 0; n < specification->GetNumberOfCovReferences(); ++n) {
            const BACnetCovReference* covReference = specification->GetCovReference(n);
            if (covReference == nullptr) {
                BACNET_LOG_ERROR("CovReference for objectType=[%s], objectInstance=[%u] does not exist",
                                 BACnetLogName::ObjectType(objectType).Text(), instance);
                errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
                return false;
            }
            const BACnetPropertyReference& property = covReference->GetMonitoredProperty();
            Pending pending{{objectType, instance, property.GetPropertyIdentifier(), property.HasArrayIndex(),
                             property.GetArrayIndex(), covReference->IsTimestamped()},
                            covReference->HasCovIncrement(),
                            covReference->GetCovIncrement()};
            auto [errorClass, errorCode] = CheckReference(callbacks, device, pending, BACNET_LOG_SITE);
            const Stored& r = pending.reference;
            if (errorClass == 0 && errorCode == 0) {
                // A reference named twice keeps its place with the later
                // increment and time-stamp choice.
                const auto earlier = std::find_if(pendingList.begin(), pendingList.end(),
                                                  [&](const Pending& p) { return SameReference(p.reference, r); });
                if (earlier != pendingList.end()) {
                    earlier->covIncrementPresent = pending.covIncrementPresent;
                    earlier->covIncrement = pending.covIncrement;
                    earlier->reference.timestamped = r.timestamped;
                    continue;
                }
                if (context == nullptr || context->GetCOVReference(r.objectType, r.instance, r.propertyIdentifier,
                                                                   r.usesArrayIndex, r.arrayIndex) == nullptr) {
                    if (store.GetMaxCOVReferences() != 0 &&
                        store.GetCOVReferenceCount() + added >= store.GetMaxCOVReferences()) {
                        BACNET_LOG_ERROR(
                            "No COV subscription specification can be created in the COV-multiple context due to "
                            "resource limitations");
                        errorClass = ErrorClass::kResources;
                        errorCode = ErrorCode::kNoSpaceToAddListElement;
                    } else {
                        ++added;
                    }
                }
            }
            if (errorClass != 0 || errorCode != 0) {
                result.hasFirstFailed = true;
                result.firstFailed = r;
                result.errorClass = errorClass;
                result.errorCode = errorCode;
                failed = true;
                break;
            }
            pendingList.push_back(pending);
        }
    }
    for (const Pending& pending : pendingList) {
        const Stored& r = pending.reference;
        if (!store.AddOrUpdateSubscription(
                process, *networkParameters, confirmed, BACnetStackClock::MonotonicSeconds(callbacks) + lifetime, delay,
                r.objectType, r.instance, r.propertyIdentifier, r.usesArrayIndex, r.arrayIndex,
                pending.covIncrementPresent, pending.covIncrement, r.timestamped, identity)) {
            BACNET_LOG_ERROR("The COV-multiple subscription could not be stored");
            result.hasFirstFailed = true;
            result.firstFailed = r;
            result.errorClass = ErrorClass::kResources;
            result.errorCode = ErrorCode::kNoSpaceToAddListElement;
            return false;
        }
        result.stored.push_back(r);
    }
    if (failed) {
        return false;
    }
    if (result.stored.empty() && context != nullptr) {
        context->SetSubscription(BACnetStackClock::MonotonicSeconds(callbacks) + lifetime, delay, *networkParameters);
    }
    return true;
}

void BACnetSubscribeCOVPropertyMultipleProcessor::CancelSubscriptions(
    const BACnetSubscribeCOVPropertyMultipleRequest* request, BACnetDBDevice* device,
    const BACnetNetworkParameters* networkParameters, BACnetStackErrorContainer* errorContainer) {
    const char* missing = device == nullptr ? "device does not exist"
                          : request == nullptr || !request->IsValid()
                              ? "subscribeCOVPropertyMultipleRequest does not exist"
                          : networkParameters == nullptr ? "network parameters does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    BACnetStackActiveCOVMultipleSubscriptions& store = device->GetActiveCOVMultipleSubscriptions();
    const std::uint32_t process = request->GetSubscriberProcessIdentifier();
    const bool confirmed = request->GetIssueConfirmedNotifications();
    if (request->GetNumberOfSpecifications() == 0) {
        store.CancelSubscription(process, *networkParameters, confirmed);
        return;
    }
    for (std::size_t s = 0; s < request->GetNumberOfSpecifications(); ++s) {
        const BACnetCovSubscriptionSpecification* specification = request->GetSpecification(s);
        if (specification == nullptr) {
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
            return;
        }
        const std::uint16_t objectType = specification->GetMonitoredObjectIdentifier().GetObjectType();
        const std::uint32_t instance = specification->GetMonitoredObjectIdentifier().GetObjectInstance();
        for (std::uint32_t n = 0; n < specification->GetNumberOfCovReferences(); ++n) {
            const BACnetCovReference* covReference = specification->GetCovReference(n);
            if (covReference == nullptr) {
                errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
                return;
            }
            const BACnetPropertyReference& property = covReference->GetMonitoredProperty();
            store.CancelCovReference(process, *networkParameters, confirmed, objectType, instance,
                                     property.GetPropertyIdentifier(), property.HasArrayIndex(),
                                     property.GetArrayIndex());
        }
    }
}

bool BACnetSubscribeCOVPropertyMultipleProcessor::PrepareInitialCOVNotificationPropertyValues(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, const std::vector<StoredReference>& stored,
    BACnetStackCOVNotificationQueue* queue, BACnetStackCOVMultipleContextValue* context) {
    const char* missing = callbacks == nullptr                             ? "callbackInterface does not exist"
                          : device == nullptr                              ? "device does not exist"
                          : queue == nullptr                               ? "notificationQueue does not exist"
                          : !BACnetStackClock::HasMonotonicTime(callbacks) ? "CallbackGetSystemTime does not exist"
                                                                           : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    for (const Stored& r : stored) {
        BACnetAbstractSyntaxType value;
        BACnetStackErrorContainer scratch;
        if (!BACnetBusinessLogic::GetProperty(device, r.objectType, r.instance, r.propertyIdentifier, r.usesArrayIndex,
                                              r.arrayIndex, callbacks, &scratch, &value, nullptr)) {
            BACNET_LOG_ERROR(
                "failed to get property for CovMultipleSubscription - skipped in the initial notification: "
                "objectType=[%s], objectInstance[%u], propertyIdentifier=[%s], usePropertyArrayIndex=[%u], "
                "propertyArrayIndex=[%u]",
                BACnetLogName::ObjectType(r.objectType).Text(), r.instance,
                BACnetLogName::Property(r.propertyIdentifier).Text(), unsigned{r.usesArrayIndex}, r.arrayIndex);
            continue;
        }
        if (context != nullptr) {
            if (auto* reference = context->GetCOVReference(r.objectType, r.instance, r.propertyIdentifier,
                                                           r.usesArrayIndex, r.arrayIndex);
                reference != nullptr) {
                reference->SetValue(&value);
            }
        }
        const std::uint64_t timeOfChange = r.timestamped ? BACnetStackClock::SystemTimeSeconds(callbacks) : 0;
        auto* notification = new (std::nothrow) BACnetStackCOVQueuedNotification(r.propertyIdentifier, r.usesArrayIndex,
                                                                                 r.arrayIndex, &value, timeOfChange);
        if (!queue->InsertCOVQueuedNotificationAndTakeControl(r.objectType, r.instance, notification)) {
            delete notification;
        }
    }
    return queue->GetCount() != 0;
}

bool BACnetServiceProcessors::RegisterSubscribeCOVPropertyMultiple() {
    return BACnetConfirmedServiceProcessorTable::Register(kServiceChoice,
                                                          {&ProcessCall, BACnetConfirmedServiceProcessor::Reply::kNone,
                                                           BACnetConfirmedServiceProcessor::Completion::kNothing});
}

}  // namespace ZyrBACnetStack
