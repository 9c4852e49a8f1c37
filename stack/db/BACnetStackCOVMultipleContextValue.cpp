/*
 * Keeps one subscriber's watched properties in a map from packed object identifier to a list of
 * references, and beside it a queue of changes waiting to be sent. AddOrUpdateCovReference fills
 * the map, and GetCOVReference finds an entry by object, property and array index for a caller
 * that wants to work on it. AddNotification copies a changed value and hands the copy to the queue
 * without consulting the map. SetSubscription sets lifetime, delay and destination and leaves map
 * and queue alone, so a renewal keeps the watched properties and the waiting changes.
 */
#include "stack/db/BACnetStackCOVMultipleContextValue.h"

#include "stack/db/BACnetStackExpirationTime.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"

#include <algorithm>
#include <limits>
#include <new>

namespace ZyrBACnetStack {

namespace {

// Packs type and instance into the one number objects_ is keyed by; adding, finding and removing
// must all go through it to meet the same entry.
std::uint32_t ObjectKey(std::uint16_t objectType, std::uint32_t instance) {
    return BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, instance);
}

}  // namespace

void BACnetStackCOVMultipleContextValue::Reset() {
    expirationTime_ = 0;
    maxNotificationDelay_ = 0;
    subscriber_.Reset();
    maxApduCode_ = BACnetNetworkParameters::kNoCode;
    identity_ = {};
    objects_.clear();
    queue_.Clear();
}

void BACnetStackCOVMultipleContextValue::SetSubscription(std::uint64_t expirationTime,
                                                         std::uint32_t maxNotificationDelay,
                                                         const BACnetNetworkParameters& subscriber) {
    expirationTime_ = expirationTime;
    maxNotificationDelay_ = maxNotificationDelay;
    subscriber_ = subscriber;
    // A record without a code leaves the one from an earlier request in place, so maxApduCode_ can
    // differ from what subscriber_ itself carries.
    if (subscriber.GetMaxApduLengthAccepted() != BACnetNetworkParameters::kNoCode) {
        maxApduCode_ = subscriber.GetMaxApduLengthAccepted();
    }
}

std::uint32_t BACnetStackCOVMultipleContextValue::GetTimeRemaining(std::uint64_t now) const {
    // An expiration time of 0 is at or before any `now`, so a context that never expires also ends
    // here; IsExpired tells the two cases apart.
    if (expirationTime_ <= now) {
        return 0;
    }
    // The 64-bit difference is capped before it is narrowed, because a plain cast would drop the
    // high bits: 4294967296 seconds left would come out as 0 and is given as 4294967295 instead.
    // With expiry 1000 and `now` 940 the result is 60.
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(expirationTime_ - now, std::numeric_limits<std::uint32_t>::max()));
}

void BACnetStackCOVMultipleContextValue::ShiftExpirationTime(std::int32_t delta) {
    expirationTime_ = ShiftedExpirationTime(expirationTime_, delta);
}

std::size_t BACnetStackCOVMultipleContextValue::GetCOVReferenceCount() const {
    std::size_t count = 0;
    for (const auto& [object, references] : objects_) {
        // An object added without references contributes 0, so the total can be 0 while IsEmpty is
        // false.
        count += references.size();
    }
    return count;
}

void BACnetStackCOVMultipleContextValue::AddObject(std::uint16_t objectType, std::uint32_t instance) {
    // try_emplace leaves an object that is already there, and its references, untouched.
    objects_.try_emplace(ObjectKey(objectType, instance));
}

bool BACnetStackCOVMultipleContextValue::AddOrUpdateCovReference(std::uint16_t objectType, std::uint32_t instance,
                                                                 std::uint32_t propertyIdentifier, bool usesArrayIndex,
                                                                 std::uint32_t arrayIndex, bool covIncrementPresent,
                                                                 float covIncrement, bool timestamped,
                                                                 const BACnetAbstractSyntaxType* value) {
    AddObject(objectType, instance);
    References& references = objects_[ObjectKey(objectType, instance)];
    if (auto* existing = GetCOVReference(objectType, instance, propertyIdentifier, usesArrayIndex, arrayIndex);
        existing != nullptr) {
        // `value` is ignored for a reference that exists; it serves as the starting value of a new
        // one.
        existing->Update(covIncrementPresent, covIncrement, timestamped);
        return true;
    }
    std::unique_ptr<BACnetStackCOVMultipleContextValueCOVReference> reference(
        new (std::nothrow) BACnetStackCOVMultipleContextValueCOVReference(
            propertyIdentifier, usesArrayIndex, arrayIndex, covIncrementPresent, covIncrement, timestamped, value));
    if (reference == nullptr) {
        return false;
    }
    // The vector holds pointers, so a reference handed out by GetCOVReference stays valid when the
    // vector grows, until that reference or its object is removed.
    references.push_back(std::move(reference));
    return true;
}

BACnetStackCOVMultipleContextValueCOVReference* BACnetStackCOVMultipleContextValue::GetCOVReference(
    std::uint16_t objectType, std::uint32_t instance, std::uint32_t propertyIdentifier, bool usesArrayIndex,
    std::uint32_t arrayIndex) {
    const auto found = objects_.find(ObjectKey(objectType, instance));
    if (found == objects_.end()) {
        return nullptr;
    }
    for (const auto& reference : found->second) {
        if (reference->Matches(propertyIdentifier, usesArrayIndex, arrayIndex)) {
            return reference.get();
        }
    }
    return nullptr;
}

void BACnetStackCOVMultipleContextValue::RemoveCovReference(std::uint16_t objectType, std::uint32_t instance,
                                                            std::uint32_t propertyIdentifier, bool usesArrayIndex,
                                                            std::uint32_t arrayIndex) {
    const auto found = objects_.find(ObjectKey(objectType, instance));
    if (found == objects_.end()) {
        return;
    }
    References& references = found->second;
    const auto match = std::find_if(references.begin(), references.end(), [&](const auto& reference) {
        return reference->Matches(propertyIdentifier, usesArrayIndex, arrayIndex);
    });
    if (match != references.end()) {
        references.erase(match);
    }
    // This also drops an object that had no references to begin with, as after AddObject alone.
    // The erase comes last because it destroys the vector that `references` refers to.
    if (references.empty()) {
        objects_.erase(found);
    }
}

void BACnetStackCOVMultipleContextValue::RemoveObject(std::uint16_t objectType, std::uint32_t instance) {
    objects_.erase(ObjectKey(objectType, instance));
}

void BACnetStackCOVMultipleContextValue::AddNotification(std::uint16_t objectType, std::uint32_t instance,
                                                         std::uint32_t propertyIdentifier, bool usesArrayIndex,
                                                         std::uint32_t arrayIndex,
                                                         const BACnetAbstractSyntaxType* changedValue,
                                                         std::uint64_t timeOfChange) {
    if (changedValue == nullptr) {
        BACNET_LOG_ERROR("changedValue does not exist");
        return;
    }
    std::unique_ptr<BACnetStackCOVQueuedNotification> notification(new (std::nothrow) BACnetStackCOVQueuedNotification(
        propertyIdentifier, usesArrayIndex, arrayIndex, changedValue, timeOfChange));
    // changedValue is not null here, so a notification without a value means that the copy could
    // not be made.
    if (notification == nullptr || !notification->HasValue()) {
        BACNET_LOG_ERROR("failed to clone changedValue into queuedCovNotification");
        return;
    }
    // The queue gets the raw pointer while `notification` still owns it, so a refused insert
    // leaves the deletion to this method.
    if (!queue_.InsertKeepingLatest(objectType, instance, notification.get(), kMaxQueuedChangesPerReference)) {
        BACNET_LOG_ERROR("failed to insert the queuedCovNotification into the notification queue");
        return;
    }
    // The queue owns the notification from here on; without the release it would be deleted twice.
    notification.release();
}

}  // namespace ZyrBACnetStack
