#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetExtendedParameters.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetNotificationParametersExtendedParameter.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <string>

namespace ZyrBACnetStack {

// extended [9] of BACnetNotificationParameters: the event values of a
// vendor's own event algorithm, its number and its parameters.
class BACnetNotificationParametersExtended final
    : public BACnetExtendedParameters<
          BACnetNotificationParametersExtended,
          BACnetNotificationParametersType<BACnetEventType::kExtended,
                                           BACnetStackDatatype::kNotificationParametersExtended>,
          BACnetNotificationParametersExtendedParameter> {
    friend BACnetExtendedParameters;
    BACNET_PARAMETER_ARM(BACnetNotificationParametersExtended, "Extended")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"vendorId", "VendorId"},
        {"extendedEventType", "ExtendedEventType"},
        {"parameters", "Parameter", BACnetParameterFieldForm::kEachEntry},
    };
    static constexpr const char* kNoParameterText = "no parameter to insert into the extended notification parameters";
    static constexpr const char* kInvalidParameterText = "invalid parameter for the extended notification parameters";

    BACNET_PARAMETER_FIELD(ExtendedEventType, 1)
};

}  // namespace ZyrBACnetStack
