#pragma once

// Enumerations of the life-safety objects and of maintenance.
// Each class encodes the production of the same name of ANSI/ASHRAE 135
// clause 21; a value without a name renders as an unknown value.

#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetLifeSafetyEnumerations.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// The state of a life-safety point or zone.
BACNET_DECLARE_ENUMERATION(BACnetLifeSafetyState);

// The mode of a life-safety point or zone (Mode, Accepted_Modes).
BACNET_DECLARE_ENUMERATION(BACnetLifeSafetyMode);

// The silenced state of a life-safety point or zone (Silenced).
BACNET_DECLARE_ENUMERATION(BACnetSilencedState);

// The operation requested of a life-safety point or zone.
BACNET_DECLARE_ENUMERATION(BACnetLifeSafetyOperation);

// The maintenance need of an object (Maintenance_Required).
BACNET_DECLARE_ENUMERATION(BACnetMaintenance);

}  // namespace ZyrBACnetStack
