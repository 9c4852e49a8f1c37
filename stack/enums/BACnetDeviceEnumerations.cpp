#include "stack/enums/BACnetDeviceEnumerations.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetDeviceEnumerations.def"

}  // namespace ZyrBACnetStack
