#include "stack/datatypes/BACnetAuthenticationFactor.h"

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

BACnetAuthenticationFactor::BACnetAuthenticationFactor(std::uint32_t formatType, std::uint32_t formatClass,
                                                       const std::uint8_t* octets, std::uint16_t length)
    : BACnetAuthenticationFactor() {
    if (!SetFormatType(formatType)) {
        BACNET_LOG_ERROR("failed to set formatType when creating BACnetAuthenticationFactor");
    } else if (!SetFormatClass(formatClass)) {
        BACNET_LOG_ERROR("failed to set the formatClass when creating BACnetAuthenticationFactor");
    } else if (!SetValue(octets, length)) {
        BACNET_LOG_ERROR("failed to set value when creating BACnetAuthenticationFactor");
    }
}

std::array<BACnetSequenceField, 3> BACnetAuthenticationFactor::Fields() const {
    return {{
        {.member = &formatType_,
         .tagNumber = 0,
         .elementName = "FormatType",
         .decodeText = "Failed to decode formatType",
         .encodeText = "Failed to encode formatType"},
        {.member = &formatClass_,
         .tagNumber = 1,
         .elementName = "FormatClass",
         .decodeText = "Failed to decode formatClass",
         .encodeText = "Failed to encode formatClass"},
        {.member = &value_,
         .tagNumber = 2,
         .elementName = "Value",
         .decodeText = "Failed to decode value",
         .encodeText = "Failed to encode value"},
    }};
}

bool BACnetAuthenticationFactor::SetFormatType(std::uint32_t formatType) {
    if (!formatType_.SetValue(formatType)) {
        BACNET_LOG_ERROR("failed to set the formatType");
        return false;
    }
    SetValid(true);
    return true;
}

bool BACnetAuthenticationFactor::SetFormatClass(std::uint32_t formatClass) {
    formatClass_.SetValue(formatClass);
    SetValid(true);
    return true;
}

bool BACnetAuthenticationFactor::SetValue(const std::uint8_t* octets, std::uint16_t length) {
    // Octets the string refuses would leave it not valid.
    if (octets == nullptr && length != 0) {
        BACNET_LOG_ERROR("failed to set the value");
        return false;
    }
    value_.SetValue(octets, length);
    SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
