#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetBitsOrRealChoice.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// The new-value of change-of-value notification parameters: the bits that
// changed (changed-bits [0]) or the new REAL (changed-value [1]).
class BACnetNotificationParametersChangeOfValueNewValue final
    : public BACnetBitsOrRealChoice<BACnetNotificationParametersChangeOfValueNewValue> {
    BACNET_LOG_CLASS(BACnetNotificationParametersChangeOfValueNewValue)
    friend Inherited;

public:
    static constexpr BACnetParameterField kMembers[] = {
        {"changedBits", "ChangedBits"},
        {"changedValue", "ChangedValue"},
    };

    std::string GetName() const override { return "NewValue"; }
};

}  // namespace ZyrBACnetStack
