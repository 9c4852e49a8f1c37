#pragma once

// Enumerations of lifts, lift groups and escalators.
// Each class encodes the production of the same name of ANSI/ASHRAE 135
// clause 21; a value without a name renders as an unknown value.

#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetLiftEscalatorEnumerations.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// The operating mode of a lift group (Group_Mode).
BACNET_DECLARE_ENUMERATION(BACnetLiftGroupMode);

// The direction of a lift car.
BACNET_DECLARE_ENUMERATION(BACnetLiftCarDirection);

// A command to the doors of a lift car (Car_Door_Command).
BACNET_DECLARE_ENUMERATION(BACnetLiftCarDoorCommand);

// The mode of a lift car (Car_Mode).
BACNET_DECLARE_ENUMERATION(BACnetLiftCarMode);

// The drive status of a lift car (Car_Drive_Status).
BACNET_DECLARE_ENUMERATION(BACnetLiftCarDriveStatus);

// A fault of a lift (Fault_Signals).
BACNET_DECLARE_ENUMERATION(BACnetLiftFault);

// A fault of an escalator (Fault_Signals).
BACNET_DECLARE_ENUMERATION(BACnetEscalatorFault);

// The mode of an escalator (Escalator_Mode).
BACNET_DECLARE_ENUMERATION(BACnetEscalatorMode);

// The running direction of an escalator (Operation_Direction).
BACNET_DECLARE_ENUMERATION(BACnetEscalatorOperationDirection);

}  // namespace ZyrBACnetStack
