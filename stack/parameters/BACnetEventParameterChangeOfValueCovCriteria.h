#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetBitsOrRealChoice.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// The cov-criteria of change-of-value event parameters: the bits of the
// monitored bit string whose change counts (bitmask [0]), or the increment
// of the monitored REAL that counts (referenced-property-increment [1]).
class BACnetEventParameterChangeOfValueCovCriteria final
    : public BACnetBitsOrRealChoice<BACnetEventParameterChangeOfValueCovCriteria> {
    BACNET_LOG_CLASS(BACnetEventParameterChangeOfValueCovCriteria)
    friend Inherited;

public:
    static constexpr BACnetParameterField kMembers[] = {
        {"bitmask", "Bitmask"},
        {"referencedPropertyIncrement", "ReferencedPropertyIncrement"},
    };

    std::string GetName() const override { return "CovCriteria"; }
};

}  // namespace ZyrBACnetStack
