#include "stack/enums/BACnetObjectType.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetObjectType.def"

}  // namespace ZyrBACnetStack
