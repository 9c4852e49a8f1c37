#include "stack/enums/BACnetLifeSafetyEnumerations.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetLifeSafetyEnumerations.def"

}  // namespace ZyrBACnetStack
