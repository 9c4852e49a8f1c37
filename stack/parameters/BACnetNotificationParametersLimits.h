#pragma once

#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <cstdint>

namespace ZyrBACnetStack {

// What the out-of-range notification parameters share (out-of-range,
// double-out-of-range, signed-out-of-range, unsigned-out-of-range of
// BACnetNotificationParameters): the exceeding value [0], the status flags
// [1], the deadband [2] of class `DeadbandValue` and the exceeded limit [3],
// the value and the limit of class `LimitValue`.
template <class Derived, std::uint8_t kEventType, std::uint8_t kDatatype, class LimitValue, class DeadbandValue>
class BACnetNotificationParametersLimits
    : public BACnetParameterArm<Derived, BACnetNotificationParametersType<kEventType, kDatatype>, LimitValue,
                                BACnetStatusFlags, DeadbandValue, LimitValue> {
public:
    static constexpr BACnetParameterField kFields[] = {
        {"exceedingValue", "ExceedingValue"},
        {"statusFlags", ""},
        {"deadband", "Deadband"},
        {"exceededLimit", "ExceededLimit"},
    };

    BACNET_PARAMETER_FIELD(ExceedingValue, 0)
    BACNET_PARAMETER_FIELD(StatusFlags, 1)
    BACNET_PARAMETER_FIELD(Deadband, 2)
    BACNET_PARAMETER_FIELD(ExceededLimit, 3)
};

}  // namespace ZyrBACnetStack
