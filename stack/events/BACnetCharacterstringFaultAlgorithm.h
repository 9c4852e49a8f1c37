#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/events/BACnetFaultValueAlgorithm.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// The fault-characterstring algorithm: the object is in fault
// (MULTI_STATE_FAULT) while its CharacterString monitored value contains one
// of the fault texts (byte for byte, case-sensitive); an empty fault text
// matches only an empty value.
class BACnetCharacterstringFaultAlgorithm final : public BACnetFaultValueAlgorithm {
    BACNET_LOG_CLASS(BACnetCharacterstringFaultAlgorithm)
public:
    static constexpr std::size_t kMaxFaultValues = 4096;

    BACnetCharacterstringFaultAlgorithm() = default;

    std::uint8_t GetFaultType() const override;
    AlarmAlgorithmResult Run(const BACnetAbstractSyntaxType* monitoredValue, std::uint16_t objectType,
                             bool createEventValues, std::unique_ptr<EventValues>* eventValues,
                             const BACnetAbstractSyntaxType* statusFlags) override;
    void Reset() override;
    bool CanObjectPropertyBeMonitoredByFault(std::uint16_t objectType, std::uint32_t propertyIdentifier) const override;
    bool BuildFaultParameters(BACnetFaultParameter* container) const override;
    bool ApplyFaultParameters(const BACnetFaultParameterBase* arm) override;

    const std::vector<std::string>& GetFaultValues() const { return faultValues_; }

private:
    bool Matches(const std::string& text) const;

    std::vector<std::string> faultValues_;
};

}  // namespace ZyrBACnetStack
