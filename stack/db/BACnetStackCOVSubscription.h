#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetStackPeerIdentity.h"

#include <array>
#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;

// One change-of-value subscription made by SubscribeCOV or
// SubscribeCOVProperty, with the baselines its change tests compare against.
// The subscriber's process identifier and the monitored object and property
// are the keys of the store that holds the record
// (BACnetStackActiveCOVSubscriptions), not fields of it.
//
// The record owns every value it holds; each setter stores a clone of the
// value it is given. A change test that reports a change replaces the
// baseline it compared against, except the value-source tests, whose
// baselines the caller captures again after a notification.
class BACnetStackCOVSubscription {
    BACNET_LOG_CLASS(BACnetStackCOVSubscription)
public:
    static constexpr std::uint8_t kStatusFlagsLength = 4;

    BACnetStackCOVSubscription() = default;
    // Runs SetCOVSubscription; logs when it fails and keeps what was set.
    BACnetStackCOVSubscription(bool issueConfirmedNotifications, std::uint64_t expirationTime,
                               const std::uint8_t* statusFlags, std::uint8_t statusFlagsLength,
                               const BACnetObjectBase* value, const BACnetNetworkParameters& subscriber,
                               bool isPropertySubscription, bool usesArrayIndex, std::uint32_t arrayIndex,
                               bool covIncrementPresent, float covIncrement);
    BACnetStackCOVSubscription(const BACnetStackCOVSubscription&) = delete;
    BACnetStackCOVSubscription& operator=(const BACnetStackCOVSubscription&) = delete;
    ~BACnetStackCOVSubscription() = default;

    // Makes or refreshes the subscription: the confirmed flag, expiration
    // time (absolute seconds, 0 for none), array index, COV increment and
    // kind are stored first; then the status flags (none clears them, a
    // length other than 4 fails) and a clone of `value` (null fails) with
    // the subscriber. The door, stage and value-source baselines are kept.
    bool SetCOVSubscription(bool issueConfirmedNotifications, std::uint64_t expirationTime,
                            const std::uint8_t* statusFlags, std::uint8_t statusFlagsLength,
                            const BACnetObjectBase* value, const BACnetNetworkParameters& subscriber,
                            bool isPropertySubscription, bool usesArrayIndex, std::uint32_t arrayIndex,
                            bool covIncrementPresent, float covIncrement);
    // Deletes every value and clears every field.
    void Reset();

    std::uint64_t GetExpirationTime() const { return expirationTime_; }
    // Whether the subscription has a lifetime that ended before `now`.
    bool IsExpired(std::uint64_t now) const { return expirationTime_ != 0 && expirationTime_ < now; }
    const BACnetNetworkParameters& GetNetworkParameters() const { return subscriber_; }
    // The certificate identity of the peer the subscription came through,
    // which shares the subscriber's slots with its address.
    const BACnetStackPeerIdentity& GetSubscriberIdentity() const { return identity_; }
    void SetSubscriberIdentity(const BACnetStackPeerIdentity& identity) { identity_ = identity; }
    const BACnetObjectBase* GetValue() const { return value_.get(); }
    // Null when none are stored.
    const std::uint8_t* GetStatusFlags() const { return hasStatusFlags_ ? statusFlags_.data() : nullptr; }
    bool IsConfirmed() const { return confirmed_; }
    std::uint32_t GetPropertyArrayIndex() const { return arrayIndex_; }
    float GetCOVIncrement() const { return covIncrement_; }
    bool IsPropertySubscription() const { return propertySubscription_; }
    bool UsesArrayIndex() const { return usesArrayIndex_; }
    bool IsCOVIncrementPresent() const { return covIncrementPresent_; }
    bool HasDoorAlarmState() const { return doorAlarmState_ != nullptr; }
    bool HasPresentStage() const { return presentStage_ != nullptr; }
    bool HasValueSourceMonitoredValue() const { return valueSourceMonitoredValueStored_; }
    bool HasValueSourceCommandPriority() const { return valueSourceCommandPriorityStored_; }

    // Adds `delta` seconds to a non-zero expiration time, saturating at the
    // ends of the range; the result is never 0, so a subscription with a
    // lifetime keeps one, and one without stays without.
    void ShiftExpirationTime(std::int32_t delta);

    // Replaces the value baseline with a clone; null is refused.
    bool SetValue(const BACnetObjectBase* value);
    // Null clears the door alarm state and answers false.
    bool SetDoorAlarmState(const BACnetObjectBase* value);
    // Null clears the present stage and answers true.
    bool SetPresentStage(const BACnetObjectBase* value);
    // Null clears the baseline; true unless no clone can be made.
    bool SetValueSourceMonitoredValue(const BACnetObjectBase* value);
    bool SetValueSourceCommandPriority(const BACnetObjectBase* value);

    // Whether the status flags (4 octets, compared when both sides have
    // them) or the monitored value moved enough to be reported; the moved
    // baselines are replaced. A change of the status flags alone keeps the
    // value baseline. `increment` is the object's or subscriber's COV
    // increment, null for none.
    bool HasValueChanged(std::uint16_t objectType, std::uint32_t propertyIdentifier, const std::uint8_t* statusFlags,
                         std::uint8_t statusFlagsLength, const BACnetObjectBase* updatedValue,
                         const BACnetObjectBase* increment);
    // The value test alone: a numeric Present_Value changed when the
    // difference is at least the increment (0 without one, so always);
    // without an increment any other value changed when it differs; with
    // one, a numeric property compares by it and every other differing
    // value counts as changed.
    static bool HasPropertyValueChangedFrom(const BACnetObjectBase* currentValue, std::uint16_t objectType,
                                            std::uint32_t propertyIdentifier, bool usesArrayIndex,
                                            std::uint32_t arrayIndex, const BACnetObjectBase* updatedValue,
                                            const BACnetObjectBase* increment);
    // Both values read as `datatype` (2, 3, 4 or 5); `changed` is whether
    // they differ by at least `increment`. A move into or out of NaN is a
    // change whatever the increment, NaN to NaN is none. False when either
    // is not a value of that datatype or the datatype is not numeric.
    static bool HasNumericValueChanged(const BACnetObjectBase* a, const BACnetObjectBase* b, std::uint8_t datatype,
                                       double increment, bool& changed);
    // Whether a value that was `a` and is `b` stayed the same: both absent,
    // or equal by IsEqual (where a NaN equals a NaN of its datatype).
    static bool IsSameValue(const BACnetObjectBase* a, const BACnetObjectBase* b);
    bool HasAccessDoorValueChanged(const BACnetObjectBase* doorAlarmState);
    bool HasStagingPresentStageChanged(const BACnetObjectBase* presentStage);
    bool HasValueSourceMonitoredValueChanged(std::uint16_t objectType, std::uint32_t monitoredProperty,
                                             const BACnetObjectBase* newValue, const BACnetObjectBase* increment) const;
    bool HasValueSourceCommandPriorityChanged(const BACnetObjectBase* value) const;

    // The numeric datatype a subscriber's COV increment applies to, or 0.
    static std::uint8_t GetCOVIncrementDatatype(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                                bool usesArrayIndex, std::uint32_t arrayIndex);
    // The datatype of a numeric Present_Value of the object type, or 0.
    static std::uint8_t GetNumericPresentValueDatatype(std::uint16_t objectType);
    // The value as a REAL, DOUBLE, Unsigned or Signed, the first it holds.
    static bool ReadNumericValue(const BACnetObjectBase* value, double& out);

private:
    using Owned = std::unique_ptr<BACnetObjectBase>;

    // Replaces `slot` with a clone of `value`; false when no clone is made.
    static bool StoreClone(Owned& slot, const BACnetObjectBase* value);
    // A value-source baseline: the clone and its stored flag; null clears both.
    static bool StoreBaseline(Owned& slot, bool& stored, const BACnetObjectBase* value);

    std::uint64_t expirationTime_ = 0;
    BACnetNetworkParameters subscriber_;
    BACnetStackPeerIdentity identity_;
    Owned value_;
    std::array<std::uint8_t, kStatusFlagsLength> statusFlags_{};
    Owned doorAlarmState_;
    Owned presentStage_;
    Owned valueSourceMonitoredValue_;
    Owned valueSourceCommandPriority_;
    std::uint32_t arrayIndex_ = 0;
    float covIncrement_ = 0.0F;
    bool valueSourceMonitoredValueStored_ = false;
    bool valueSourceCommandPriorityStored_ = false;
    bool confirmed_ : 1 = false;
    bool hasStatusFlags_ : 1 = false;
    bool propertySubscription_ : 1 = false;
    bool usesArrayIndex_ : 1 = false;
    bool covIncrementPresent_ : 1 = false;
};

// The property a plain change-of-value or alarm check watches for an object
// type, -1 for a type without one.
std::int32_t GetMonitoredPropertyForObjectType(std::uint16_t objectType);
bool IsMonitoredPropertyForObjectType(std::uint16_t objectType, std::uint32_t propertyIdentifier);

}  // namespace ZyrBACnetStack
