#pragma once

// Enumerations of the Access Door, Load Control and Structured View objects.
// Each class encodes the production of the same name of ANSI/ASHRAE 135
// clause 21; a value without a name renders as an unknown value.

#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetDoorShedStructureEnumerations.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// The commanded value of an Access Door (Present_Value, Relinquish_Default).
// Holds only 0 to 3: larger values are refused.
BACNET_DECLARE_BOUNDED_ENUMERATION(BACnetDoorValue, 4, "doorValue");

// The status of a door (Door_Status, Car_Door_Status).
BACNET_DECLARE_ENUMERATION(BACnetDoorStatus);

// Whether an Access Door is secured (Secured_Status).
// Holds only 0 to 2: larger values are refused.
BACNET_DECLARE_BOUNDED_ENUMERATION(BACnetDoorSecuredStatus, 3, "doorSecuredStatus");

// The alarm state of an Access Door (Door_Alarm_State and the alarm lists).
BACNET_DECLARE_ENUMERATION(BACnetDoorAlarmState);

// The shed state of a Load Control object (Present_Value).
BACNET_DECLARE_ENUMERATION(BACnetShedState);

// The node type of a Structured View (Node_Type, Subordinate_Node_Types).
BACNET_DECLARE_ENUMERATION(BACnetNodeType);

// The relationship of a Structured View to its subordinates.
BACNET_DECLARE_ENUMERATION(BACnetRelationship);

}  // namespace ZyrBACnetStack
