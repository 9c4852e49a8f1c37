#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The run-time record of an Event Enrollment object: the property of
// another object it watches (Object_Property_Reference), its Event_Type,
// and its own alarm-and-event state, whose fault algorithm a written
// Fault_Parameters installs. It has no event algorithm: its Event_Type is
// NONE and Event_Parameters the none alternative.
class BACnetStackEventEnrollmentObject final : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackEventEnrollmentObject)
public:
    BACnetStackEventEnrollmentObject() = default;
    ~BACnetStackEventEnrollmentObject() override = default;

    bool IsMonitoringObject(std::uint16_t objectType, std::uint32_t objectInstance) const;
    bool IsMonitoringObjectProperty(std::uint16_t objectType, std::uint32_t objectInstance,
                                    std::uint32_t propertyIdentifier) const;
    const BACnetDeviceObjectPropertyReference& GetObjectPropertyReference() const { return reference_; }
    // What a creator gives the record; no write sets them.
    void SetObjectPropertyReference(const BACnetDeviceObjectPropertyReference& reference) { reference_ = reference; }
    void SetEventType(std::uint16_t eventType) { eventType_ = eventType; }
    // Whether the monitored object reported a fault, or its property could
    // not be read, at the last evaluation.
    void SetMonitoredObjectFault(bool fault) { monitoredObjectFault_ = fault; }
    bool IsMonitoredObjectFault() const { return monitoredObjectFault_; }

    BACnetStackAlarmAndEventObject& GetAlarmAndEventState() { return state_; }
    const BACnetStackAlarmAndEventObject& GetAlarmAndEventState() const { return state_; }

    // Event_Type, Object_Property_Reference (the reference to instance
    // 4194303 until one is set), Event_Parameters (none [20] while
    // Event_Type is NONE; false with nothing stored for another type),
    // Reliability, Fault_Parameters and Fault_Type; any other property is
    // the alarm-and-event state's.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Fault_Parameters installs a new fault algorithm; Event_Type,
    // Object_Property_Reference, Event_Parameters and Fault_Type are refused
    // (write-access-denied); any other property is the alarm-and-event
    // state's.
    bool SetProperty(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                     std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     const BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                     const BACnetAbstractSyntaxType* value);
    // A fresh algorithm of the written parameters' fault type, configured by
    // them, in place of the one before (whose fault is forgotten without a
    // notification). A value that is no BACnetFaultParameter or holds no
    // arm: invalid-data-type; a fault type without an algorithm:
    // optional-functionality-not-supported; parameters the algorithm
    // refuses: value-out-of-range, the old algorithm kept.
    bool SetFaultParametersProperty(BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value);

private:
    BACnetStackAlarmAndEventObject state_;
    BACnetDeviceObjectPropertyReference reference_;
    std::uint16_t eventType_ = BACnetEventType::kNone;
    bool monitoredObjectFault_ = false;
};

}  // namespace ZyrBACnetStack
