#include "stack/services/BACnetPasswordCharSTRING.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValueText.h"

namespace ZyrBACnetStack {

BACnetPasswordCharSTRING& BACnetPasswordCharSTRING::operator=(const BACnetPasswordCharSTRING& other) {
    if (this != &other) {
        WipeText();
        BACnetPrimitiveCharSTRING::operator=(other);
    }
    return *this;
}

BACnetPasswordCharSTRING::~BACnetPasswordCharSTRING() {
    WipeText();
}

std::uint16_t BACnetPasswordCharSTRING::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                               BACnetStackErrorContainer* errorContainer) const {
    if (buffer != nullptr && capacity != 0 && capacity < GetEncodedLength()) {
        BACNET_LOG_ERROR("Not enough space to encode the password");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    return BACnetPrimitiveCharSTRING::Encode(buffer, capacity, errorContainer);
}

void BACnetPasswordCharSTRING::Reset() {
    WipeText();
    BACnetPrimitiveCharSTRING::Reset();
}

std::string BACnetPasswordCharSTRING::GetValueText() const {
    std::string text(1, '(');
    text += UInt64ToString(GetLength());
    text += " octets)";
    return text;
}

bool BACnetPasswordCharSTRING::SetValue(std::string_view text, std::int32_t characterSet) {
    Reset();
    return BACnetPrimitiveCharSTRING::SetValue(text, characterSet);
}

}  // namespace ZyrBACnetStack
