#include "stack/enums/BACnetEventEnumerations.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetEventEnumerations.def"

}  // namespace ZyrBACnetStack
