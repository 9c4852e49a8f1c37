#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetStackLifeSafetyObject;
class BACnetStackLifeSafetyZone;

// The behaviour of Life Safety Point and Life Safety Zone objects: their states, the properties those answer and the
// zones kept up to date with their members.
class BACnetLifeSafetyObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetLifeSafetyObjects)

public:
    // The state of Life Safety Point or Zone `objectIdentifier`; null for
    // another object type or an object without one.
    static BACnetStackLifeSafetyObject* GetPointOrZone(const BACnetDBDevice& device, std::uint32_t objectIdentifier);
    // The state of Life Safety Point or Zone `instance`; null when there is none.
    static BACnetStackLifeSafetyObject* GetPoint(const BACnetDBDevice& device, std::uint32_t instance);
    static BACnetStackLifeSafetyZone* GetZone(const BACnetDBDevice& device, std::uint32_t instance);
    // After a change of a life-safety object: its Mode to its record's
    // life-safety algorithms, and Present_Value reported.
    static void HandleChange(BACnetDBDevice& device, std::uint32_t objectIdentifier);
    // HandleChange, then the zones brought up to date.
    static void NotifyObjectChanged(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                    BACnetStackCallbackTable* callbacks);
    // Every zone reconciled, in instance order, until a pass changes none
    // (at most one pass more than there are zones, so zones listing each
    // other end).
    static void PropagateZones(BACnetDBDevice& device, BACnetStackCallbackTable* callbacks);
    // The zone's Present_Value and Tracking_Value from the first member of
    // this device that is not quiet in each; a zone out of service stays as
    // it is. True when the zone changed.
    static bool ReconcileZone(BACnetDBDevice& device, std::uint32_t zoneInstance, BACnetStackCallbackTable* callbacks);

    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
};

}  // namespace ZyrBACnetStack
