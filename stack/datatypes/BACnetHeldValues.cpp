/*
 * Shared steps for values that own one object whose type is known only at run time. Decoding looks
 * at the next tag, makes an object of the matching type, hands it to the caller's unique_ptr and
 * then decodes into it; encoding and copying work from the held object. The caller keeps the
 * choice number beside the pointer and has to pass both back to encode.
 */
#include "stack/datatypes/BACnetHeldValues.h"

#include "stack/datatypes/BACnetChosenArm.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

bool DecodeHeldPrimitive(BACnetMemberDecoder& decoder, std::uint8_t tagNumber, std::unique_ptr<BACnetObjectBase>& value,
                         const char* failureText) {
    // The previous object is deleted before anything is decoded, so a failure does not bring the
    // old value back.
    value.reset(BACnetPrimitiveBase::PrimitiveFactory(tagNumber));
    if (value == nullptr) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Out of memory");
        decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return false;
    }
    return decoder.Plain(*value, failureText);
}

bool DecodePrimitiveOrContextArm(BACnetMemberDecoder& decoder, std::unique_ptr<BACnetObjectBase>& value,
                                 std::uint8_t& choice, BACnetContextArmMaker makeArm, const char* className,
                                 const char* armFailureText) {
    BACnetTag tag;
    if (!PeekChoiceTag(decoder, tag, "Failed to decode the choice tag", BACnetRejectReasonCode::kOther)) {
        return false;
    }
    const std::uint8_t tagNumber = tag.GetTagNumber();
    if (!tag.IsContextSpecific()) {
        // Application tag numbers equal the primitive datatypes' numbers, so this bound keeps the
        // factory to primitives: 12 passes and 13 is refused.
        if (tagNumber >= BACnetStackDatatype::kPrimitiveCount) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Unsupported application primitive tag=[%u]",
                                static_cast<unsigned>(tagNumber));
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
            return false;
        }
        if (!DecodeHeldPrimitive(decoder, tagNumber, value, "Failed to decode application value")) {
            return false;
        }
        choice = kPrimitiveChoice;
        return true;
    }
    // A null from makeArm can mean an unknown arm or exhausted memory. This flag separates the
    // two, which end in a reject and an abort respectively.
    bool known = false;
    value.reset(makeArm(tagNumber, known));
    if (!known) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Invalid %s context tag=[%u]", className, static_cast<unsigned>(tagNumber));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return false;
    }
    if (value == nullptr) {
        decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return false;
    }
    // Set before the arm decodes, so the number matches the held object even if decoding then
    // fails. In the primitive branch it is set only after success.
    choice = tagNumber;
    return decoder.Required(*value, tagNumber, armFailureText);
}

bool EncodePrimitiveOrContextArm(BACnetMemberEncoder& encoder, const BACnetObjectBase& value, std::uint8_t choice,
                                 const char* failureText) {
    using Record = BACnetMemberEncoder::FailureRecord;
    // kPrimitiveChoice is not written as a tag; it selects the form in which the primitive carries
    // its own application tag.
    return choice == kPrimitiveChoice ? encoder.Plain(value, failureText, Record::kKeepMemberRecord)
                                      : encoder.Context(value, choice, failureText, Record::kKeepMemberRecord);
}

bool CopyHeldValue(std::unique_ptr<BACnetObjectBase>& value, const BACnetObjectBase* source) {
    // The clone is made before reset deletes the old object, so `source` may be the very object
    // that `value` holds.
    value.reset(source != nullptr ? source->Clone() : nullptr);
    // A null source counts as success: holding nothing is then the correct copy.
    return source == nullptr || value != nullptr;
}

void LogEncodeArgumentRefusal(const std::uint8_t* buffer, std::uint16_t capacity, BACnetLogSite site,
                              const char* noBufferText, const char* noRoomText) {
    // The buffer is tested first, so a null buffer with zero capacity logs only the missing
    // buffer.
    if (buffer == nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", noBufferText);
    } else if (capacity == 0) {
        BACNET_LOG_ERROR_AT(site, "%s", noRoomText);
    }
}

}  // namespace ZyrBACnetStack
