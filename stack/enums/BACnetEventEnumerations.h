#pragma once

// Enumerations of alarms, events and faults.
// Each class encodes the production of the same name of ANSI/ASHRAE 135
// clause 21; a value without a name renders as an unknown value.

#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetEventEnumerations.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// The event state of an object (Event_State).
BACNET_DECLARE_ENUMERATION(BACnetEventState);

// The kind of event algorithm (Event_Type).
BACNET_DECLARE_ENUMERATION(BACnetEventType);

// Whether a notification is an alarm, an event or an acknowledgement (Notify_Type).
BACNET_DECLARE_ENUMERATION(BACnetNotifyType);

// The reliability of a value (Reliability).
BACNET_DECLARE_ENUMERATION(BACnetReliability);

}  // namespace ZyrBACnetStack
