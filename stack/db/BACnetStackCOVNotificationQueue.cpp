/*
 * Stores waiting changes in one first-in-first-out queue per object and keeps count_ equal to the
 * number of changes over all of them. InsertKeepingLatest appends first and then trims the oldest
 * changes of the same reference, while TakeOldest hands changes out from the front.
 */
#include "stack/db/BACnetStackCOVNotificationQueue.h"

#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"

#include <algorithm>

namespace ZyrBACnetStack {

bool BACnetStackCOVNotificationQueue::InsertCOVQueuedNotificationAndTakeControl(
    std::uint16_t objectType, std::uint32_t objectInstance, BACnetStackCOVQueuedNotification* notification) {
    if (notification == nullptr) {
        BACNET_LOG_ERROR("Notification is NULL");
        return false;
    }
    // A time of 0 marks a change without a time stamp, so it leaves the last change time alone:
    // times 500 and then 0 keep 500.
    if (notification->GetTimeOfChange() != 0) {
        lastChangeTime_ = notification->GetTimeOfChange();
    }
    // The entry becomes the owner of the raw pointer, so the caller must not delete it after a
    // true result.
    objects_[BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, objectInstance)].emplace_back(notification);
    ++count_;
    return true;
}

bool BACnetStackCOVNotificationQueue::InsertKeepingLatest(std::uint16_t objectType, std::uint32_t objectInstance,
                                                          BACnetStackCOVQueuedNotification* notification,
                                                          std::size_t perReference) {
    if (!InsertCOVQueuedNotificationAndTakeControl(objectType, objectInstance, notification)) {
        return false;
    }
    const auto same = [notification](const std::unique_ptr<BACnetStackCOVQueuedNotification>& queued) {
        return queued->GetPropertyIdentifier() == notification->GetPropertyIdentifier() &&
               queued->UsesArrayIndex() == notification->UsesArrayIndex() &&
               (!queued->UsesArrayIndex() || queued->GetArrayIndex() == notification->GetArrayIndex());
    };
    Changes& changes = objects_[BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, objectInstance)];
    auto count = static_cast<std::size_t>(std::count_if(changes.begin(), changes.end(), same));
    // The new change is at the back and the trimming starts at the front, so keeping at least one
    // match means the new change, which `same` still reads, is never erased.
    const std::size_t keep = std::max<std::size_t>(1, perReference);
    // With a limit of 4, a fifth change of one reference erases the first match and stops; changes
    // of other properties or array indexes are stepped over.
    for (auto entry = changes.begin(); count > keep && entry != changes.end();) {
        if (same(*entry)) {
            entry = changes.erase(entry);
            --count;
            --count_;
        } else {
            ++entry;
        }
    }
    return true;
}

void BACnetStackCOVNotificationQueue::Clear() {
    objects_.clear();
    count_ = 0;
    deadline_ = 0;
}

std::unique_ptr<BACnetStackCOVQueuedNotification> BACnetStackCOVNotificationQueue::TakeOldest(std::uint32_t objectKey) {
    const auto found = objects_.find(objectKey);
    if (found == objects_.end() || found->second.empty()) {
        return nullptr;
    }
    // The pointer is moved out before pop_front destroys its slot in the deque.
    std::unique_ptr<BACnetStackCOVQueuedNotification> oldest = std::move(found->second.front());
    found->second.pop_front();
    --count_;
    // Erasing the drained object invalidates iterators to it, which matters to a caller that walks
    // GetObjects while taking changes.
    if (found->second.empty()) {
        objects_.erase(found);
    }
    if (count_ == 0) {
        deadline_ = 0;
    }
    return oldest;
}

}  // namespace ZyrBACnetStack
