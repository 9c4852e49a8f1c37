#include "stack/enums/BACnetDoorShedStructureEnumerations.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetDoorShedStructureEnumerations.def"

}  // namespace ZyrBACnetStack
