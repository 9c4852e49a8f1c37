#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/parameters/BACnetFaultParameterBase.h"
#include "stack/parameters/BACnetParameterChoice.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetFaultParameter: the Fault_Parameters of an Event Enrollment and the
// configuration of a fault algorithm, one arm of BACnetFaultParameterBase
// under its fault type, or none [0]. The object factory builds it for
// datatype 68.
class BACnetFaultParameter final : public BACnetParameterChoice<BACnetFaultParameter, BACnetFaultParameterBase,
                                                                BACnetStackDatatype::kFaultParameter> {
    BACNET_LOG_CLASS(BACnetFaultParameter)
    friend Inherited;

public:
    BACnetFaultParameter() = default;

    std::string GetName() const override { return "FaultParameter"; }

    // Holds `arm` and takes it over (see TakeArm).
    bool SetParameterAndTakeControl(BACnetFaultParameterBase* arm) { return TakeArm(arm); }

private:
    static constexpr const char* kWord = "FaultParameter";
    static constexpr const char* kField = "faultParameters";
    static constexpr const char* kNullText = "fault parameter is NULL";
    static constexpr const char* kTagFailureText = "Failed to decode the choice tag";
    static constexpr bool kHasNone = true;
    static constexpr std::uint8_t kNoneNumber = BACnetFaultType::kNone;

    static BACnetFaultParameterBase* MakeArm(std::uint8_t number) {
        return BACnetFaultParameterBase::BACnetFaultParameterFactory(number);
    }
    static bool HasArm(std::uint8_t number) { return BACnetFaultParameterBase::HasArm(number); }
    static std::uint8_t ArmNumber(const BACnetFaultParameterBase& arm) { return arm.GetFaultType(); }
};

}  // namespace ZyrBACnetStack
