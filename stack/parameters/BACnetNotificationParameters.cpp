#include "stack/parameters/BACnetNotificationParameters.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

bool BACnetNotificationParameters::AcceptsNumber(BACnetMemberDecoder& decoder, std::uint8_t number) {
    if (number == BACnetNotificationParametersBase::kComplexEventType) {
        BACNET_LOG_ERROR_AT(decoder.Site(),
                            "PANIC: Not yet implemented. Please contact Brenvik Automation Systems if "
                            "ComplexEventType NotificationParameters are required");
        decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    return Inherited::AcceptsNumber(decoder, number);
}

}  // namespace ZyrBACnetStack
