#include "stack/enums/BACnetEngineeringUnits.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetEngineeringUnits.def"

}  // namespace ZyrBACnetStack
