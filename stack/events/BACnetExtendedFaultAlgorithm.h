#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/events/BACnetFaultAlgorithm.h"
#include "stack/parameters/BACnetEventParameterExtendedParameter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {

// The fault-extended algorithm: a vendor's algorithm, of which the stack
// keeps the vendor, the vendor's fault type and the primitive parameters.
// It reports a fault only while its fault flag is set, with its reported
// reliability; nothing in the stack sets the flag, so Run finds no fault.
class BACnetExtendedFaultAlgorithm final : public BACnetFaultAlgorithm {
    BACNET_LOG_CLASS(BACnetExtendedFaultAlgorithm)
public:
    static constexpr std::size_t kMaxParameters = 4096;

    BACnetExtendedFaultAlgorithm() = default;

    std::uint8_t GetFaultType() const override;
    AlarmAlgorithmResult Run(const BACnetAbstractSyntaxType* monitoredValue, std::uint16_t objectType,
                             bool createEventValues, std::unique_ptr<EventValues>* eventValues,
                             const BACnetAbstractSyntaxType* statusFlags) override;
    void Reset() override;
    // The change-of-reliability values alone.
    bool CreateEventValues(std::unique_ptr<EventValues>& eventValues) override;
    // Any property of any object type.
    bool CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType, std::uint32_t propertyIdentifier) const override;
    bool BuildFaultParameters(BACnetFaultParameter* container) const override;
    bool ApplyFaultParameters(const BACnetFaultParameterBase* arm) override;

    bool IsConfigured() const { return configured_; }
    std::uint16_t GetVendorIdentifier() const { return vendorIdentifier_; }
    std::uint32_t GetExtendedFaultType() const { return extendedFaultType_; }
    std::size_t GetParameterCount() const { return parameters_.size(); }

private:
    static constexpr std::uint16_t kDefaultReportedReliability = 7;

    bool faultFlag_ = false;
    std::uint16_t reportedReliability_ = kDefaultReportedReliability;
    std::uint16_t vendorIdentifier_ = 0;
    std::uint32_t extendedFaultType_ = 0;
    bool configured_ = false;
    std::vector<std::unique_ptr<BACnetEventParameterExtendedParameter>> parameters_;
};

}  // namespace ZyrBACnetStack
