/*
 * Decodes a run of read results enclosed in an opening and a closing tag, handing the object type
 * on to each result. The loop peeks at the next tag: the closing tag ends the list, anything else
 * is taken as the start of another result. The list becomes valid when its closing tag is found,
 * and each failure exit clears the flag and returns 0.
 */
#include "stack/datatypes/BACnetListOfResults.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

std::uint16_t BACnetListOfResults::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer, std::uint8_t tagNumber,
                                          std::uint16_t objectType) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    // Needed even before Reset() runs: a list valid from an earlier decode must not stay so after
    // bad arguments.
    const auto fail = [this] {
        SetValid(false);
        return std::uint16_t{0};
    };
    if (!decoder.CheckArguments("Invalid parameters ")) {
        return fail();
    }
    Reset();
    BACnetTag tag;
    if (!decoder.PeekTag(tag) || !tag.IsOpeningTag(tagNumber)) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Error Decoding opening tag ");
        RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return fail();
    }
    // Peeking does not consume, so the tag is stepped over here, by its encoded length because tag
    // numbers above 14 take an extra octet.
    decoder.Advance(tag.GetEncodedLength());
    while (true) {
        if (!decoder.PeekTag(tag)) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Error decoding tag");
            RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
            return fail();
        }
        // Tested before a result is created, so an opening tag followed at once by its closing tag
        // gives a valid, empty list.
        if (tag.IsClosingTag(tagNumber)) {
            decoder.Advance(tag.GetEncodedLength());
            SetValid(true);
            return decoder.Consumed();
        }
        std::unique_ptr<BACnetReadResult> result(new (std::nothrow) BACnetReadResult());
        if (result == nullptr) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Error out of memory");
            decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return fail();
        }
        const std::uint16_t octets =
            result->Decode(decoder.Position(), decoder.Remaining(), decoder.Errors(), objectType);
        // Zero octets means the result failed; accepting it would leave the position unchanged and
        // the loop without progress.
        if (octets == 0 || !decoder.Advance(octets)) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Error decoding the read result");
            // Keeps a more specific error that the result's own decoding may have recorded.
            RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kOther);
            // Drops the results already collected, so no partial list remains.
            Reset();
            return fail();
        }
        InsertAndTakeControl(result.release());
    }
}

}  // namespace ZyrBACnetStack
