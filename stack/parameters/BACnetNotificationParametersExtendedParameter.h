#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyValue.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetParameterArm.h"
#include "stack/parameters/BACnetPrimitiveOrConstructedChoice.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// One parameter of the extended notification parameters: an
// application-tagged primitive of any of the thirteen datatypes, or the
// value of a property [0].
class BACnetNotificationParametersExtendedParameter final
    : public BACnetPrimitiveOrConstructedChoice<BACnetNotificationParametersExtendedParameter,
                                                BACnetStackDatatype::kNotificationParametersExtendedParameter,
                                                BACnetDeviceObjectPropertyValue> {
    BACNET_LOG_CLASS(BACnetNotificationParametersExtendedParameter)
    friend Inherited;

public:
    static constexpr const char* kWhat = "extended notification parameter";
    static constexpr BACnetParameterField kMembers[] = {{"primitive", "Value"}, {"property-value", "PropertyValue"}};
    static bool IsPrimitiveArm(std::uint8_t datatype) { return datatype < BACnetStackDatatype::kPrimitiveCount; }

    std::string GetName() const override { return "ExtendedParameter"; }

    // Holds the property value, dropping what was held (see
    // SetConstructedAndTakeControl).
    bool SetPropertyValueAndTakeControl(BACnetDeviceObjectPropertyValue* propertyValue) {
        return SetConstructedAndTakeControl(propertyValue, BACNET_LOG_SITE);
    }
    bool IsPropertyValue() const { return HoldsConstructed(); }
    const BACnetDeviceObjectPropertyValue& GetPropertyValue() const { return GetConstructed(); }
};

BACNET_DECLARE_SEQUENCE_OF(BACnetNotificationParametersExtendedParameter);

}  // namespace ZyrBACnetStack
