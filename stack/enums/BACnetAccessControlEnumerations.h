#pragma once

// Enumerations of access control.
// Each class encodes the production of the same name of ANSI/ASHRAE 135
// clause 21; a value without a name renders as an unknown value.

#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetAccessControlEnumerations.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// An event at an access point: 0 to 16 events, 128 to 164 refusals of access.
BACNET_DECLARE_ENUMERATION(BACnetAccessEvent);

// How full an access zone is (Occupancy_State).
BACNET_DECLARE_ENUMERATION(BACnetAccessZoneOccupancyState);

// How an access zone enforces passback (Passback_Mode).
// Holds only 0 to 2: larger values are refused.
BACNET_DECLARE_BOUNDED_ENUMERATION(BACnetAccessPassbackMode, 3, "accessPassbackMode");

// The kind of user an Access User describes (User_Type).
BACNET_DECLARE_ENUMERATION(BACnetAccessUserType);

// Why a credential is disabled (Reason_For_Disable).
BACNET_DECLARE_ENUMERATION(BACnetAccessCredentialDisableReason);

// Whether a credential is disabled (Credential_Disable).
BACNET_DECLARE_ENUMERATION(BACnetAccessCredentialDisable);

// The state of a door lock (Lock_Status).
// Holds only 0 to 4: larger values are refused.
BACNET_DECLARE_BOUNDED_ENUMERATION(BACnetLockStatus, 5, "lockStatus");

}  // namespace ZyrBACnetStack
