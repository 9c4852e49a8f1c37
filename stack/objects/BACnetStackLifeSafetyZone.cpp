#include "stack/objects/BACnetStackLifeSafetyZone.h"

namespace ZyrBACnetStack {

bool BACnetStackLifeSafetyZone::UpdateFromMembers(std::uint32_t presentValue, std::uint32_t trackingValue) {
    const bool changed = presentValue != GetPresentValue() || trackingValue != GetTrackingValue();
    SetPresentValue(presentValue);
    SetTrackingValue(trackingValue);
    return changed;
}

}  // namespace ZyrBACnetStack
