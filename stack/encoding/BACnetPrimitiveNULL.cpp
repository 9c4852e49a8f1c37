/*
 * Reads and writes a value that consists of its tag alone. Decode takes the tag into the object
 * and then checks that it announces no content. Encode writes a fixed octet in application form
 * and the stored tag in context form.
 */
#include "stack/encoding/BACnetPrimitiveNULL.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <new>

namespace ZyrBACnetStack {

BACnetPrimitiveNULL::BACnetPrimitiveNULL() {
    tag_.SetTagNumber(BACnetStackDatatype::kNull);
    // There is no value to wait for, so the object can be used at once.
    SetValid(true);
}

std::uint16_t BACnetPrimitiveNULL::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    const std::uint16_t header = DecodeOwnTag(buffer, length, errorContainer,
                                              BACNET_LOG_SITE,
                                              "Can not extract Property length ");
    if (header == 0) {
        return 0;
    }
    bool accepted = true;
    // In application form the tag number identifies the datatype and must be 0. In context form
    // the number belongs to the surrounding structure, so the length alone is checked.
    if (!tag_.IsContextSpecific()) {
        if (tag_.GetTagNumber() != BACnetStackDatatype::kNull || tag_.GetLengthValueType() != 0) {
            BACNET_LOG_ERROR("Invalid application NULL tag - expected tag number 0 and value 0");
            accepted = false;
        }
    } else if (tag_.GetLengthValueType() != 0) {
        BACNET_LOG_ERROR("Invalid context NULL tag - expected value 0, got=[%u]",
                         static_cast<unsigned>(tag_.GetLengthValueType()));
        accepted = false;
    }
    if (!accepted) {
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        // The refused tag has already been read into tag_, so the object must not go on counting
        // as valid.
        SetValid(false);
        return 0;
    }
    SetValid(true);
    return header;
}

std::uint16_t BACnetPrimitiveNULL::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr) {
        BACNET_LOG_ERROR("Invalid parameters.");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE,
                              nullptr)) {
        return 0;
    }
    if (!tag_.IsContextSpecific()) {
        // Tag number 0, application class and length 0 together make a zero octet.
        buffer[0] = 0x00;
        return 1;
    }
    // The tag is the complete encoding: context tag 2 goes out as the single octet 28 hex, with
    // length 0.
    const std::uint16_t written = tag_.Encode(buffer, capacity, errorContainer);
    if (written == 0) {
        BACNET_LOG_ERROR("Failed to encode a contexted null");
        // The tag's encoder can return 0 for other reasons, so the lack of room is confirmed
        // before this abort is recorded.
        if (capacity < tag_.GetEncodedLength()) {
            // Short of room, like every other encoder: the caller may retry with more.
            RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        }
        return 0;
    }
    return written;
}

// With no value to compare, the datatype decides; tag and valid flag are not looked at.
bool BACnetPrimitiveNULL::IsEqual(const BACnetObjectBase* other) const {
    return other != nullptr && other->GetDatatype() == BACnetStackDatatype::kNull;
}

}  // namespace ZyrBACnetStack
