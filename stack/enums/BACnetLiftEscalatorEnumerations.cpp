#include "stack/enums/BACnetLiftEscalatorEnumerations.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetLiftEscalatorEnumerations.def"

}  // namespace ZyrBACnetStack
