/*
 * Carries a double to and from eight big-endian octets by reinterpreting its bits as a 64-bit
 * integer, without any numeric conversion. Decode ends in SetValue, so a received value gets its
 * length and valid flag the same way as one set by the program.
 */
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"

#include "stack/encoding/BACnetBigEndian.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/FormatRealText.h"

#include <bit>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kContentLength = 8;

}  // namespace

BACnetPrimitiveDOUBLE::BACnetPrimitiveDOUBLE(double value) {
    SetValue(value);
}

bool BACnetPrimitiveDOUBLE::SetValue(double value) {
    value_ = value;
    tag_.SetLengthValueType(kContentLength);
    SetValid(true);
    return true;
}

std::uint16_t BACnetPrimitiveDOUBLE::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* errorContainer) {
    // Minimum and maximum are both eight, so a header announcing another content length is
    // refused.
    static constexpr NumericForm kForm = {BACNET_LOG_SITE,
                                          "Can not extract Property length ", kContentLength, kContentLength, false};
    const std::uint16_t header = DecodeNumericHeader(buffer, length, errorContainer, kForm);
    if (header == 0) {
        return 0;
    }
    // The octets 3F F0 00 00 00 00 00 00 become 1.0.
    SetValue(std::bit_cast<double>(ReadBigEndian(buffer + header, kContentLength)));
    return static_cast<std::uint16_t>(header + kContentLength);
}

std::uint16_t BACnetPrimitiveDOUBLE::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer) const {
    return EncodeNumeric(buffer, capacity, errorContainer, BACNET_LOG_SITE,
                         "Invalid primitive double object", std::bit_cast<std::uint64_t>(value_));
}

std::uint16_t BACnetPrimitiveDOUBLE::GetEncodedLength() const {
    // The length octet 8 always follows the tag octet (or octets).
    const std::uint16_t header = tag_.GetTagNumber() >= 15 ? 3 : 2;
    // Ten octets up to tag number 14, and eleven from 15 on, where the tag number takes an octet
    // of its own.
    return static_cast<std::uint16_t>(header + kContentLength);
}

std::string BACnetPrimitiveDOUBLE::GetValueText() const {
    return FormatRealText(value_);
}

}  // namespace ZyrBACnetStack
