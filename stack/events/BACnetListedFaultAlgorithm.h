#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/events/BACnetFaultAlgorithm.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

// The fault-listed algorithm: the object is in fault (FAULTS_LISTED) while
// the referenced list of faults is not empty; a change of the listed faults
// while the fault lasts is a new TO-FAULT transition. The event values carry
// the list as Fault_Signals.
class BACnetListedFaultAlgorithm final : public BACnetFaultAlgorithm {
    BACNET_LOG_CLASS(BACnetListedFaultAlgorithm)
public:
    BACnetListedFaultAlgorithm() = default;

    std::uint8_t GetFaultType() const override;
    AlarmAlgorithmResult Run(const BACnetAbstractSyntaxType* monitoredValue, std::uint16_t objectType,
                             bool createEventValues, std::unique_ptr<EventValues>* eventValues,
                             const BACnetAbstractSyntaxType* statusFlags) override;
    void Reset() override;
    bool CreateEventValues(std::unique_ptr<EventValues>& eventValues) override;
    bool CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType, std::uint32_t propertyIdentifier) const override;
    bool BuildFaultParameters(BACnetFaultParameter* container) const override;
    // The fault-list-reference.
    bool SetAlgorithmPropertyReference(const BACnetDeviceObjectPropertyReference& reference) override;
    bool HasAlgorithmPropertyReference() const override;
    bool ApplyFaultParameters(const BACnetFaultParameterBase* arm) override;

    const BACnetDeviceObjectPropertyReference& GetFaultListReference() const { return faultListReference_; }

private:
    // Moves to `reliability` with `faults` as the current list.
    AlarmAlgorithmResult ChangeReliabilityWith(const BACnetAbstractSyntaxType& faults, std::uint16_t reliability,
                                               bool createEventValues, std::unique_ptr<EventValues>* eventValues);

    // The list the last transition saw, for the event values.
    std::unique_ptr<BACnetAbstractSyntaxType> currentFaults_;
    // The list at the last fault notification.
    std::unique_ptr<BACnetAbstractSyntaxType> previousFaults_;
    BACnetDeviceObjectPropertyReference faultListReference_;
};

}  // namespace ZyrBACnetStack
