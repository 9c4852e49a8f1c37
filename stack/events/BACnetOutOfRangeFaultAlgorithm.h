#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/events/BACnetFaultAlgorithm.h"
#include "stack/events/OutOfRangeValue.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

// The fault-out-of-range algorithm: the object is in fault while its numeric
// monitored value lies outside the closed range from the minimum to the
// maximum normal value, UNDER_RANGE below and OVER_RANGE above, with no
// deadband and no time delay. The limits keep the kind of the parameters
// that configured them and are served as Fault_Low_Limit and
// Fault_High_Limit; a write of them is accepted only through the host's set
// callback of their kind. A monitored value of another kind than the limits,
// or a maximum below the minimum, is a configuration error.
class BACnetOutOfRangeFaultAlgorithm final : public BACnetFaultAlgorithm {
    BACNET_LOG_CLASS(BACnetOutOfRangeFaultAlgorithm)
public:
    // The limits kind of an algorithm never configured.
    static constexpr std::uint8_t kUnconfigured = 255;

    BACnetOutOfRangeFaultAlgorithm() = default;

    std::uint8_t GetFaultType() const override;
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const override;
    // Takes the first value of the holder when it is an Unsigned, INTEGER,
    // REAL or Double; false (logged) otherwise.
    bool SetMonitoredValue(const BACnetAbstractSyntaxType* monitoredValue, std::uint16_t objectType) override;
    bool SetProperty(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                     std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     const BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                     const BACnetAbstractSyntaxType* value) override;
    AlarmAlgorithmResult Run(const BACnetAbstractSyntaxType* monitoredValue, std::uint16_t objectType,
                             bool createEventValues, std::unique_ptr<EventValues>* eventValues,
                             const BACnetAbstractSyntaxType* statusFlags) override;
    // The limits back to 0 and unconfigured; the monitored value stays.
    void Reset() override;
    // The reliability, the four stored flags and the monitored value as
    // Present_Value, in the limits' kind.
    bool CreateEventValues(std::unique_ptr<EventValues>& eventValues) override;
    bool CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType, std::uint32_t propertyIdentifier) const override;
    bool HasConfigurationError() const override;
    bool BuildFaultParameters(BACnetFaultParameter* container) const override;
    bool ApplyFaultParameters(const BACnetFaultParameterBase* arm) override;

    std::uint8_t GetLimitsKind() const { return limitsKind_; }
    const OutOfRangeValue& GetMinimumNormalValue() const { return minimum_; }
    const OutOfRangeValue& GetMaximumNormalValue() const { return maximum_; }

private:
    std::uint8_t limitsKind_ = kUnconfigured;
    OutOfRangeValue monitoredValue_;
    OutOfRangeValue minimum_;
    OutOfRangeValue maximum_;
    bool monitoredValueSet_ = false;
};

}  // namespace ZyrBACnetStack
