#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Base of the arms of BACnetNotificationParameters (the event values of an
// event notification), one class per alternative, each of a datatype of its
// own; the event type is the arm's context tag in the CHOICE.
class BACnetNotificationParametersBase : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetNotificationParametersBase)
public:
    // complex-event-type, an alternative of the CHOICE that has no arm here.
    static constexpr std::uint8_t kComplexEventType = 6;

    BACnetNotificationParametersBase* Clone() const override = 0;
    virtual std::uint8_t GetEventType() const = 0;

    // A new empty arm of `eventType`, owned by the caller: the alternatives
    // of BACnetParameterArms.def. Null for an event type without one (logged
    // "Invalid BACnetNotificationParameters type=[<n>]", complex-event-type
    // with a line of its own) or when memory runs out.
    static BACnetNotificationParametersBase* BACnetNotificationParametersFactory(std::uint8_t eventType);
    // Whether BACnetNotificationParametersFactory builds an arm for `eventType`.
    static bool HasArm(std::uint8_t eventType);
};

// The base of the notification-parameter arm of event type `kEventType`,
// of datatype `kDatatype`.
template <std::uint8_t kEventType, std::uint8_t kDatatype>
class BACnetNotificationParametersType : public BACnetTypeCode<BACnetNotificationParametersBase, kDatatype> {
public:
    std::uint8_t GetEventType() const final { return kEventType; }
};

}  // namespace ZyrBACnetStack
