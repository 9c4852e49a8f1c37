#pragma once

#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/objects/BACnetStackLifeSafetyObject.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

// The run-time record of a Life Safety Zone: a life-safety object whose
// Present_Value and Tracking_Value the device computes from the points and
// zones of its Zone_Members.
class BACnetStackLifeSafetyZone final : public BACnetStackLifeSafetyObject {
    BACNET_LOG_CLASS(BACnetStackLifeSafetyZone)
public:
    BACnetStackLifeSafetyZone() = default;
    ~BACnetStackLifeSafetyZone() override = default;

    // Zone_Members as a list; every other property as GetCoreProperty.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;

    const std::vector<BACnetDeviceObjectReference>& GetZoneMembers() const { return zoneMembers_; }
    void SetZoneMembers(std::vector<BACnetDeviceObjectReference> members) { zoneMembers_ = std::move(members); }

    // Stores both values as its members give them (Present_Value without
    // the latch); whether either changed.
    bool SetZoneValues(std::uint32_t presentValue, std::uint32_t trackingValue);

private:
    std::vector<BACnetDeviceObjectReference> zoneMembers_;
};

}  // namespace ZyrBACnetStack
