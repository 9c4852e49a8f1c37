#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Base of the arms of BACnetEventParameter (the Event_Parameters of an Event
// Enrollment), one class per alternative, all of datatype 69; the event type
// tells them apart and is the arm's context tag in the CHOICE.
class BACnetEventParameterBase : public BACnetTypeCode<BACnetObjectBase, BACnetStackDatatype::kEventParameter> {
    BACNET_LOG_CLASS(BACnetEventParameterBase)
public:
    BACnetEventParameterBase* Clone() const override = 0;
    virtual std::uint8_t GetEventType() const = 0;

    // A new empty arm of `eventType`, owned by the caller: the alternatives
    // of BACnetParameterArms.def. Null for an event type without one (logged
    // "Invalid BACnetEventParameter type=[<n>]") or when memory runs out.
    static BACnetEventParameterBase* BACnetEventParameterFactory(std::uint8_t eventType);
    // Whether BACnetEventParameterFactory builds an arm for `eventType`.
    static bool HasArm(std::uint8_t eventType);
};

// The base of the event-parameter arm of event type `kEventType`.
template <std::uint8_t kEventType>
class BACnetEventParameterType : public BACnetEventParameterBase {
public:
    std::uint8_t GetEventType() const final { return kEventType; }
};

}  // namespace ZyrBACnetStack
