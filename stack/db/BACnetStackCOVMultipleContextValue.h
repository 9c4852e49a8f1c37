#pragma once

#include "stack/db/BACnetStackCOVMultipleContextValueCOVReference.h"
#include "stack/db/BACnetStackCOVNotificationQueue.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetStackPeerIdentity.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {

// One COV-multiple subscription context, that of one subscriber: when it
// expires (system-time seconds, 0 for never), how long a time-stamped change
// may wait, where its notifications go, the properties it watches per object
// (in the order they were added) and the changes waiting to be sent.
class BACnetStackCOVMultipleContextValue {
    BACNET_LOG_CLASS(BACnetStackCOVMultipleContextValue)
public:
    // The most changes of one reference waiting to be sent; a further change
    // replaces the oldest of them, so the latest value always stays.
    static constexpr std::size_t kMaxQueuedChangesPerReference = 4;

    using References = std::vector<std::unique_ptr<BACnetStackCOVMultipleContextValueCOVReference>>;
    // By packed object identifier.
    using Objects = std::map<std::uint32_t, References>;

    BACnetStackCOVMultipleContextValue() = default;
    BACnetStackCOVMultipleContextValue(const BACnetStackCOVMultipleContextValue&) = delete;
    BACnetStackCOVMultipleContextValue& operator=(const BACnetStackCOVMultipleContextValue&) = delete;

    // Every reference, its value and the queue dropped; no expiry, no delay.
    void Reset();

    // Also keeps the max-APDU-length-accepted code of the subscriber's
    // request when the record carries one.
    void SetSubscription(std::uint64_t expirationTime, std::uint32_t maxNotificationDelay,
                         const BACnetNetworkParameters& subscriber);
    std::uint64_t GetExpirationTime() const { return expirationTime_; }
    bool IsExpired(std::uint64_t now) const { return expirationTime_ != 0 && expirationTime_ < now; }
    // The seconds left at `now`; 0 for a context that never expires or has
    // expired.
    std::uint32_t GetTimeRemaining(std::uint64_t now) const;
    // Adds `delta` seconds to a non-zero expiration time, saturating; a
    // shifted expiry never becomes 0, which means none.
    void ShiftExpirationTime(std::int32_t delta);
    std::uint32_t GetMaxNotificationDelay() const { return maxNotificationDelay_; }
    const BACnetNetworkParameters& GetNetworkParameters() const { return subscriber_; }
    // The max-APDU-length-accepted code the subscriber last asked with;
    // BACnetNetworkParameters::kNoCode when none is known.
    std::uint8_t GetMaxApduLengthAccepted() const { return maxApduCode_; }
    // The certificate identity of the peer the subscription came through.
    const BACnetStackPeerIdentity& GetSubscriberIdentity() const { return identity_; }
    void SetSubscriberIdentity(const BACnetStackPeerIdentity& identity) { identity_ = identity; }
    BACnetStackCOVNotificationQueue& GetNotificationQueue() { return queue_; }
    bool HasQueuedNotifications() const { return queue_.GetCount() != 0; }
    bool IsEmpty() const { return objects_.empty(); }
    const Objects& GetObjects() const { return objects_; }
    std::size_t GetCOVReferenceCount() const;

    void AddObject(std::uint16_t objectType, std::uint32_t instance);
    // Updates the matching reference (increment and time-stamp choice; its
    // last reported value stays) or appends a new one.
    bool AddOrUpdateCovReference(std::uint16_t objectType, std::uint32_t instance, std::uint32_t propertyIdentifier,
                                 bool usesArrayIndex, std::uint32_t arrayIndex, bool covIncrementPresent,
                                 float covIncrement, bool timestamped, const BACnetAbstractSyntaxType* value);
    BACnetStackCOVMultipleContextValueCOVReference* GetCOVReference(std::uint16_t objectType, std::uint32_t instance,
                                                                    std::uint32_t propertyIdentifier,
                                                                    bool usesArrayIndex, std::uint32_t arrayIndex);
    // Removes the matching reference, and the object when it has none left.
    void RemoveCovReference(std::uint16_t objectType, std::uint32_t instance, std::uint32_t propertyIdentifier,
                            bool usesArrayIndex, std::uint32_t arrayIndex);
    void RemoveObject(std::uint16_t objectType, std::uint32_t instance);
    // Queues a copy of `changedValue` (refused, logged, when null), the
    // oldest queued change of the reference dropped when it has
    // kMaxQueuedChangesPerReference.
    void AddNotification(std::uint16_t objectType, std::uint32_t instance, std::uint32_t propertyIdentifier,
                         bool usesArrayIndex, std::uint32_t arrayIndex, const BACnetAbstractSyntaxType* changedValue,
                         std::uint64_t timeOfChange);

private:
    std::uint64_t expirationTime_ = 0;
    std::uint32_t maxNotificationDelay_ = 0;
    BACnetNetworkParameters subscriber_;
    std::uint8_t maxApduCode_ = BACnetNetworkParameters::kNoCode;
    BACnetStackPeerIdentity identity_;
    Objects objects_;
    BACnetStackCOVNotificationQueue queue_;
};

}  // namespace ZyrBACnetStack
