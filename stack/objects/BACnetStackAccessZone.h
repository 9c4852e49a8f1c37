#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of an Access Zone object: its occupancy count with
// the adjustment written to it and the limits that give Occupancy_State,
// the credentials in the zone and the last ones added and removed, the
// passback mode and timeout, and its entry and exit points.
//
// A new zone counts occupancy (Occupancy_Count_Enable TRUE) from 0 with no
// limits, passback off, no credential, entry or exit point, references to
// no object (instance 4194303) and unspecified times. The members no client
// writes are configured by the stack's own user through the setters.
class BACnetStackAccessZone : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackAccessZone)
public:
    using References = std::vector<BACnetDeviceObjectReference>;

    BACnetStackAccessZone();
    ~BACnetStackAccessZone() override = default;
    BACnetStackAccessZone(const BACnetStackAccessZone&) = delete;
    BACnetStackAccessZone& operator=(const BACnetStackAccessZone&) = delete;

    // The properties the zone holds: true with the value appended; false
    // with the refusal stored; false with nothing stored for a property it
    // does not hold.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;

    // A written Adjust_Value. While occupancy is not counted Adjust_Value
    // becomes 0 and nothing else changes. Otherwise Adjust_Value becomes
    // `value` and, unless the zone is out of service, 0 resets the count, a
    // decrease below 0 leaves it at 0 and any other value is added to it.
    // False, with nothing changed, when the count would pass 4294967295.
    bool SetAdjustValue(std::int32_t value, bool outOfService);
    void SetOccupancyCountDirect(std::uint32_t value) { occupancyCount_ = value; }

    // Occupancy_State from the count, the limits and whether it is counted.
    std::uint32_t GetOccupancyState() const;
    std::uint32_t GetOccupancyCount() const { return occupancyCount_; }
    std::int32_t GetAdjustValue() const { return adjustValue_; }

    void SetOccupancyCountEnable(bool enable) { occupancyCountEnable_ = enable; }
    // 0 is no limit.
    void SetOccupancyLimits(std::uint32_t lower, std::uint32_t upper) {
        occupancyLowerLimit_ = lower;
        occupancyUpperLimit_ = upper;
    }
    void SetPassback(std::uint32_t mode, std::uint32_t timeout) {
        passbackMode_ = mode;
        passbackTimeout_ = timeout;
    }
    void SetCredentialsInZone(References credentials) { credentialsInZone_ = std::move(credentials); }
    void SetLastCredentialAdded(const BACnetDeviceObjectReference& credential, const BACnetDateTime& time) {
        lastCredentialAdded_ = credential;
        lastCredentialAddedTime_ = time;
    }
    void SetLastCredentialRemoved(const BACnetDeviceObjectReference& credential, const BACnetDateTime& time) {
        lastCredentialRemoved_ = credential;
        lastCredentialRemovedTime_ = time;
    }
    void SetEntryPoints(References points) { entryPoints_ = std::move(points); }
    void SetExitPoints(References points) { exitPoints_ = std::move(points); }

private:
    std::uint32_t occupancyCount_ = 0;
    bool occupancyCountEnable_ = true;
    std::int32_t adjustValue_ = 0;
    std::uint32_t occupancyUpperLimit_ = 0;
    std::uint32_t occupancyLowerLimit_ = 0;
    References credentialsInZone_;
    BACnetDeviceObjectReference lastCredentialAdded_;
    BACnetDateTime lastCredentialAddedTime_;
    BACnetDeviceObjectReference lastCredentialRemoved_;
    BACnetDateTime lastCredentialRemovedTime_;
    std::uint32_t passbackMode_;
    std::uint32_t passbackTimeout_ = 0;
    References entryPoints_;
    References exitPoints_;
};

}  // namespace ZyrBACnetStack
