/*
 * Encodes and decodes a boolean whose value lives in two places, value_ and the length/value/type
 * of tag_. SetValue and SetContextTag keep the two in step, and Encode relies on that: it writes
 * the tag as it stands and adds a content octet only in the context class. Decode goes the other
 * way, reading the tag first and then taking the value from the tag or from the octet after it.
 */
#include "stack/encoding/BACnetPrimitiveBOOL.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

BACnetPrimitiveBOOL::BACnetPrimitiveBOOL(bool value) {
    SetValue(value);
}

bool BACnetPrimitiveBOOL::SetValue(bool value) {
    value_ = value;
    // Needs value_ to be stored already, because it derives the tag's field from it.
    UpdateLengthValueType();
    SetValid(true);
    return true;
}

void BACnetPrimitiveBOOL::UpdateLengthValueType() {
    // In the context class the field is the length of the content octet, so it is 1 even for
    // false. In the application class it is the value itself, 1 or 0.
    tag_.SetLengthValueType(tag_.IsContextSpecific() || value_ ? 1U : 0U);
}

void BACnetPrimitiveBOOL::SetContextTag(std::uint8_t tagNumber) {
    BACnetPrimitiveBase::SetContextTag(tagNumber);
    // From here on the field is a length, so a false value's 0 has to become 1. value_ itself is
    // not changed.
    tag_.SetLengthValueType(1);
}

// As an example, the single octet 0x11 is an application true and consumes 1, while 0x29 0x01 is
// true under context tag 2 and consumes 2.
std::uint16_t BACnetPrimitiveBOOL::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    const std::uint16_t header = DecodeOwnTag(buffer, length, errorContainer,
                                              BACNET_LOG_SITE,
                                              "Can not extract Property length ");
    if (header == 0) {
        return 0;
    }
    // DecodeOwnTag has already stored the tag that was read, so a refusal marks it not valid.
    // value_ keeps its earlier content.
    const auto refuse = [&](std::uint8_t reason) {
        tag_.SetValid(false);
        RecordReject(errorContainer, reason);
        return std::uint16_t{0};
    };

    std::uint16_t consumed = header;
    std::uint32_t encodedValue = 0;
    if (tag_.IsContextSpecific()) {
        if (tag_.GetLengthValueType() != 1) {
            BACNET_LOG_ERROR("Context boolean LVT must be 1, got=[%u]",
                             static_cast<unsigned>(tag_.GetLengthValueType()));
            return refuse(BACnetRejectReasonCode::kInvalidTag);
        }
        // Guards the read of buffer[header]: a length equal to the header means that the tag was
        // the last octet.
        if (length <= header) {
            BACNET_LOG_ERROR("Context boolean truncated - missing content octet");
            return refuse(BACnetRejectReasonCode::kInvalidTag);
        }
        encodedValue = buffer[header];
        if (encodedValue > 1) {
            BACNET_LOG_ERROR("Invalid value for context boolean");
            return refuse(BACnetRejectReasonCode::kInvalidParameterDataType);
        }
        ++consumed;
    } else {
        // The tag number names the datatype only in the application class. In the context class it
        // is the member's number, which is not checked here.
        if (tag_.GetTagNumber() != BACnetStackDatatype::kBoolean) {
            BACNET_LOG_ERROR("Invalid tag number fo application boolean");
            return refuse(BACnetRejectReasonCode::kInvalidTag);
        }
        encodedValue = tag_.GetLengthValueType();
        if (encodedValue > 1) {
            BACNET_LOG_ERROR("Invalid value for application boolean");
            return refuse(BACnetRejectReasonCode::kInvalidTag);
        }
    }
    // Recomputes the tag's field from the value, which gives back the number just read: 1 in the
    // context class, 0 or 1 in the application class.
    SetValue(encodedValue == 1);
    return consumed;
}

std::uint16_t BACnetPrimitiveBOOL::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE, "Invalid primitive boolean object")) {
        return 0;
    }
    const std::uint16_t header = tag_.Encode(buffer, capacity, errorContainer);
    if (header == 0) {
        BACNET_LOG_ERROR("Could not encode BACnet Tag");
        // Short of room, like every other encoder: the caller may retry with more.
        RecordAbort(errorContainer, capacity < tag_.GetEncodedLength()
                                        ? BACnetAbortReasonCode::kSegmentationNotSupported
                                        : BACnetAbortReasonCode::kOther);
        return 0;
    }
    // The value has already gone out inside the tag.
    if (!tag_.IsContextSpecific()) {
        return header;
    }
    // The tag may have used up the buffer exactly, leaving no room for the content octet.
    if (capacity <= header) {
        BACNET_LOG_ERROR("Out of buffer space encoding context boolean content octet");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    buffer[header] = value_ ? 0x01 : 0x00;
    return static_cast<std::uint16_t>(header + 1);
}

// Tag number 1 needs no extension octet, so the application form is 1 octet. The context form adds
// the content octet to the tag: 2 octets for tag number 5, 3 for tag number 20.
std::uint16_t BACnetPrimitiveBOOL::GetEncodedLength() const {
    return tag_.IsContextSpecific() ? static_cast<std::uint16_t>(tag_.GetEncodedLength() + 1) : std::uint16_t{1};
}

}  // namespace ZyrBACnetStack
