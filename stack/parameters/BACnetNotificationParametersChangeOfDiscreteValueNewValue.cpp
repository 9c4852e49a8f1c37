#include "stack/parameters/BACnetNotificationParametersChangeOfDiscreteValueNewValue.h"

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

bool BACnetNotificationParametersChangeOfDiscreteValueNewValue::IsPrimitiveArm(std::uint8_t datatype) {
    switch (datatype) {
        case BACnetStackDatatype::kBoolean:
        case BACnetStackDatatype::kUnsignedInteger:
        case BACnetStackDatatype::kSignedInteger:
        case BACnetStackDatatype::kOctetString:
        case BACnetStackDatatype::kCharacterString:
        case BACnetStackDatatype::kEnumerated:
        case BACnetStackDatatype::kDate:
        case BACnetStackDatatype::kTime:
        case BACnetStackDatatype::kObjectIdentifier:
            return true;
        default:
            return false;
    }
}

bool BACnetNotificationParametersChangeOfDiscreteValueNewValue::SetDatetime(const BACnetPrimitiveDATE& date,
                                                                            const BACnetPrimitiveTIME& time) {
    BACnetDateTime datetime;
    if (!datetime.SetDateTime(date, time)) {
        BACNET_LOG_ERROR("failed to set datetime");
        Reset();
        return false;
    }
    return SetConstructed(datetime);
}

}  // namespace ZyrBACnetStack
