#include "stack/datatypes/BACnetSequenceOfPropertyValue.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

std::uint16_t BACnetSequenceOfPropertyValue::DecodeWithObjectType(const std::uint8_t* buffer, std::uint16_t length,
                                                                  std::uint16_t objectType,
                                                                  BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    const auto fail = [this] {
        Reset();
        SetValid(false);
        return std::uint16_t{0};
    };
    if (!decoder.CheckArguments("Invalid parameters")) {
        SetValid(false);
        return 0;
    }
    Reset();
    while (decoder.Remaining() != 0) {
        BACnetTag tag;
        if (!decoder.PeekTag(tag)) {
            BACNET_LOG_ERROR("decoding tag");
            RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
            return fail();
        }
        if (tag.IsClosingTag()) {
            break;
        }
        std::unique_ptr<BACnetPropertyValue> value(new (std::nothrow) BACnetPropertyValue());
        if (value == nullptr) {
            BACNET_LOG_ERROR("out of memory");
            decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return fail();
        }
        decoder.Errors()->Clear();
        const std::uint16_t octets =
            value->DecodeWithObjectType(decoder.Position(), decoder.Remaining(), objectType, decoder.Errors());
        if (octets == 0 || !decoder.Advance(octets)) {
            if (decoder.Errors()->IsSet()) {
                BACNET_LOG_ERROR("Error decoding BACnetPropertyValue in BACnetSequenceOfPropertyValue");
            }
            return fail();
        }
        if (GetNumberOfElements() >= kMaxDecodedElements) {
            BACNET_LOG_ERROR("element count exceeds STACK_OPTION_MAX_SEQUENCE_OF_ELEMENTS=[%u]",
                             static_cast<unsigned>(kMaxDecodedElements));
            decoder.Errors()->SetAbort(BACnetAbortReasonCode::kBufferOverflow);
            return fail();
        }
        InsertAndTakeControl(value.release());
    }
    SetValid(true);
    return decoder.Consumed();
}

}  // namespace ZyrBACnetStack
