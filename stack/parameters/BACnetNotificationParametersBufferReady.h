#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// buffer-ready [10] of BACnetNotificationParameters: the log buffer and the
// record counts at the previous and at this notification.
class BACnetNotificationParametersBufferReady final
    : public BACnetParameterArm<
          BACnetNotificationParametersBufferReady,
          BACnetNotificationParametersType<BACnetEventType::kBufferReady,
                                           BACnetStackDatatype::kNotificationParametersBufferReady>,
          BACnetDeviceObjectPropertyReference, BACnetPrimitiveUINT, BACnetPrimitiveUINT> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersBufferReady, "BufferReady")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"bufferProperty", "BufferProperty"},
        {"previousNotification", "PreviousNotification"},
        {"currentNotification", "CurrentNotification"},
    };

    BACNET_PARAMETER_FIELD(BufferProperty, 0)
    BACNET_PARAMETER_FIELD(PreviousNotification, 1)
    BACNET_PARAMETER_FIELD(CurrentNotification, 2)
};

}  // namespace ZyrBACnetStack
