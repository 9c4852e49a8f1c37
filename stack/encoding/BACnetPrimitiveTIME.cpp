#include "stack/encoding/BACnetPrimitiveTIME.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValueText.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

const BACnetFourOctetPrimitive::Traits BACnetPrimitiveTIME::kTraits = {
    BACnetStackDatatype::kTime,
    {{
        {0, 23},  // hour
        {0, 59},  // minute
        {0, 59},  // second
        {0, 99},  // hundredths
    }},
    kLogScope,
    "Invalid primitive time object",
};

BACnetPrimitiveTIME::BACnetPrimitiveTIME() : BACnetCloneable(kTraits) {}

BACnetPrimitiveTIME::BACnetPrimitiveTIME(std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                                         std::uint8_t hundredths)
    : BACnetPrimitiveTIME() {
    SetValue(hour, minute, second, hundredths);
}

bool BACnetPrimitiveTIME::SetValue(std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                                   std::uint8_t hundredths) {
    return StoreFields({hour, minute, second, hundredths});
}

bool BACnetPrimitiveTIME::IsPattern() const {
    return std::find(fields_.begin(), fields_.end(), kUnspecified) != fields_.end();
}

bool BACnetPrimitiveTIME::operator<(const BACnetPrimitiveTIME& other) const {
    return fields_ < other.fields_;
}

std::string BACnetPrimitiveTIME::GetValueText() const {
    return UIntToPaddedString(GetHour(), 2, '0') + ":" + UIntToPaddedString(GetMinute(), 2, '0') + ":" +
           UIntToPaddedString(GetSecond(), 2, '0') + "." + UIntToPaddedString(GetHundredths(), 2, '0');
}

bool BACnetPrimitiveTIME::GetAttributes(RenderableAttributes& attributes) const {
    return AddFieldAttributes(attributes, {"hour", "minute", "second", "hundredthSeconds"});
}

}  // namespace ZyrBACnetStack
