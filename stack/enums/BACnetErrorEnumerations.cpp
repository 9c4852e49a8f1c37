#include "stack/enums/BACnetErrorEnumerations.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetErrorEnumerations.def"
#include "stack/encoding/BACnetStackReasonCodes.def"

}  // namespace ZyrBACnetStack
