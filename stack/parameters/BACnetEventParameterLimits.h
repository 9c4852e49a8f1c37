#pragma once

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <cstdint>

namespace ZyrBACnetStack {

// What the out-of-range event parameters share (out-of-range,
// double-out-of-range, signed-out-of-range, unsigned-out-of-range of
// BACnetEventParameter): the time delay [0], the low [1] and high [2] limit
// of class `LimitValue` and the deadband [3] of class `DeadbandValue`.
template <class Derived, std::uint8_t kEventType, class LimitValue, class DeadbandValue>
class BACnetEventParameterLimits
    : public BACnetParameterArm<Derived, BACnetEventParameterType<kEventType>, BACnetPrimitiveUINT, LimitValue,
                                LimitValue, DeadbandValue> {
public:
    static constexpr BACnetParameterField kFields[] = {
        {"timeDelay", "TimeDelay"},
        {"lowLimit", "LowLimit"},
        {"highLimit", "HighLimit"},
        {"deadband", "Deadband"},
    };

    BACNET_PARAMETER_FIELD(TimeDelay, 0)
    BACNET_PARAMETER_FIELD(LowLimit, 1)
    BACNET_PARAMETER_FIELD(HighLimit, 2)
    BACNET_PARAMETER_FIELD(Deadband, 3)
};

}  // namespace ZyrBACnetStack
