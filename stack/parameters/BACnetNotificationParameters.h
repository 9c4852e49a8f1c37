#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetParameterChoice.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

class BACnetMemberDecoder;

// BACnetNotificationParameters: the event values of an event notification,
// one arm of BACnetNotificationParametersBase under its event type. It has
// no empty alternative; complex-event-type [6] is refused with abort reason
// 0.
class BACnetNotificationParameters final
    : public BACnetParameterChoice<BACnetNotificationParameters, BACnetNotificationParametersBase,
                                   BACnetStackDatatype::kNotificationParameters> {
    BACNET_LOG_CLASS(BACnetNotificationParameters)
    friend Inherited;

public:
    BACnetNotificationParameters() = default;

    std::string GetName() const override { return "NotificationParameters"; }

    // Holds `arm` and takes it over (see TakeArm).
    bool SetNotificationParametersAndTakeControl(BACnetNotificationParametersBase* arm) { return TakeArm(arm); }

private:
    static constexpr const char* kWord = "NotificationParameters";
    static constexpr const char* kField = "notificationParameters";
    static constexpr const char* kNullText = "notificationParameters is NULL";
    static constexpr const char* kTagFailureText = "Failed to decode an opening tag";
    static constexpr bool kHasNone = false;
    static constexpr std::uint8_t kNoneNumber = 0;

    static BACnetNotificationParametersBase* MakeArm(std::uint8_t number) {
        return BACnetNotificationParametersBase::BACnetNotificationParametersFactory(number);
    }
    static bool HasArm(std::uint8_t number) { return BACnetNotificationParametersBase::HasArm(number); }
    static std::uint8_t ArmNumber(const BACnetNotificationParametersBase& arm) { return arm.GetEventType(); }
    static bool AcceptsNumber(BACnetMemberDecoder& decoder, std::uint8_t number);
};

}  // namespace ZyrBACnetStack
