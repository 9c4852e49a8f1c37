/*
 * Describes the change-of-status-flags arm as a delay and one set of flags, tied by position to
 * their names and indexes.
 */
#pragma once

#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// change-of-status-flags [18] of BACnetEventParameter: the status flags
// whose change counts.
class BACnetEventParameterChangeOfStatusFlags final
    : public BACnetParameterArm<BACnetEventParameterChangeOfStatusFlags,
                                BACnetEventParameterType<BACnetEventType::kChangeOfStatusFlags>, BACnetPrimitiveUINT,
                                BACnetStatusFlags> {
    BACNET_PARAMETER_ARM(BACnetEventParameterChangeOfStatusFlags, "ChangeOfStatusFlags")
public:
    // The flags are a single bit string and not a sequence, so entry 1 stands for the whole
    // selection. A flag is chosen by setting its bit, and several can be set at once.
    static constexpr BACnetParameterField kFields[] = {
        {"timeDelay", "TimeDelay"},
        {"selectedFlags", ""},
    };

    BACNET_PARAMETER_FIELD(TimeDelay, 0)
    BACNET_PARAMETER_FIELD(SelectedFlags, 1)
};

}  // namespace ZyrBACnetStack
