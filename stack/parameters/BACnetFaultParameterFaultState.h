#pragma once

#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/parameters/BACnetFaultParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"
#include "stack/parameters/BACnetPropertyStatesValue.h"

#include <string>

namespace ZyrBACnetStack {

// fault-state [4] of BACnetFaultParameter: the states that mean a fault.
class BACnetFaultParameterFaultState final
    : public BACnetParameterArm<BACnetFaultParameterFaultState, BACnetFaultParameterType<BACnetFaultType::kFaultState>,
                                BACnetSequenceOf<BACnetPropertyStatesValue>> {
    BACNET_PARAMETER_ARM(BACnetFaultParameterFaultState, "FaultState")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"listOfFaultValues", "ListOfFaultValues"},
    };

    BACNET_PARAMETER_FIELD(ListOfFaultValues, 0)

    // Appends `faultValue` to the list of fault values and takes it over,
    // then the arm is valid when its fields are. Null is refused ("no
    // faultValue to insert").
    bool InsertFaultValueAndTakeControl(BACnetPropertyStatesValue* faultValue) {
        return this->template InsertIntoList<0>(faultValue, BACNET_LOG_SITE, "no faultValue to insert", nullptr);
    }
};

}  // namespace ZyrBACnetStack
