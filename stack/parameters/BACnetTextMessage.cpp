#include "stack/parameters/BACnetTextMessage.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

void BACnetTextMessage::Reset() {
    sourceDevice_.Reset();
    priority_.Reset();
    messageClass_.Reset();
    message_.Reset();
}

std::uint16_t BACnetTextMessage::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                        BACnetStackErrorContainer* errorContainer, const char* /*className*/) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(sourceDevice_, kSourceDeviceTag, "Failed to decode text message source device")) {
        return 0;
    }
    BACnetTag next;
    if (decoder.PeekTag(next) && next.IsContextTag(kMessageClassTag) &&
        !decoder.Required(messageClass_, kMessageClassTag,
                          "Failed to decode optional messageClass (present but malformed)")) {
        // Whatever the class's own decoder recorded: the class is malformed.
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!decoder.Required(priority_, kPriorityTag, "Failed to decode message priority")) {
        return 0;
    }
    if (priority_.GetValue() > kLargestPriority) {
        BACNET_LOG_ERROR("decoded messagePriority value=[%u] is not a defined BACnetMessagePriority value (0-1)",
                         static_cast<unsigned>(priority_.GetValue()));
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    if (!decoder.Required(message_, kMessageTag, "Failed to decode message")) {
        return 0;
    }
    return decoder.Consumed();
}

std::uint16_t BACnetTextMessage::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                        BACnetStackErrorContainer* errorContainer, const char* /*className*/) const {
    constexpr auto kRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(true, nullptr) ||
        !encoder.Context(sourceDevice_, kSourceDeviceTag, "Failed to encode text message source device", kRecord) ||
        (messageClass_.IsValid() &&
         !encoder.Context(messageClass_, kMessageClassTag, "Failed to encode message class", kRecord)) ||
        !encoder.Context(priority_, kPriorityTag, "Failed to encode message priority", kRecord) ||
        !encoder.Context(message_, kMessageTag, "Failed to encode message", kRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetTextMessage::GetEncodedLength() const {
    const std::uint16_t messageClass = messageClass_.IsValid() ? messageClass_.GetEncodedLength() + 2 : 0;
    return static_cast<std::uint16_t>(sourceDevice_.GetEncodedLength() + messageClass + priority_.GetEncodedLength() +
                                      message_.GetEncodedLength());
}

bool BACnetTextMessage::IsEqual(const BACnetTextMessage& other) const {
    return sourceDevice_.IsEqual(&other.sourceDevice_) && priority_.IsEqual(&other.priority_) &&
           IsSameOptionalMember(messageClass_, other.messageClass_) && message_.IsEqual(&other.message_);
}

void BACnetTextMessage::AddElements(RenderableElementList& elements) const {
    constexpr std::uint16_t kNoTag = BACnetObjectBase::kNoContextTag;
    RenderableValue::AddElement(elements, &sourceDevice_, "", kNoTag, "");
    if (messageClass_.IsValid()) {
        RenderableValue::AddElement(elements, &messageClass_, "", kNoTag, "");
    }
    RenderableValue::AddElement(elements, &priority_, "", kPriorityTag, "");
    RenderableValue::AddElement(elements, &message_, "", kNoTag, "");
}

}  // namespace ZyrBACnetStack
