#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/events/BACnetFaultStateSet.h"
#include "stack/events/BACnetFaultValueAlgorithm.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

// The fault-life-safety algorithm: the object is in fault (MULTI_STATE_FAULT)
// while its life-safety state is one of at most 64 fault values. A change of
// the object's Mode while the fault lasts is a new TO-FAULT transition; the
// device hands the algorithm the Mode with SetMode.
class BACnetLifeSafetyFaultAlgorithm final : public BACnetFaultValueAlgorithm {
    BACNET_LOG_CLASS(BACnetLifeSafetyFaultAlgorithm)
public:
    BACnetLifeSafetyFaultAlgorithm() = default;

    std::uint8_t GetFaultType() const override;
    AlarmAlgorithmResult Run(const BACnetAbstractSyntaxType* monitoredValue, std::uint16_t objectType,
                             bool createEventValues, std::unique_ptr<EventValues>* eventValues,
                             const BACnetAbstractSyntaxType* statusFlags) override;
    void Reset() override;
    bool CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType, std::uint32_t propertyIdentifier) const override;
    bool BuildFaultParameters(BACnetFaultParameter* container) const override;
    // The mode-property-reference.
    bool SetAlgorithmPropertyReference(const BACnetDeviceObjectPropertyReference& reference) override;
    bool HasAlgorithmPropertyReference() const override;
    bool ApplyFaultParameters(const BACnetFaultParameterBase* arm) override;

    // The object's current BACnetLifeSafetyMode.
    void SetMode(std::uint32_t mode);

    const BACnetFaultStateSet& GetFaultValues() const { return faultValues_; }
    const BACnetDeviceObjectPropertyReference& GetModePropertyReference() const { return modeReference_; }

private:
    // The current Mode, when it is known, as an Enumerated property value.
    bool AppendEventValues(EventValues& eventValues) const override;

    BACnetFaultStateSet faultValues_;
    std::uint32_t currentMode_ = 0;
    bool currentModeKnown_ = false;
    std::uint32_t notifiedMode_ = 0;
    bool notifiedModeKnown_ = false;
    BACnetDeviceObjectPropertyReference modeReference_;
};

}  // namespace ZyrBACnetStack
