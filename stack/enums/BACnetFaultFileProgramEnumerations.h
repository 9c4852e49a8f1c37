#pragma once

// Enumerations of fault algorithms, File, Loop and Program objects and logging.
// Each class encodes the production of the same name of ANSI/ASHRAE 135
// clause 21; a value without a name renders as an unknown value.

#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetFaultFileProgramEnumerations.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// The kind of fault algorithm (Fault_Type).
BACNET_DECLARE_ENUMERATION(BACnetFaultType);

// The access method of a File object (File_Access_Method).
BACNET_DECLARE_ENUMERATION(BACnetFileAccessMethod);

// The action of a control loop (Action).
BACNET_DECLARE_ENUMERATION(BACnetAction);

// The state of a Program object (Program_State).
BACNET_DECLARE_ENUMERATION(BACnetProgramState);

// A change requested of a Program object (Program_Change).
BACNET_DECLARE_ENUMERATION(BACnetProgramRequest);

// Why a Program object halted (Reason_For_Halt).
BACNET_DECLARE_ENUMERATION(BACnetProgramError);

// How a log object collects its records (Logging_Type).
BACNET_DECLARE_ENUMERATION(BACnetLoggingType);

}  // namespace ZyrBACnetStack
