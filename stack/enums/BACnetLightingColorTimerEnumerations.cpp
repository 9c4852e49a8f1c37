#include "stack/enums/BACnetLightingColorTimerEnumerations.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetLightingColorTimerEnumerations.def"

}  // namespace ZyrBACnetStack
