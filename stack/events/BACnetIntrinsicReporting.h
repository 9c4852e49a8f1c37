#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <span>

namespace ZyrBACnetStack {

class BACnetDBDevice;
struct BACnetStackCallbackTable;

// The intrinsic-reporting records any object of a device may have, kept by
// the device beside the object's own state (BACnetStackAlarmAndEventObject
// answers their properties), and the alarm properties they and the
// enrollments put on their objects.
class BACnetIntrinsicReporting {
    BACNET_LOG_CLASS(BACnetIntrinsicReporting)
public:
    BACnetIntrinsicReporting() = delete;

    // A property a record puts on its object.
    struct AlarmProperty {
        std::uint32_t property;
        // Written by clients while the record exists.
        bool writable;
    };

    // Gives an object of the device an intrinsic-reporting record, or
    // (`enabled` false) deletes it with its queue entries; a record there
    // already is kept as it is. A new record starts reset, with event
    // detection on, the fault algorithm of its object type when the type has
    // one (BACnetIntrinsicFaultAlgorithms.def), Notification_Class and, for
    // the out-of-range algorithm, Fault_High_Limit and Fault_Low_Limit
    // (REAL) as the host's get callbacks give them (limits the host does not
    // give leave the whole REAL range normal). While it exists, the alarm
    // properties are enabled on the object (see kAlarmProperties in the
    // source) and the configurable ones writable; deleting it disables them.
    // False for an object that is not there.
    static bool SetEnabled(BACnetDBDevice& device, std::uint32_t objectIdentifier, bool enabled,
                           BACnetStackCallbackTable* callbacks);
    // Enables (or disables) the properties on the object, the writable ones
    // writable; a property the object type does not have stays away.
    static void SetPropertiesEnabled(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                     std::span<const AlarmProperty> properties, bool on);
};

}  // namespace ZyrBACnetStack
