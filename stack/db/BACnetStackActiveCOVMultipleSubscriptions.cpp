#include "stack/db/BACnetStackActiveCOVMultipleSubscriptions.h"

#include "stack/datatypes/BACnetAddress.h"
#include "stack/datatypes/BACnetCOVMultipleSubscription.h"
#include "stack/datatypes/BACnetCovReference.h"
#include "stack/datatypes/BACnetCovSubscriptionSpecification.h"
#include "stack/datatypes/BACnetRecipient.h"
#include "stack/datatypes/BACnetRecipientProcess.h"
#include "stack/db/BACnetStackActiveCOVSubscriptions.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/enums/BACnetLogName.h"

#include <algorithm>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

bool IsOfSubscriber(const BACnetStackCOVMultipleContextValue& context, const BACnetNetworkParameters& subscriber,
                    const BACnetStackPeerIdentity& identity) {
    return BACnetStackActiveCOVSubscriptions::IsSameSubscriber(context.GetNetworkParameters(),
                                                               context.GetSubscriberIdentity(), subscriber, identity);
}

BACnetStackCOVMultipleContextKey KeyOf(std::uint32_t processIdentifier, const BACnetNetworkParameters& subscriber,
                                       bool issueConfirmedNotifications) {
    const BACnetAddress address = BACnetStackActiveCOVSubscriptions::GetRecipientAddress(subscriber);
    return BACnetStackCOVMultipleContextKey(processIdentifier, address.GetNetworkNumber(), address.GetMacAddress(),
                                            address.GetMacAddressLength(), issueConfirmedNotifications);
}

std::size_t CountReferencesIn(const BACnetStackCOVMultipleContextValue& context, std::uint32_t object,
                              std::uint32_t propertyIdentifier) {
    const auto found = context.GetObjects().find(object);
    if (found == context.GetObjects().end()) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(found->second.begin(), found->second.end(), [&](const auto& r) {
        return r->GetPropertyIdentifier() == propertyIdentifier;
    }));
}

}  // namespace

std::size_t BACnetStackActiveCOVMultipleSubscriptions::CountReferencesOfSubscriber(
    std::uint16_t objectType, std::uint32_t instance, std::uint32_t propertyIdentifier,
    const BACnetNetworkParameters& subscriber, const BACnetStackPeerIdentity& identity) const {
    const std::uint32_t object = BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, instance);
    std::size_t count = 0;
    for (const auto& [key, context] : contexts_) {
        if (IsOfSubscriber(*context, subscriber, identity)) {
            count += CountReferencesIn(*context, object, propertyIdentifier);
        }
    }
    return count;
}

std::size_t BACnetStackActiveCOVMultipleSubscriptions::CountReferencesOfSubscriber(
    const BACnetNetworkParameters& subscriber, const BACnetStackPeerIdentity& identity) const {
    std::size_t count = 0;
    for (const auto& [key, context] : contexts_) {
        if (IsOfSubscriber(*context, subscriber, identity)) {
            count += context->GetCOVReferenceCount();
        }
    }
    return count;
}

std::size_t BACnetStackActiveCOVMultipleSubscriptions::CountReferencesTo(std::uint16_t objectType,
                                                                         std::uint32_t instance,
                                                                         std::uint32_t propertyIdentifier) const {
    const std::uint32_t object = BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, instance);
    std::size_t count = 0;
    for (const auto& [key, context] : contexts_) {
        count += CountReferencesIn(*context, object, propertyIdentifier);
    }
    return count;
}

bool BACnetStackActiveCOVMultipleSubscriptions::AddOrUpdateSubscription(
    std::uint32_t processIdentifier, const BACnetNetworkParameters& subscriber, bool issueConfirmedNotifications,
    std::uint64_t expirationTime, std::uint32_t maxNotificationDelay, std::uint16_t objectType, std::uint32_t instance,
    std::uint32_t propertyIdentifier, bool usesArrayIndex, std::uint32_t arrayIndex, bool covIncrementPresent,
    float covIncrement, bool timestamped, const BACnetStackPeerIdentity& identity) {
    auto found = FindContext(processIdentifier, subscriber, issueConfirmedNotifications);
    const bool update =
        found != contexts_.end() &&
        found->second->GetCOVReference(objectType, instance, propertyIdentifier, usesArrayIndex, arrayIndex) != nullptr;
    if (!update) {
        if (maxCOVReferences_ != 0 && GetCOVReferenceCount() >= maxCOVReferences_) {
            BACNET_LOG_ERROR("ActiveCOVMultipleSubscriptions is full, cannot add a new subscription");
            return false;
        }
        if (CountReferencesTo(objectType, instance, propertyIdentifier) >= kMaxPerProperty) {
            BACNET_LOG_ERROR("reached max number of COV-multiple subscriptions for this object and property");
            return false;
        }
        if (CountReferencesOfSubscriber(objectType, instance, propertyIdentifier, subscriber, identity) >=
                kMaxPerSubscriber ||
            (maxCOVReferences_ != 0 && CountReferencesOfSubscriber(subscriber, identity) >=
                                           maxCOVReferences_ - maxCOVReferences_ / kLeftToOthers)) {
            BACNET_LOG_ERROR("the subscriber holds its share of the COV-multiple subscriptions, cannot add any more");
            return false;
        }
    }
    if (found == contexts_.end()) {
        std::unique_ptr<BACnetStackCOVMultipleContextValue> context(new (std::nothrow)
                                                                        BACnetStackCOVMultipleContextValue());
        if (context == nullptr) {
            BACNET_LOG_ERROR("Failed to add the COV reference to the COV-multiple context");
            return false;
        }
        context->SetSubscriberIdentity(identity);
        found =
            contexts_.emplace(KeyOf(processIdentifier, subscriber, issueConfirmedNotifications), std::move(context));
    }
    BACnetStackCOVMultipleContextValue& context = *found->second;
    if (!context.AddOrUpdateCovReference(objectType, instance, propertyIdentifier, usesArrayIndex, arrayIndex,
                                         covIncrementPresent, covIncrement, timestamped, nullptr)) {
        BACNET_LOG_ERROR("Failed to add the COV reference to the COV-multiple context");
        if (context.IsEmpty()) {
            contexts_.erase(found);
        }
        return false;
    }
    context.SetSubscription(expirationTime, maxNotificationDelay, subscriber);
    return true;
}

BACnetStackActiveCOVMultipleSubscriptions::Contexts::iterator BACnetStackActiveCOVMultipleSubscriptions::FindContext(
    std::uint32_t processIdentifier, const BACnetNetworkParameters& subscriber, bool issueConfirmedNotifications) {
    for (auto entry = contexts_.begin(); entry != contexts_.end(); ++entry) {
        if (entry->first.GetProcessIdentifier() == processIdentifier &&
            entry->first.GetIssueConfirmedNotifications() == issueConfirmedNotifications &&
            BACnetStackActiveCOVSubscriptions::IsSameRecipient(entry->second->GetNetworkParameters(), subscriber)) {
            return entry;
        }
    }
    return contexts_.end();
}

BACnetStackCOVMultipleContextValue* BACnetStackActiveCOVMultipleSubscriptions::GetContext(
    std::uint32_t processIdentifier, const BACnetNetworkParameters& subscriber, bool issueConfirmedNotifications) {
    const auto found = FindContext(processIdentifier, subscriber, issueConfirmedNotifications);
    return found == contexts_.end() ? nullptr : found->second.get();
}

void BACnetStackActiveCOVMultipleSubscriptions::CancelSubscription(std::uint32_t processIdentifier,
                                                                   const BACnetNetworkParameters& subscriber,
                                                                   bool issueConfirmedNotifications) {
    const auto found = FindContext(processIdentifier, subscriber, issueConfirmedNotifications);
    if (found != contexts_.end()) {
        contexts_.erase(found);
    }
}

void BACnetStackActiveCOVMultipleSubscriptions::AdoptDeparted(std::uint32_t processIdentifier,
                                                              const BACnetNetworkParameters& subscriber,
                                                              bool issueConfirmedNotifications,
                                                              const BACnetStackPeerIdentity& identity,
                                                              const RecipientGone& gone) {
    const auto own = FindContext(processIdentifier, subscriber, issueConfirmedNotifications);
    auto adopted = own;
    for (auto entry = contexts_.begin(); entry != contexts_.end();) {
        const bool departed =
            entry != own && entry->first.GetProcessIdentifier() == processIdentifier &&
            entry->first.GetIssueConfirmedNotifications() == issueConfirmedNotifications &&
            BACnetStackActiveCOVSubscriptions::IsDepartedSelf(entry->second->GetNetworkParameters(),
                                                              entry->second->GetSubscriberIdentity(), identity, gone);
        if (!departed) {
            ++entry;
        } else if (adopted == contexts_.end()) {
            adopted = entry++;
        } else {
            entry = contexts_.erase(entry);
        }
    }
    if (adopted == contexts_.end() || adopted == own) {
        return;
    }
    auto node = contexts_.extract(adopted);
    node.key() = KeyOf(processIdentifier, subscriber, issueConfirmedNotifications);
    BACnetStackCOVMultipleContextValue& context = *node.mapped();
    context.SetSubscription(context.GetExpirationTime(), context.GetMaxNotificationDelay(), subscriber);
    contexts_.insert(std::move(node));
}

void BACnetStackActiveCOVMultipleSubscriptions::CancelCovReference(std::uint32_t processIdentifier,
                                                                   const BACnetNetworkParameters& subscriber,
                                                                   bool issueConfirmedNotifications,
                                                                   std::uint16_t objectType, std::uint32_t instance,
                                                                   std::uint32_t propertyIdentifier,
                                                                   bool usesArrayIndex, std::uint32_t arrayIndex) {
    const auto found = FindContext(processIdentifier, subscriber, issueConfirmedNotifications);
    if (found == contexts_.end()) {
        return;
    }
    found->second->RemoveCovReference(objectType, instance, propertyIdentifier, usesArrayIndex, arrayIndex);
    if (found->second->IsEmpty()) {
        contexts_.erase(found);
    }
}

std::uint64_t BACnetStackActiveCOVMultipleSubscriptions::GetCOVReferenceCount() const {
    std::uint64_t count = 0;
    for (const auto& [key, context] : contexts_) {
        count += context->GetCOVReferenceCount();
    }
    return count;
}

bool BACnetStackActiveCOVMultipleSubscriptions::WatchesObject(std::uint32_t objectIdentifier) const {
    for (const auto& [key, context] : contexts_) {
        if (context->GetObjects().contains(objectIdentifier)) {
            return true;
        }
    }
    return false;
}

void BACnetStackActiveCOVMultipleSubscriptions::CheckForChangeOfValue(const BACnetAbstractSyntaxType* updatedValue,
                                                                      std::uint64_t now, std::uint64_t systemTime,
                                                                      std::uint16_t objectType, std::uint32_t instance,
                                                                      std::uint32_t propertyIdentifier,
                                                                      bool usesArrayIndex, std::uint32_t arrayIndex,
                                                                      ContextList* out, const double* objectIncrement) {
    if (updatedValue == nullptr) {
        BACNET_LOG_ERROR("missing updatedValue");
        return;
    }
    if (out == nullptr) {
        BACNET_LOG_ERROR("missing subscriptionsToSendNotifications");
        return;
    }
    for (auto& [key, context] : contexts_) {
        BACnetStackCOVMultipleContextValueCOVReference* reference =
            context->GetCOVReference(objectType, instance, propertyIdentifier, usesArrayIndex, arrayIndex);
        if (reference == nullptr || !reference->HasValueChanged(objectType, updatedValue, objectIncrement)) {
            continue;
        }
        const bool timestamped = reference->IsTimestamped();
        context->AddNotification(objectType, instance, propertyIdentifier, usesArrayIndex, arrayIndex, updatedValue,
                                 timestamped ? systemTime : 0);
        if (!timestamped) {
            out->push_back({&key, context.get()});
            continue;
        }
        BACnetStackCOVNotificationQueue& queue = context->GetNotificationQueue();
        if (queue.GetCount() == 1) {
            queue.SetNotificationDeadline(now + context->GetMaxNotificationDelay());
        }
    }
}

void BACnetStackActiveCOVMultipleSubscriptions::Loop(std::uint64_t now, ContextList* out) {
    if (out == nullptr) {
        BACNET_LOG_ERROR("subscriptionsToSendNotifications does not exist");
        return;
    }
    for (auto entry = contexts_.begin(); entry != contexts_.end();) {
        BACnetStackCOVMultipleContextValue& context = *entry->second;
        if (context.IsExpired(now)) {
            entry = contexts_.erase(entry);
            continue;
        }
        if (context.HasQueuedNotifications() && context.GetNotificationQueue().GetNotificationDeadline() < now) {
            out->push_back({&entry->first, &context});
        }
        ++entry;
    }
}

void BACnetStackActiveCOVMultipleSubscriptions::HandleSystemTimeChange(std::int32_t delta) {
    for (auto& [key, context] : contexts_) {
        context->ShiftExpirationTime(delta);
        context->GetNotificationQueue().ShiftNotificationDeadline(delta);
    }
}

bool BACnetStackActiveCOVMultipleSubscriptions::BuildActiveCOVMultipleSubscriptionsProperty(
    std::uint64_t now, BACnetAbstractSyntaxType* out) const {
    if (out == nullptr) {
        BACNET_LOG_ERROR("value does not exist, cannot build the activeCOVMultipleSubscriptionsProperty");
        return false;
    }
    for (const auto& [key, context] : contexts_) {
        const BACnetRecipientProcess recipient(
            BACnetRecipient(BACnetStackActiveCOVSubscriptions::GetRecipientAddress(context->GetNetworkParameters())),
            key.GetProcessIdentifier());
        std::unique_ptr<BACnetCOVMultipleSubscription> entry(new (std::nothrow) BACnetCOVMultipleSubscription(
            recipient, key.GetIssueConfirmedNotifications(), context->GetTimeRemaining(now),
            context->GetMaxNotificationDelay()));
        if (entry == nullptr) {
            BACNET_LOG_ERROR("failed to insert covMultipleSubscription with subscriberProcessIdentifier=[%u]",
                             key.GetProcessIdentifier());
            out->Reset();
            return false;
        }
        for (const auto& [object, references] : context->GetObjects()) {
            const std::uint16_t objectType = BACnetPrimitiveObjectIdentifier::GetObjectType(object);
            const std::uint32_t instance = BACnetPrimitiveObjectIdentifier::GetObjectInstance(object);
            auto* specification = new (std::nothrow) BACnetCovSubscriptionSpecification(objectType, instance);
            bool inserted = specification != nullptr;
            for (const auto& reference : references) {
                auto* listed = inserted ? new (std::nothrow) BACnetCovReference() : nullptr;
                if (listed != nullptr) {
                    listed->SetCovReference(reference->GetPropertyIdentifier(), reference->UsesArrayIndex(),
                                            reference->GetArrayIndex(), reference->IsCOVIncrementPresent(),
                                            reference->GetCOVIncrement(), reference->IsTimestamped());
                }
                if (listed == nullptr || !specification->InsertCovReferenceAndTakeControl(listed)) {
                    BACNET_LOG_ERROR(
                        "failed to insert covReference into covSubscriptionSpecification for "
                        "objectType=[%s], objectInstance=[%u], propertyIdentifier=[%s]",
                        BACnetLogName::ObjectType(objectType).Text(), instance,
                        BACnetLogName::Property(reference->GetPropertyIdentifier()).Text());
                    inserted = false;
                    break;
                }
            }
            if (!inserted || !entry->InsertCovSubscriptionSpecificationAndTakeControl(specification)) {
                if (!inserted) {
                    delete specification;
                }
                BACNET_LOG_ERROR(
                    "failed to insert covSubscriptionSpecification into covMultipleSubscription for "
                    "objectType=[%s], objectInstance=[%u]",
                    BACnetLogName::ObjectType(objectType).Text(), instance);
                out->Reset();
                return false;
            }
        }
        if (!out->InsertObjectAndTakeOwnership(entry.get())) {
            BACNET_LOG_ERROR("failed to insert covMultipleSubscription with subscriberProcessIdentifier=[%u]",
                             key.GetProcessIdentifier());
            out->Reset();
            return false;
        }
        entry.release();
    }
    out->SetValid(true);
    return true;
}

void BACnetStackActiveCOVMultipleSubscriptions::RemoveAll() {
    contexts_.clear();
    maxCOVReferences_ = kMaxCOVReferences;
}

}  // namespace ZyrBACnetStack
