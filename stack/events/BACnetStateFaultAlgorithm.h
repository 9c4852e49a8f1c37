#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/events/BACnetFaultStateSet.h"
#include "stack/events/BACnetFaultValueAlgorithm.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

// The fault-state algorithm: the object is in fault (MULTI_STATE_FAULT)
// while its Unsigned or Enumerated monitored value is one of at most 64
// fault values, all of one BACnetPropertyStates alternative.
class BACnetStateFaultAlgorithm final : public BACnetFaultValueAlgorithm {
    BACNET_LOG_CLASS(BACnetStateFaultAlgorithm)
public:
    BACnetStateFaultAlgorithm() = default;

    std::uint8_t GetFaultType() const override;
    AlarmAlgorithmResult Run(const BACnetAbstractSyntaxType* monitoredValue, std::uint16_t objectType,
                             bool createEventValues, std::unique_ptr<EventValues>* eventValues,
                             const BACnetAbstractSyntaxType* statusFlags) override;
    void Reset() override;
    bool CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType, std::uint32_t propertyIdentifier) const override;
    bool BuildFaultParameters(BACnetFaultParameter* container) const override;
    bool ApplyFaultParameters(const BACnetFaultParameterBase* arm) override;

    const BACnetFaultStateSet& GetFaultValues() const { return faultValues_; }
    // The BACnetPropertyStates alternative of the fault values; known once a
    // non-empty list configured them.
    bool IsPropertyStatesTypeKnown() const { return propertyStatesTypeKnown_; }
    std::uint32_t GetPropertyStatesType() const { return propertyStatesType_; }

private:
    BACnetFaultStateSet faultValues_;
    std::uint32_t propertyStatesType_ = 0;
    bool propertyStatesTypeKnown_ = false;
};

}  // namespace ZyrBACnetStack
