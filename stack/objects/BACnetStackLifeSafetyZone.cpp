/*
 * Answers reads of a zone's properties and stores the values computed for it. Only the
 * Zone_Members list lives here; other reads go to the shared life-safety base, which also holds
 * both stored values.
 */
#include "stack/objects/BACnetStackLifeSafetyZone.h"

#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include <span>

namespace ZyrBACnetStack {

bool BACnetStackLifeSafetyZone::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                            std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                                            BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR(
            "BACnetStackLifeSafetyZone::GetProperty - AbstractSyntaxType to store the value does not exist");
        return false;
    }
    // This one property is answered before the base is asked, because GetCoreProperty answers
    // false for properties it does not hold.
    if (propertyIdentifier == BACnetPropertyIdentifier::kZoneMembers) {
        return BACnetStackArrayPropertyReader::ReadCopies(useArrayIndex, arrayIndex,
                                                          std::span<const BACnetDeviceObjectReference>(zoneMembers_),
                                                          errorContainer, value);
    }
    return GetCoreProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
}

bool BACnetStackLifeSafetyZone::SetZoneValues(std::uint32_t presentValue, std::uint32_t trackingValue) {
    // Both setters run before their results are joined; calling them inside the || would skip the
    // Tracking_Value store whenever Present_Value changed.
    const bool presentChanged = SetPresentValue(presentValue);
    const bool trackingChanged = SetTrackingValue(trackingValue);
    return presentChanged || trackingChanged;
}

}  // namespace ZyrBACnetStack
