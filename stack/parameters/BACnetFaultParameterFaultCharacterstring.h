#pragma once

#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetSequenceOfPrimitives.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/parameters/BACnetFaultParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// fault-characterstring [1] of BACnetFaultParameter: the texts that mean a
// fault.
class BACnetFaultParameterFaultCharacterstring final
    : public BACnetParameterArm<BACnetFaultParameterFaultCharacterstring,
                                BACnetFaultParameterType<BACnetFaultType::kFaultCharacterstring>,
                                BACnetSequenceOf<BACnetPrimitiveCharSTRING>> {
    BACNET_PARAMETER_ARM(BACnetFaultParameterFaultCharacterstring, "FaultCharacterstring")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"listOfFaultValues", "ListOfFaultValues"},
    };

    BACNET_PARAMETER_FIELD(ListOfFaultValues, 0)

    // Appends `faultValue` to the list of fault values and takes it over,
    // then the arm is valid when its fields are. Null is refused ("no
    // faultValue to insert").
    bool InsertFaultValueAndTakeControl(BACnetPrimitiveCharSTRING* faultValue) {
        return this->template InsertIntoList<0>(faultValue, BACNET_LOG_SITE, "no faultValue to insert", nullptr);
    }
};

}  // namespace ZyrBACnetStack
