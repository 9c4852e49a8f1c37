#pragma once

#include "stack/datatypes/BACnetPropertyValue.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// change-of-reliability [19] of BACnetNotificationParameters: the new
// reliability, the status flags and the values of the properties the
// notification reports, in order. The fault algorithms and the alarm-and-
// event record build it; it is valid when the reliability, the status flags
// and every property value are.
class BACnetNotificationParametersChangeOfReliability final
    : public BACnetParameterArm<
          BACnetNotificationParametersChangeOfReliability,
          BACnetNotificationParametersType<BACnetEventType::kChangeOfReliability,
                                           BACnetStackDatatype::kNotificationParametersChangeOfReliability>,
          BACnetReliability, BACnetStatusFlags, BACnetSequenceOf<BACnetPropertyValue>> {
    BACNET_PARAMETER_ARM(BACnetNotificationParametersChangeOfReliability, "ChangeOfReliability")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"reliability", ""},
        {"statusFlags", ""},
        {"propertyValues", "PropertyValue", BACnetParameterFieldForm::kEachEntry},
    };

    BACnetNotificationParametersChangeOfReliability() = default;
    // The reliability and the status flags, no property values: valid.
    BACnetNotificationParametersChangeOfReliability(std::uint16_t reliability, bool inAlarm, bool fault,
                                                    bool overridden, bool outOfService) {
        SetReliability(reliability);
        SetStatusFlags(inAlarm, fault, overridden, outOfService);
    }

    BACNET_PARAMETER_FIELD(Reliability, 0)
    BACNET_PARAMETER_FIELD(StatusFlags, 1)
    BACNET_PARAMETER_FIELD(PropertyValues, 2)

    // Any reliability is taken.
    bool SetReliability(std::uint16_t reliability) {
        Reliability().SetValue(reliability);
        UpdateValidity();
        return true;
    }
    // Sets the four status flags (see SetStatusFlagsField).
    bool SetStatusFlags(bool inAlarm, bool fault, bool overridden, bool outOfService) {
        return SetStatusFlagsField<1>(BACNET_LOG_SITE, "failed to set the status flags values", inAlarm, fault,
                                      overridden, outOfService);
    }
    // Appends `propertyValue` and takes it over. Null is refused, and so is
    // a property value that is not valid (it is deleted).
    bool InsertPropertyValueAndTakeControl(BACnetPropertyValue* propertyValue) {
        return InsertIntoList<2>(propertyValue, BACNET_LOG_SITE, "no propertyValue to insert",
                                 "invalid propertyValue for the change-of-reliability notification parameters");
    }
    bool AreAllParametersValid() const { return RequiredFieldsValid(); }
};

}  // namespace ZyrBACnetStack
