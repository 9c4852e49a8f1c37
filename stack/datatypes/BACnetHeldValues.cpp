#include "stack/datatypes/BACnetHeldValues.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

bool DecodeHeldPrimitive(BACnetMemberDecoder& decoder, std::uint8_t tagNumber, std::unique_ptr<BACnetObjectBase>& value,
                         const char* failureText) {
    value.reset(BACnetPrimitiveBase::PrimitiveFactory(tagNumber));
    if (value == nullptr) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Out of memory");
        decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return false;
    }
    return decoder.Plain(*value, failureText);
}

bool CopyHeldValue(std::unique_ptr<BACnetObjectBase>& value, const BACnetObjectBase* source) {
    value.reset(source != nullptr ? source->Clone() : nullptr);
    return source == nullptr || value != nullptr;
}

void LogEncodeArgumentRefusal(const std::uint8_t* buffer, std::uint16_t capacity, BACnetLogSite site,
                              const char* noBufferText, const char* noRoomText) {
    if (buffer == nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", noBufferText);
    } else if (capacity == 0) {
        BACNET_LOG_ERROR_AT(site, "%s", noRoomText);
    }
}

}  // namespace ZyrBACnetStack
