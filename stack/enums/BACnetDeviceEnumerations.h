#pragma once

// Enumerations of binary values and of a device's state and abilities.
// Each class encodes the production of the same name of ANSI/ASHRAE 135
// clause 21; a value without a name renders as an unknown value.

#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetDeviceEnumerations.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// The value of a binary object (Present_Value, Alarm_Value and the rest).
BACNET_DECLARE_ENUMERATION(BACnetBinaryPV);

// The polarity of a binary input or output (Polarity).
BACNET_DECLARE_ENUMERATION(BACnetPolarity);

// The System_Status of a device.
BACNET_DECLARE_ENUMERATION(BACnetDeviceStatus);

// The segmentation a device supports (Segmentation_Supported, I-Am).
BACNET_DECLARE_ENUMERATION(BACnetSegmentation);

// The state of a backup or restore (Backup_And_Restore_State).
BACNET_DECLARE_ENUMERATION(BACnetBackupState);

// The reason of a device's last restart (Last_Restart_Reason).
BACNET_DECLARE_ENUMERATION(BACnetRestartReason);

}  // namespace ZyrBACnetStack
