#pragma once

#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The run-time record of an Alert Enrollment object, the source of alert
// notifications: Present_Value (the last alert source) and the
// intrinsic-reporting properties of a source, Notification_Class,
// Notify_Type, Event_Enable (all TRUE at first), Acked_Transitions,
// Event_Time_Stamps, Event_State (NORMAL) and Event_Detection_Enable, which
// it keeps as an alarm-and-event state without a fault algorithm.
class BACnetStackAlertEnrollmentObject final : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackAlertEnrollmentObject)
public:
    BACnetStackAlertEnrollmentObject();
    ~BACnetStackAlertEnrollmentObject() override = default;

    // What a creator gives the record; no write sets it.
    void SetPresentValue(const BACnetPrimitiveObjectIdentifier& source) { presentValue_ = source; }

    // The properties above; any other is false with nothing stored.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Notification_Class, Event_Enable, Notify_Type and
    // Event_Detection_Enable; Acked_Transitions, Event_State, Present_Value
    // and Event_Time_Stamps are refused (write-access-denied); any other is
    // false with nothing stored.
    bool SetProperty(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                     std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     const BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                     const BACnetAbstractSyntaxType* value);

private:
    BACnetPrimitiveObjectIdentifier presentValue_;
    BACnetStackAlarmAndEventObject state_;
};

}  // namespace ZyrBACnetStack
