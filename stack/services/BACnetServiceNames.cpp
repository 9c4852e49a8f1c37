#include "stack/services/BACnetServiceNames.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/services/BACnetServiceNames.def"

}  // namespace ZyrBACnetStack
