#include "stack/enums/BACnetErrorEnumerations.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetErrorEnumerations.def"

#define BACNET_REASON_CODES_BEGIN(Codes, Names) BACNET_NAME_MAP_BEGIN(Names)
#define BACNET_REASON_CODES_END(Codes, Names) BACNET_NAME_MAP_END(Names)
#include "stack/encoding/BACnetStackReasonCodes.def"
#undef BACNET_REASON_CODES_END
#undef BACNET_REASON_CODES_BEGIN

}  // namespace ZyrBACnetStack
