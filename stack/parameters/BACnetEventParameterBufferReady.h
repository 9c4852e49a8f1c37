#pragma once

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// buffer-ready [10] of BACnetEventParameter: the number of new records that
// calls for a notification, and the record count at the last one.
class BACnetEventParameterBufferReady final
    : public BACnetParameterArm<BACnetEventParameterBufferReady,
                                BACnetEventParameterType<BACnetEventType::kBufferReady>, BACnetPrimitiveUINT,
                                BACnetPrimitiveUINT> {
    BACNET_PARAMETER_ARM(BACnetEventParameterBufferReady, "BufferReady")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"notificationThreshold", "NotificationThreshold"},
        {"previousNotificationCount", "PreviousNotificationCount"},
    };

    BACNET_PARAMETER_FIELD(NotificationThreshold, 0)
    BACNET_PARAMETER_FIELD(PreviousNotificationCount, 1)
};

}  // namespace ZyrBACnetStack
