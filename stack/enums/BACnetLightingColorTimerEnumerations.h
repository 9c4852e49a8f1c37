#pragma once

// Enumerations of lighting, colour, Channel and Timer objects.
// Each class encodes the production of the same name of ANSI/ASHRAE 135
// clause 21; a value without a name renders as an unknown value.

#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetLightingColorTimerEnumerations.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// The operation of a lighting command.
BACNET_DECLARE_ENUMERATION(BACnetLightingOperation);

// The progress of a Lighting Output (In_Progress).
BACNET_DECLARE_ENUMERATION(BACnetLightingInProgress);

// The transition of a Lighting Output (Transition).
BACNET_DECLARE_ENUMERATION(BACnetLightingTransition);

// The value of a Binary Lighting Output (Present_Value and the rest).
BACNET_DECLARE_ENUMERATION(BACnetBinaryLightingPV);

// The operation of a colour command.
BACNET_DECLARE_ENUMERATION(BACnetColorOperation);

// The progress of a Color or Color Temperature object (In_Progress).
BACNET_DECLARE_ENUMERATION(BACnetColorOperationInProgress);

// The transition of a Color or Color Temperature object (Transition).
BACNET_DECLARE_ENUMERATION(BACnetColorTransition);

// The write status of a Channel (Write_Status).
BACNET_DECLARE_ENUMERATION(BACnetWriteStatus);

// The state of a Timer (Timer_State).
BACNET_DECLARE_ENUMERATION(BACnetTimerState);

// The last transition of a Timer (Last_State_Change).
BACNET_DECLARE_ENUMERATION(BACnetTimerTransition);

}  // namespace ZyrBACnetStack
