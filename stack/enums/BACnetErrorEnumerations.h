#pragma once

// Why a request was refused: error classes and codes, and the names of reject
// and abort reasons, which have no class of their own.
// Each class encodes the production of the same name of ANSI/ASHRAE 135
// clause 21; a value without a name renders as an unknown value.

#include "stack/encoding/BACnetValueNameMap.h"
#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetErrorEnumerations.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// The error class of an Error-PDU.
BACNET_DECLARE_ENUMERATION(BACnetErrorClass);

// The error code of an Error-PDU.
BACNET_DECLARE_ENUMERATION(BACnetErrorCode);

// Names of the reject reasons (BACnetRejectReason): the shared map, and its
// builder. The table, and the constants of BACnetRejectReasonCode, come from
// stack/encoding/BACnetStackReasonCodes.def, as do those of the abort reasons.
const BACnetValueNameMap& RejectReasonNames();
BACnetValueNameMap& RejectReasonNames(BACnetValueNameMap& map);

// Names of the abort reasons (BACnetAbortReason): the shared map, and its builder.
const BACnetValueNameMap& AbortReasonNames();
BACnetValueNameMap& AbortReasonNames(BACnetValueNameMap& map);

}  // namespace ZyrBACnetStack
