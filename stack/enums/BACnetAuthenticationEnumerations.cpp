#include "stack/enums/BACnetAuthenticationEnumerations.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetAuthenticationEnumerations.def"

}  // namespace ZyrBACnetStack
