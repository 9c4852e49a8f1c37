#pragma once

#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetEngineeringUnits.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// The units in which a quantity is expressed (Units, Car_Load_Units and the
// rest): BACnetEngineeringUnits of ANSI/ASHRAE 135 clause 21. Names 0 to 254
// and 47808 to 47981; every other value is held and encoded all the same.
BACNET_DECLARE_ENUMERATION(BACnetEngineeringUnits);

}  // namespace ZyrBACnetStack
