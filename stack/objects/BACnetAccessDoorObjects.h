#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetStackAccessDoor;

// The behaviour of Access Door objects: their commanded states, the properties those answer and their steps. The
// reads and writes answer what a door's state holds and computes (Secured_Status); nothing for a door without a state
// or a property left to the common path. Present_Value is written at the write's priority for its source;
// Door_Alarm_State is written whole.
class BACnetAccessDoorObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetAccessDoorObjects)

public:
    // The state of Access Door `instance`; null when there is none.
    static BACnetStackAccessDoor* Get(const BACnetDBDevice& device, std::uint32_t instance);

    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override;
    std::optional<std::uint8_t> HeldCurrentCommandPriority(const BACnetDBDevice& device,
                                                           std::uint32_t objectIdentifier) const override;

private:
    static bool BuildSecuredStatus(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                   const BACnetStackAccessDoor& door, BACnetStackCallbackTable* callbacks,
                                   BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value);
    // Runs the door's timers up to the loop clock with its Door_Status as the
    // host reports it, and reports Present_Value and Door_Alarm_State when
    // they changed.
    static void LookAt(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackAccessDoor& door,
                       BACnetStackCallbackTable* callbacks);
    // A door is due when a timer ends, and every second while its Door_Status
    // matters; any other is not due.
    static void Arm(BACnetDBDevice& device, std::uint32_t objectIdentifier, const BACnetStackAccessDoor& door);
};

}  // namespace ZyrBACnetStack
