#include "stack/encoding/BACnetVariableLengthTag.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

std::uint16_t DecodeContentTag(const std::uint8_t* buffer, std::uint16_t length,
                               BACnetStackErrorContainer* errorContainer, std::uint8_t applicationTagNumber,
                               BACnetLogSite site, const char* unreadableText, BACnetTag& tag) {
    const std::uint16_t tagOctets = tag.Decode(buffer, length, errorContainer);
    if (tagOctets == 0) {
        BACNET_LOG_ERROR_AT(site, "%s", unreadableText);
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!tag.IsContextSpecific() && tag.GetTagNumber() != applicationTagNumber) {
        BACNET_LOG_ERROR_AT(site, "Invalid application tag");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    return tagOctets;
}

}  // namespace ZyrBACnetStack
