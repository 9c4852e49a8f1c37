#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Base of the arms of BACnetFaultParameter (the Fault_Parameters of an Event
// Enrollment, the configuration of a fault algorithm), one class per
// alternative, all of datatype 68; the fault type tells them apart and is
// the arm's context tag in the CHOICE.
class BACnetFaultParameterBase : public BACnetTypeCode<BACnetObjectBase, BACnetStackDatatype::kFaultParameter> {
    BACNET_LOG_CLASS(BACnetFaultParameterBase)
public:
    BACnetFaultParameterBase* Clone() const override = 0;
    virtual std::uint8_t GetFaultType() const = 0;

    // A new empty arm of `faultType`, owned by the caller: the alternatives
    // of BACnetParameterArms.def. Null for a fault type without one (logged
    // "Invalid BACnetFaultParameter type=[<n>]") or when memory runs out.
    static BACnetFaultParameterBase* BACnetFaultParameterFactory(std::uint8_t faultType);
    // Whether BACnetFaultParameterFactory builds an arm for `faultType`.
    static bool HasArm(std::uint8_t faultType);
};

// The base of the fault-parameter arm of fault type `kFaultType`.
template <std::uint8_t kFaultType>
class BACnetFaultParameterType : public BACnetFaultParameterBase {
public:
    std::uint8_t GetFaultType() const final { return kFaultType; }
};

}  // namespace ZyrBACnetStack
