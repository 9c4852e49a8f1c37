#include "stack/parameters/BACnetAcknowledgeAlarmRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"

namespace ZyrBACnetStack {

namespace {

BACnetSequenceField Required(const BACnetObjectBase& member, std::uint8_t tag, const char* name, const char* decodeText,
                             const char* encodeText) {
    return {
        .member = &member, .tagNumber = tag, .elementName = name, .decodeText = decodeText, .encodeText = encodeText};
}

}  // namespace

BACnetAcknowledgeAlarmRequest::BACnetAcknowledgeAlarmRequest() {
    BACnetAcknowledgeAlarmRequest::Reset();
}

std::array<BACnetSequenceField, 6> BACnetAcknowledgeAlarmRequest::Fields() const {
    return {{
        Required(processIdentifier_, 0, "AcknowledgeProcessIdentifier",
                 "Failed to decode acknowledgingProcessIdentifier", "Failed to encode acknowledgingProcessIdentifier"),
        Required(eventObject_, 1, "EventObjectIdentifier", "Failed to decode eventObjectIdentifier",
                 "Failed to encode eventObjectIdentifier"),
        Required(eventStateAcknowledged_, 2, "EventStateAcknowledged", "Failed to decode eventStateAcknowledged",
                 "Failed to encode eventStateAcknowledged"),
        Required(timeStamp_, 3, "Timestamp", "Failed to decode timestamp", "Failed to encode timestamp"),
        Required(acknowledgmentSource_, 4, "AcknowledgmentSource", "Failed to decode acknowledgmentSource",
                 "Failed to encode acknowledgmentSource"),
        Required(timeOfAcknowledgment_, 5, "TimeOfAcknowledgment", "Failed to decode timeOfAcknowledgment",
                 "Failed to encode timeOfAcknowledgment"),
    }};
}

void BACnetAcknowledgeAlarmRequest::Reset() {
    BACnetObjectBase::Reset();
    ResetFields(Fields());
}

bool BACnetAcknowledgeAlarmRequest::IsValid() const {
    return AreFieldsWhole(Fields());
}

std::uint16_t BACnetAcknowledgeAlarmRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                    BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!DecodeFields(decoder, Fields())) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetAcknowledgeAlarmRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                    BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetAcknowledgeAlarmRequest object") ||
        !EncodeFields(encoder, Fields())) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetAcknowledgeAlarmRequest::GetEncodedLength() const {
    return GetFieldsEncodedLength(Fields());
}

bool BACnetAcknowledgeAlarmRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && AreSameFields(Fields(), same->Fields());
}

bool BACnetAcknowledgeAlarmRequest::GetElements(RenderableElementList& elements) const {
    AddFieldElements(elements, Fields());
    return true;
}

}  // namespace ZyrBACnetStack
