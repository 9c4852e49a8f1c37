#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetParameterArm.h"
#include "stack/parameters/BACnetPrimitiveOrConstructedChoice.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The new-value of change-of-discrete-value notification parameters: an
// application-tagged BOOLEAN, Unsigned, INTEGER, OCTET STRING,
// CharacterString, ENUMERATED, Date, Time or BACnetObjectIdentifier, or a
// datetime [0]. NULL, REAL, Double and BIT STRING are no alternatives.
class BACnetNotificationParametersChangeOfDiscreteValueNewValue final
    : public BACnetPrimitiveOrConstructedChoice<
          BACnetNotificationParametersChangeOfDiscreteValueNewValue,
          BACnetStackDatatype::kNotificationParametersChangeOfDiscreteValueNewValue, BACnetDateTime> {
    BACNET_LOG_CLASS(BACnetNotificationParametersChangeOfDiscreteValueNewValue)
    friend Inherited;

public:
    static constexpr const char* kWhat = "change-of-discrete-value new value";
    static constexpr BACnetParameterField kMembers[] = {{"primitive", ""}, {"datetime", ""}};
    static bool IsPrimitiveArm(std::uint8_t datatype);

    std::string GetName() const override { return "NewValue"; }

    // Holds the date and time, dropping what was held; false (holding
    // nothing) when they do not make a date-time.
    bool SetDatetime(const BACnetPrimitiveDATE& date, const BACnetPrimitiveTIME& time);
};

}  // namespace ZyrBACnetStack
