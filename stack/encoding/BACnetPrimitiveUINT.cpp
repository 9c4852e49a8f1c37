#include "stack/encoding/BACnetPrimitiveUINT.h"

#include "stack/encoding/BACnetBigEndian.h"
#include "stack/encoding/BACnetStackDatatype.h"

namespace ZyrBACnetStack {

BACnetPrimitiveUINT::BACnetPrimitiveUINT(std::uint32_t value) {
    SetValue(value);
}

bool BACnetPrimitiveUINT::SetValue(std::uint32_t value) {
    value_ = value;
    tag_.SetLengthValueType(UnsignedContentLength(value));
    SetValid(true);
    return true;
}

std::uint16_t BACnetPrimitiveUINT::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    static constexpr NumericForm kForm = {BACNET_LOG_SITE, "Cannot extract Property length ", 1, 4, true};
    const std::uint16_t header = DecodeNumericHeader(buffer, length, errorContainer, kForm);
    if (header == 0) {
        return 0;
    }
    const std::uint32_t content = tag_.GetLengthValueType();
    // A value sent with superfluous leading octets is kept in its minimal form.
    SetValue(static_cast<std::uint32_t>(ReadBigEndian(buffer + header, content)));
    return static_cast<std::uint16_t>(header + content);
}

std::uint16_t BACnetPrimitiveUINT::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    return EncodeNumeric(buffer, capacity, errorContainer, BACNET_LOG_SITE,
                         "Invalid primitive unsigned integer object", value_);
}

}  // namespace ZyrBACnetStack
