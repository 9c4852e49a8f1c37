#pragma once

#include "cstdint"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetSequenceOfEnumerations.h"
#include "stack/parameters/BACnetFaultParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// fault-life-safety [3] of BACnetFaultParameter: the life-safety states that
// mean a fault and the property that holds the mode.
class BACnetFaultParameterFaultLifeSafety final
    : public BACnetParameterArm<BACnetFaultParameterFaultLifeSafety,
                                BACnetFaultParameterType<BACnetFaultType::kFaultLifeSafety>,
                                BACnetSequenceOf<BACnetLifeSafetyState>, BACnetDeviceObjectPropertyReference> {
    BACNET_PARAMETER_ARM(BACnetFaultParameterFaultLifeSafety, "FaultLifeSafety")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"listOfFaultValues", "ListOfFaultValues"},
        {"modePropertyReference", "ModePropertyReference"},
    };

    BACNET_PARAMETER_FIELD(ListOfFaultValues, 0)
    BACNET_PARAMETER_FIELD(ModePropertyReference, 1)

    // Appends `faultValue` to the list of fault values and takes it over,
    // then the arm is valid when its fields are. Null is refused ("no
    // faultValue to insert").
    bool InsertFaultValueAndTakeControl(BACnetLifeSafetyState* faultValue) {
        return this->template InsertIntoList<0>(faultValue, BACNET_LOG_SITE, "no faultValue to insert", nullptr);
    }

    // Fills the modePropertyReference (see BACnetDeviceObjectPropertyReference), then
    // the arm is valid when its fields are; false, logged, when the
    // reference refuses the values.
    bool SetModePropertyReference(std::uint16_t objectType, std::uint32_t objectInstance,
                                  std::uint32_t propertyIdentifier, bool hasArrayIndex, std::uint32_t arrayIndex,
                                  bool hasDeviceIdentifier, std::uint32_t deviceInstance) {
        return this->template SetReferenceField<1>(BACNET_LOG_SITE, "failed to set the modePropertyReference",
                                                   objectType, objectInstance, propertyIdentifier, hasArrayIndex,
                                                   arrayIndex, hasDeviceIdentifier, deviceInstance);
    }
};

}  // namespace ZyrBACnetStack
