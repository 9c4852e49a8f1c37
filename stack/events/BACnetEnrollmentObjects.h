#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetStackAlertEnrollmentObject;
class BACnetStackEventEnrollmentObject;

// The behaviour of Event Enrollment and Alert Enrollment objects: their
// records, made with their objects, and the properties those answer.
class BACnetEnrollmentObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetEnrollmentObjects)
public:
    // The record of Event Enrollment or Alert Enrollment `instance` of the
    // device, or null.
    static BACnetStackEventEnrollmentObject* GetEventEnrollment(const BACnetDBDevice& device, std::uint32_t instance);
    static BACnetStackAlertEnrollmentObject* GetAlertEnrollment(const BACnetDBDevice& device, std::uint32_t instance);
    // Points Event Enrollment `instance` at the property of one of the
    // device's objects that it watches, as its host sets it up; the
    // enrollment judges that object afresh at the next tick. False for an
    // enrollment that is not there or an object type or instance out of
    // range.
    static bool SetEventEnrollmentPropertyReference(BACnetDBDevice& device, std::uint32_t instance,
                                                    std::uint16_t objectType, std::uint32_t objectInstance,
                                                    std::uint32_t propertyIdentifier);

    // A reset record, with the properties peers configure writable and an
    // Event Enrollment's fault properties enabled.
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    // A read or write of a property, answered by the record; nullopt for an
    // object without a record, or a property the record leaves to the
    // database (an Event Enrollment's Event_Parameters and an unbuildable
    // Fault_Parameters are refused with unknown-property instead).
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
};

}  // namespace ZyrBACnetStack
