#include "stack/enums/BACnetAccessControlEnumerations.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetAccessControlEnumerations.def"

}  // namespace ZyrBACnetStack
