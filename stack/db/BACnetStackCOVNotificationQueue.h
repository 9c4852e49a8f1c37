#pragma once

#include "stack/db/BACnetStackCOVQueuedNotification.h"
#include "stack/db/BACnetStackExpirationTime.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>

namespace ZyrBACnetStack {

// The changes a COV-multiple subscription has yet to send: per monitored
// object (by its packed object identifier, in ascending order) a
// first-in-first-out queue of changes, the deadline by which they are due
// (monotonic seconds) and the time of the last time-stamped change (system
// time).
class BACnetStackCOVNotificationQueue {
    BACNET_LOG_CLASS(BACnetStackCOVNotificationQueue)
public:
    using Changes = std::deque<std::unique_ptr<BACnetStackCOVQueuedNotification>>;
    using Objects = std::map<std::uint32_t, Changes>;

    BACnetStackCOVNotificationQueue() = default;
    BACnetStackCOVNotificationQueue(const BACnetStackCOVNotificationQueue&) = delete;
    BACnetStackCOVNotificationQueue& operator=(const BACnetStackCOVNotificationQueue&) = delete;
    virtual ~BACnetStackCOVNotificationQueue() = default;

    // Appends `notification` to the queue of its object and takes it over;
    // a time-stamped change becomes the last change time. Null is refused
    // (logged).
    bool InsertCOVQueuedNotificationAndTakeControl(std::uint16_t objectType, std::uint32_t objectInstance,
                                                   BACnetStackCOVQueuedNotification* notification);
    // The same, after which the reference of `notification` (property and
    // array index) keeps at most `perReference` (at least 1) queued changes:
    // its oldest go. False, with nothing changed, for null.
    bool InsertKeepingLatest(std::uint16_t objectType, std::uint32_t objectInstance,
                             BACnetStackCOVQueuedNotification* notification, std::size_t perReference);
    // The changes queued over all objects.
    std::size_t GetCount() const { return count_; }
    // Every change deleted; the deadline becomes 0.
    void Clear();

    void SetNotificationDeadline(std::uint64_t deadline) { deadline_ = deadline; }
    std::uint64_t GetNotificationDeadline() const { return deadline_; }
    // Moves the deadline by a clock change of `delta` seconds, saturating:
    // no deadline (0) stays none, and a deadline never becomes none.
    void ShiftNotificationDeadline(std::int32_t delta) { deadline_ = ShiftedExpirationTime(deadline_, delta); }
    std::uint64_t GetLastChangeTime() const { return lastChangeTime_; }

    // The queues by object, for the sender, which takes the changes it sends
    // out with TakeOldest.
    const Objects& GetObjects() const { return objects_; }
    // Removes and hands over the oldest change of the object `objectKey`;
    // null when it has none. An object left without changes is removed, and
    // an empty queue has no deadline.
    std::unique_ptr<BACnetStackCOVQueuedNotification> TakeOldest(std::uint32_t objectKey);

private:
    Objects objects_;
    std::size_t count_ = 0;
    std::uint64_t deadline_ = 0;
    std::uint64_t lastChangeTime_ = 0;
};

}  // namespace ZyrBACnetStack
