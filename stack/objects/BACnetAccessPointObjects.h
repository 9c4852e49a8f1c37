#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetDateTime;
class BACnetStackAccessPoint;

// The behaviour of Access Point objects: their states, the properties those answer and their steps. The reads and
// writes answer what a point's state holds; nothing for a point without a state or a property left to the common path.
// Active_Authentication_Policy, Lockout and Threat_Level are written by its state at the current date-time.
class BACnetAccessPointObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetAccessPointObjects)

public:
    // The state of Access Point `instance`, made when the object was added;
    // null when there is none.
    static BACnetStackAccessPoint* Get(const BACnetDBDevice& device, std::uint32_t instance);
    // Runs an access point's timers for `elapsedMilliseconds` at `now`; when
    // they cleared Lockout, the access event goes to the point's access-event
    // algorithm and Lockout and the access event are reported, and a change
    // of Failed_Attempts is reported. False only without a point.
    static bool Run(BACnetDBDevice& device, std::uint32_t instance, BACnetStackAccessPoint* accessPoint,
                    std::uint64_t elapsedMilliseconds, const BACnetDateTime& now);

    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override;

private:
    // The host's system time as a local date-time; not valid without it.
    static BACnetDateTime Now(BACnetDBDevice& device, BACnetStackCallbackTable* callbacks);
    // The point's last access event to its access-event algorithm (when it
    // has intrinsic reporting).
    static void HandOverAccessEvent(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                    const BACnetStackAccessPoint& point);
    // That, then the reports of a new access event (Lockout first when
    // `lockoutChanged`).
    static void ReportAccessEvent(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                  const BACnetStackAccessPoint& point, bool lockoutChanged);
    // A point is due when a timer ends, and at least every second.
    static void Arm(BACnetDBDevice& device, std::uint32_t objectIdentifier, const BACnetStackAccessPoint& point);
    // Runs the point from the loop time it was last run to the loop clock.
    static void CatchUp(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackAccessPoint& point,
                        const BACnetDateTime& now);
};

}  // namespace ZyrBACnetStack
