#include "stack/enums/BACnetFaultFileProgramEnumerations.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetFaultFileProgramEnumerations.def"

}  // namespace ZyrBACnetStack
