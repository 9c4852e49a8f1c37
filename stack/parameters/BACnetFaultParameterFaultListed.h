#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/parameters/BACnetFaultParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// fault-listed [7] of BACnetFaultParameter: the property that lists the
// faults.
class BACnetFaultParameterFaultListed final
    : public BACnetParameterArm<BACnetFaultParameterFaultListed,
                                BACnetFaultParameterType<BACnetFaultType::kFaultListed>,
                                BACnetDeviceObjectPropertyReference> {
    BACNET_PARAMETER_ARM(BACnetFaultParameterFaultListed, "FaultListed")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"faultListReference", "FaultListReference"},
    };

    BACNET_PARAMETER_FIELD(FaultListReference, 0)

    // Fills the faultListReference (see BACnetDeviceObjectPropertyReference), then
    // the arm is valid when its fields are; false, logged, when the
    // reference refuses the values.
    bool SetFaultListReference(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                               bool hasArrayIndex, std::uint32_t arrayIndex, bool hasDeviceIdentifier,
                               std::uint32_t deviceInstance) {
        return this->template SetReferenceField<0>(BACNET_LOG_SITE, "failed to set the faultListReference", objectType,
                                                   objectInstance, propertyIdentifier, hasArrayIndex, arrayIndex,
                                                   hasDeviceIdentifier, deviceInstance);
    }
};

}  // namespace ZyrBACnetStack
