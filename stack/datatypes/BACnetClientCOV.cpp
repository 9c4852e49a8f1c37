#include "stack/datatypes/BACnetClientCOV.h"

#include "stack/encoding/BACnetStackDatatype.h"

namespace ZyrBACnetStack {

const BACnetNullOrValueTexts BACnetClientCOV::kTexts{
    "BACnetClientCOV must be an application-tagged REAL or NULL",
    "Failed to decode default increment",
    "Failed to decode real increment",
    "Invalid ClientCOV object",
    "Failed to encode default increment",
    "Failed to encode real increment",
    "DefaultIncrement",
    "RealIncrement",
};

}  // namespace ZyrBACnetStack
