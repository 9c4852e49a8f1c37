#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/parameters/BACnetFaultParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// fault-status-flags [5] of BACnetFaultParameter: the property whose status
// flags are watched.
class BACnetFaultParameterFaultStatusFlags final
    : public BACnetParameterArm<BACnetFaultParameterFaultStatusFlags,
                                BACnetFaultParameterType<BACnetFaultType::kFaultStatusFlags>,
                                BACnetDeviceObjectPropertyReference> {
    BACNET_PARAMETER_ARM(BACnetFaultParameterFaultStatusFlags, "FaultStatusFlags")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"statusFlagsReference", "StatusFlagsReference"},
    };

    BACNET_PARAMETER_FIELD(StatusFlagsReference, 0)

    // Fills the statusFlagsReference (see BACnetDeviceObjectPropertyReference), then
    // the arm is valid when its fields are; false, logged, when the
    // reference refuses the values.
    bool SetStatusFlagsReference(std::uint16_t objectType, std::uint32_t objectInstance,
                                 std::uint32_t propertyIdentifier, bool hasArrayIndex, std::uint32_t arrayIndex,
                                 bool hasDeviceIdentifier, std::uint32_t deviceInstance) {
        return this->template SetReferenceField<0>(BACNET_LOG_SITE, "failed to set the statusFlagsReference",
                                                   objectType, objectInstance, propertyIdentifier, hasArrayIndex,
                                                   arrayIndex, hasDeviceIdentifier, deviceInstance);
    }
};

}  // namespace ZyrBACnetStack
