#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-life-safety [8] of BACnetNotificationParameters: the new state
// and mode, the status flags and the operation expected, 0 to 9 or a
// proprietary 64 to 65535; Decode refuses the reserved 10 to 63 and anything
// above 65535 with reject reason 6.
class BACnetNotificationParametersChangeOfLifeSafety final
    : public BACnetParameterArm<
          BACnetNotificationParametersChangeOfLifeSafety,
          BACnetNotificationParametersType<BACnetEventType::kChangeOfLifeSafety,
                                           BACnetStackDatatype::kNotificationParametersChangeOfLifeSafety>,
          BACnetLifeSafetyState, BACnetLifeSafetyMode, BACnetStatusFlags, BACnetLifeSafetyOperation> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersChangeOfLifeSafety, "ChangeOfLifeSafety")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"newState", "NewState"},
        {"newMode", "NewMode"},
        {"statusFlags", ""},
        {"operationExpected", "OperationExpected"},
    };

    BACNET_PARAMETER_FIELD(NewState, 0)
    BACNET_PARAMETER_FIELD(NewMode, 1)
    BACNET_PARAMETER_FIELD(StatusFlags, 2)
    BACNET_PARAMETER_FIELD(OperationExpected, 3)

private:
    bool AcceptDecoded(BACnetMemberDecoder& decoder);
};

}  // namespace ZyrBACnetStack
