// The Event Log objects' states, as a list read of ReadRange finds them.

#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/objects/BACnetStackEventLog.h"

namespace ZyrBACnetStack {

BACnetStackEventLog* BACnetDBDevice::GetEventLog(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackEventLog*>(
        GetObjectState(MakeObjectIdentifier(BACnetObjectType::kEventLog, instance)));
}

}  // namespace ZyrBACnetStack
