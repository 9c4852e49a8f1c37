/*
 * Declares the fault algorithm that watches another property's Status_Flags. Its own configuration
 * is a single reference, which can be set directly or taken from Fault_Parameters, and Reset
 * clears it.
 */
#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/events/BACnetFaultAlgorithm.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

// The fault-status-flags algorithm: the object is in fault (MEMBER_FAULT)
// while the fault bit of the referenced Status_Flags is set.
class BACnetStatusFlagsFaultAlgorithm final : public BACnetFaultAlgorithm {
    BACNET_LOG_CLASS(BACnetStatusFlagsFaultAlgorithm)
public:
    BACnetStatusFlagsFaultAlgorithm() = default;

    std::uint8_t GetFaultType() const override;
    // The .cpp leaves objectType unnamed: the outcome depends on the fault bit, the current
    // reliability and statusFlags alone.
    AlarmAlgorithmResult Run(const BACnetAbstractSyntaxType* monitoredValue, std::uint16_t objectType,
                             bool createEventValues, std::unique_ptr<EventValues>* eventValues,
                             const BACnetAbstractSyntaxType* statusFlags) override;
    void Reset() override;
    // The change-of-reliability values alone.
    bool CreateEventValues(std::unique_ptr<EventValues>& eventValues) override;
    bool CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType, std::uint32_t propertyIdentifier) const override;
    bool BuildFaultParameters(BACnetFaultParameter* container) const override;
    // The status-flags-reference.
    bool SetAlgorithmPropertyReference(const BACnetDeviceObjectPropertyReference& reference) override;
    bool HasAlgorithmPropertyReference() const override;
    // Returns false without touching the stored reference when the arm is not one for this
    // algorithm.
    bool ApplyFaultParameters(const BACnetFaultParameterBase* arm) override;

    const BACnetDeviceObjectPropertyReference& GetStatusFlagsReference() const { return statusFlagsReference_; }

private:
    // Held by value, so it outlives the parameters or the argument it was copied from.
    // BuildFaultParameters requires it to be valid.
    BACnetDeviceObjectPropertyReference statusFlagsReference_;
};

}  // namespace ZyrBACnetStack
