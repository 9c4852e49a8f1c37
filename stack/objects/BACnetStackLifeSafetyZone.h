#pragma once

#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/objects/BACnetStackLifeSafetyObject.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

// The run-time record of a Life Safety Zone: a life-safety object whose
// Present_Value and Tracking_Value follow the points and zones of its
// Zone_Members.
class BACnetStackLifeSafetyZone final : public BACnetStackLifeSafetyObject {
public:
    BACnetStackLifeSafetyZone() = default;
    ~BACnetStackLifeSafetyZone() override = default;

    const std::vector<BACnetDeviceObjectReference>& GetZoneMembers() const { return zoneMembers_; }
    void SetZoneMembers(std::vector<BACnetDeviceObjectReference> members) { zoneMembers_ = std::move(members); }

    // Stores both values; whether either changed.
    bool UpdateFromMembers(std::uint32_t presentValue, std::uint32_t trackingValue);

private:
    std::vector<BACnetDeviceObjectReference> zoneMembers_;
};

}  // namespace ZyrBACnetStack
