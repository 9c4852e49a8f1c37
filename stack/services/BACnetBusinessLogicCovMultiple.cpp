// BACnetBusinessLogic: the COV-multiple subscriptions after a change and in
// the tick.

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackActiveCOVMultipleSubscriptions.h"
#include "stack/db/BACnetStackCOVSubscription.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetStackMessageGenerator.h"

#include <algorithm>

namespace ZyrBACnetStack {

namespace {

using Store = BACnetStackActiveCOVMultipleSubscriptions;

// Seconds after a notification that did not go before its changes are due
// again.
constexpr std::uint64_t kResendDelaySeconds = 1;

// One COV notification multiple per due subscription, with what it has
// queued; what did not go stays queued and is due again a moment later. A
// subscription whose lifetime has ended is left for the tick to end: a
// notification would tell its subscriber it never ends.
void SendDue(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLinkLayer* layer, std::uint64_t now,
             const Store::ContextList& due) {
    for (const Store::DueContext& entry : due) {
        BACnetStackCOVMultipleContextValue& context = *entry.context;
        if (context.IsExpired(now)) {
            continue;
        }
        BACnetNetworkParameters subscriber = context.GetNetworkParameters();
        if (context.GetMaxApduLengthAccepted() != BACnetNetworkParameters::kNoCode) {
            subscriber.SetMaxApduLengthAccepted(context.GetMaxApduLengthAccepted());
        }
        BACnetStackMessageGenerator::SendCOVNotificationMultiple(
            callbacks, device, layer, entry.key->GetIssueConfirmedNotifications(), entry.key->GetProcessIdentifier(),
            device->GetDeviceInstance(), context.GetTimeRemaining(now), &context.GetNotificationQueue(), &subscriber);
        if (context.HasQueuedNotifications()) {
            BACnetStackCOVNotificationQueue& queue = context.GetNotificationQueue();
            queue.SetNotificationDeadline(std::max(queue.GetNotificationDeadline(), now + kResendDelaySeconds));
        }
    }
}

// Tests the references to (object, property, index) against its value now
// and sends the subscriptions to notify at once.
void CheckReferences(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLinkLayer* layer,
                     std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool usesArrayIndex,
                     std::uint32_t arrayIndex, BACnetLogSite site) {
    const std::uint16_t objectType = BACnetPrimitiveObjectIdentifier::GetObjectType(objectIdentifier);
    const std::uint32_t instance = BACnetPrimitiveObjectIdentifier::GetObjectInstance(objectIdentifier);
    BACnetStackErrorContainer ignored;
    BACnetAbstractSyntaxType value;
    if (!BACnetBusinessLogic::GetProperty(device, objectType, instance, propertyIdentifier, usesArrayIndex, arrayIndex,
                                          callbacks, &ignored, &value, nullptr)) {
        BACNET_LOG_ERROR_AT(site, "Failed to get the updated value");
        return;
    }
    double increment = 0.0;
    bool hasIncrement = false;
    if (propertyIdentifier == BACnetPropertyIdentifier::kPresentValue &&
        device->IsPropertyEnabled(objectIdentifier, BACnetPropertyIdentifier::kCovIncrement)) {
        BACnetAbstractSyntaxType objectIncrement;
        hasIncrement =
            BACnetBusinessLogic::GetProperty(device, objectType, instance, BACnetPropertyIdentifier::kCovIncrement,
                                             false, 0, callbacks, &ignored, &objectIncrement, nullptr) &&
            BACnetStackCOVSubscription::ReadNumericValue(&objectIncrement, increment);
    }
    Store::ContextList due;
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks);
    device->GetActiveCOVMultipleSubscriptions().CheckForChangeOfValue(
        &value, now, BACnetStackClock::SystemTimeSeconds(callbacks), objectType, instance, propertyIdentifier,
        usesArrayIndex, arrayIndex, &due, hasIncrement ? &increment : nullptr);
    SendDue(callbacks, device, layer, now, due);
}

}  // namespace

void BACnetBusinessLogic::UpdateCOVMultipleSubscriptions(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                         BACnetDataLinkLayer* layer, std::uint32_t objectIdentifier,
                                                         std::uint32_t propertyIdentifier, bool usesArrayIndex,
                                                         std::uint32_t arrayIndex) {
    const char* missing = callbacks == nullptr ? "Missing callback interface"
                          : device == nullptr  ? "Device does not exist"
                          : layer == nullptr   ? "DataLinkLayer does not exist"
                          : !BACnetStackClock::HasMonotonicTime(callbacks)
                              ? "Required callbackGetSystemTime does not exist"
                              : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    // The common case: no subscriber watches the object. No read, no line.
    if (!device->GetActiveCOVMultipleSubscriptions().WatchesObject(objectIdentifier)) {
        return;
    }
    CheckReferences(callbacks, device, layer, objectIdentifier, propertyIdentifier, usesArrayIndex, arrayIndex,
                    BACNET_LOG_SITE);
    if (MovesStatusFlags(BACnetPrimitiveObjectIdentifier::GetObjectType(objectIdentifier), propertyIdentifier) &&
        device->IsPropertyEnabled(objectIdentifier, BACnetPropertyIdentifier::kStatusFlags)) {
        CheckReferences(callbacks, device, layer, objectIdentifier, BACnetPropertyIdentifier::kStatusFlags, false, 0,
                        BACNET_LOG_SITE);
    }
}

bool BACnetBusinessLogic::LoopCOVMultipleSubscriptions(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                       BACnetDataLinkLayer* layer, std::uint64_t now) {
    if (device == nullptr) {
        return false;
    }
    Store& store = device->GetActiveCOVMultipleSubscriptions();
    if (store.GetContexts().empty()) {
        return false;
    }
    const std::size_t before = store.GetContexts().size();
    Store::ContextList due;
    store.Loop(now, &due);
    SendDue(callbacks, device, layer, now, due);
    return !due.empty() || store.GetContexts().size() != before;
}

}  // namespace ZyrBACnetStack
