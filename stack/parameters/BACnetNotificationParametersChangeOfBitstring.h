#pragma once

#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-bitstring [0] of BACnetNotificationParameters: the monitored
// bit string and the status flags at the transition.
class BACnetNotificationParametersChangeOfBitstring final
    : public BACnetParameterArm<
          BACnetNotificationParametersChangeOfBitstring,
          BACnetNotificationParametersType<BACnetEventType::kChangeOfBitstring,
                                           BACnetStackDatatype::kNotificationParametersChangeOfBitstring>,
          BACnetPrimitiveBitSTRING, BACnetStatusFlags> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersChangeOfBitstring, "ChangeOfBitstring")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"referencedBitstring", "ReferencedBitstring"},
        {"statusFlags", ""},
    };

    BACNET_PARAMETER_FIELD(ReferencedBitstring, 0)
    BACNET_PARAMETER_FIELD(StatusFlags, 1)
};

}  // namespace ZyrBACnetStack
