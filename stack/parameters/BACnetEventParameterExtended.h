/*
 * Defines the arm for vendor algorithms on top of BACnetExtendedParameters, which it supplies with
 * the entry type, the field names and two refusal texts.
 */
#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetEventParameterBase.h"
#include "stack/parameters/BACnetEventParameterExtendedParameter.h"
#include "stack/parameters/BACnetExtendedParameters.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// extended [9] of BACnetEventParameter: a vendor's own event algorithm, its
// number and its parameters.
class BACnetEventParameterExtended final
    : public BACnetExtendedParameters<BACnetEventParameterExtended,
                                      BACnetEventParameterType<BACnetEventType::kExtended>,
                                      BACnetEventParameterExtendedParameter> {
    // The injected class name stands for this class's own base instantiation, which can then reach
    // members that are private here.
    friend BACnetExtendedParameters;
    BACNET_PARAMETER_ARM(BACnetEventParameterExtended, "Extended")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"vendorId", "VendorId"},
        {"extendedEventType", "ExtendedEventType"},
        {"parameters", "Parameter", BACnetParameterFieldForm::kEachEntry},
    };
    // The two texts keep apart an insertion with no parameter and one whose parameter is not
    // valid.
    static constexpr const char* kNoParameterText = "no parameter to insert into the extended event parameters";
    static constexpr const char* kInvalidParameterText = "invalid parameter for the extended event parameters";

    // This is the vendor's own number for the algorithm, distinct from GetEventType, which is
    // kExtended for this class.
    BACNET_PARAMETER_FIELD(ExtendedEventType, 1)
};

}  // namespace ZyrBACnetStack
