#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetParameterChoice.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetEventParameter: the Event_Parameters of an Event Enrollment, one arm
// of BACnetEventParameterBase under its event type, or none [20]. The object
// factory builds it for datatype 69.
class BACnetEventParameter final : public BACnetParameterChoice<BACnetEventParameter, BACnetEventParameterBase,
                                                                BACnetStackDatatype::kEventParameter> {
    BACNET_LOG_CLASS(BACnetEventParameter)
    friend Inherited;

public:
    BACnetEventParameter() = default;

    std::string GetName() const override { return "EventParameter"; }

    // Holds `arm` and takes it over (see TakeArm).
    bool SetParameterAndTakeControl(BACnetEventParameterBase* arm) { return TakeArm(arm); }

private:
    static constexpr const char* kWord = "EventParameter";
    static constexpr const char* kField = "eventParameters";
    static constexpr const char* kNullText = "event parameter is NULL";
    static constexpr const char* kTagFailureText = "Failed to decode the choice tag";
    static constexpr bool kHasNone = true;
    static constexpr std::uint8_t kNoneNumber = BACnetEventType::kNone;

    static BACnetEventParameterBase* MakeArm(std::uint8_t number) {
        return BACnetEventParameterBase::BACnetEventParameterFactory(number);
    }
    static bool HasArm(std::uint8_t number) { return BACnetEventParameterBase::HasArm(number); }
    static std::uint8_t ArmNumber(const BACnetEventParameterBase& arm) { return arm.GetEventType(); }
};

}  // namespace ZyrBACnetStack
