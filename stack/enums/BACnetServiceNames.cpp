#include "stack/enums/BACnetServiceNames.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetServiceNames.def"

}  // namespace ZyrBACnetStack
