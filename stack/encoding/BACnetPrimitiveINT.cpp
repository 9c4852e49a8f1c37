/*
 * Converts a signed 32-bit integer to and from one to four two's complement octets. Decode widens
 * a short value to 32 bits and passes it to SetValue, which works out the minimal length afresh.
 */
#include "stack/encoding/BACnetPrimitiveINT.h"

#include "stack/encoding/BACnetBigEndian.h"
#include "stack/encoding/BACnetStackDatatype.h"

namespace ZyrBACnetStack {

BACnetPrimitiveINT::BACnetPrimitiveINT(std::int32_t value) {
    SetValue(value);
}

bool BACnetPrimitiveINT::SetValue(std::int32_t value) {
    value_ = value;
    // The top bit is the sign, so 127 fits in one octet but 128 needs two (00 80).
    tag_.SetLengthValueType(SignedContentLength(value));
    SetValid(true);
    return true;
}

std::uint16_t BACnetPrimitiveINT::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* errorContainer) {
    static constexpr NumericForm kForm = {BACNET_LOG_SITE, "Can not extract Property length ", 1, 4, true};
    const std::uint16_t header = DecodeNumericHeader(buffer, length, errorContainer, kForm);
    if (header == 0) {
        return 0;
    }
    // Read before SetValue, which may shorten the tag's length; the return value needs the length
    // received.
    const std::uint32_t content = tag_.GetLengthValueType();
    auto bits = static_cast<std::uint32_t>(ReadBigEndian(buffer + header, content));
    // FF 38 reads as 0x0000FF38 and becomes 0xFFFFFF38, which is -200. Four octets need no
    // extension, and shifting by 32 would be undefined.
    if (content < 4 && (buffer[header] & 0x80U) != 0) {
        bits |= ~std::uint32_t{0} << (8 * content);  // sign extension
    }
    SetValue(static_cast<std::int32_t>(bits));
    return static_cast<std::uint16_t>(header + content);
}

std::uint16_t BACnetPrimitiveINT::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* errorContainer) const {
    return EncodeNumeric(buffer, capacity, errorContainer, BACNET_LOG_SITE,
                         "Invalid primitive integer object", static_cast<std::uint32_t>(value_));
}

}  // namespace ZyrBACnetStack
