#include "stack/encoding/BACnetPrimitiveREAL.h"

#include "stack/encoding/BACnetBigEndian.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/FormatRealText.h"

#include <bit>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kContentLength = 4;

}  // namespace

BACnetPrimitiveREAL::BACnetPrimitiveREAL(float value) {
    SetValue(value);
}

bool BACnetPrimitiveREAL::SetValue(float value) {
    value_ = value;
    tag_.SetLengthValueType(kContentLength);
    SetValid(true);
    return true;
}

std::uint16_t BACnetPrimitiveREAL::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    static constexpr NumericForm kForm = {BACNET_LOG_SITE,
                                          "Can not extract Property length ", kContentLength, kContentLength, false};
    const std::uint16_t header = DecodeNumericHeader(buffer, length, errorContainer, kForm);
    if (header == 0) {
        return 0;
    }
    // SetValue also brings a length sent in the extended form back to the short one.
    SetValue(std::bit_cast<float>(static_cast<std::uint32_t>(ReadBigEndian(buffer + header, kContentLength))));
    return static_cast<std::uint16_t>(header + kContentLength);
}

std::uint16_t BACnetPrimitiveREAL::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    return EncodeNumeric(buffer, capacity, errorContainer, BACNET_LOG_SITE,
                         "Invalid primitive real object", std::bit_cast<std::uint32_t>(value_));
}

std::uint16_t BACnetPrimitiveREAL::GetEncodedLength() const {
    return static_cast<std::uint16_t>(tag_.GetEncodedLength() + kContentLength);
}

std::string BACnetPrimitiveREAL::GetValueText() const {
    return FormatRealText(static_cast<double>(value_));
}

}  // namespace ZyrBACnetStack
