#include "stack/parameters/BACnetEventSummary.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kObjectIdentifierTag = 0;
constexpr std::uint8_t kEventStateTag = 1;
constexpr std::uint8_t kAcknowledgedTransitionsTag = 2;
constexpr std::uint8_t kEventTimeStampsTag = 3;
constexpr std::uint8_t kNotifyTypeTag = 4;
constexpr std::uint8_t kEventEnableTag = 5;
constexpr std::uint8_t kEventPrioritiesTag = 6;

constexpr auto kAbort = BACnetMemberEncoder::FailureRecord::kAbortOther;

constexpr std::array<const char*, BACnetEventSummary::kTransitionCount> kStampNames = {
    "EventTimestampToOffNormal", "EventTimestampToFault", "EventTimestampToNormal"};
constexpr std::array<const char*, BACnetEventSummary::kTransitionCount> kPriorityNames = {
    "EventPriorityToOffNormal", "EventPriorityToFault", "EventPriorityToNormal"};

// Takes an opening or closing tag `tagNumber`; otherwise logs `failureText`
// and records reject reason 4 (invalid-tag).
bool TakeBracket(BACnetMemberDecoder& decoder, std::uint8_t tagNumber, bool opening, const char* failureText) {
    BACnetTag tag;
    const bool found = decoder.PeekTag(tag) && (opening ? tag.IsOpeningTag(tagNumber) : tag.IsClosingTag(tagNumber)) &&
                       decoder.Advance(tag.GetEncodedLength());
    if (!found) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "%s", failureText);
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
    }
    return found;
}

}  // namespace

BACnetEventSummary::BACnetEventSummary(const Values& values) {
    Reset();
    SetValues(values);
}

bool BACnetEventSummary::SetValues(const Values& values) {
    if (!objectIdentifier_.SetValue(values.objectType, values.objectInstance)) {
        BACNET_LOG_ERROR("failed to set the objectIdentifier value");
        BACNET_LOG_ERROR("failed to set objectIdentifier when creating BACnetEventSummary");
        return false;
    }
    objectIdentifier_.SetContextTag(kObjectIdentifierTag);
    if (!eventState_.SetValue(values.eventState)) {
        BACNET_LOG_ERROR("failed to set the eventState value");
        BACNET_LOG_ERROR("failed to set eventState when creating BACnetEventSummary");
        return false;
    }
    eventState_.SetContextTag(kEventStateTag);
    if (!acknowledgedTransitions_.SetValue(values.acknowledgedTransitions.data(), kTransitionCount)) {
        BACNET_LOG_ERROR("failed to set the acknowledgedTransitions values");
        BACNET_LOG_ERROR("failed to set acknowledgedTransitions when creating BACnetEventSummary");
        return false;
    }
    acknowledgedTransitions_.SetContextTag(kAcknowledgedTransitionsTag);
    constexpr std::array<const char*, kTransitionCount> kStampFailures = {
        "failed to set eventTimestamp for toOffNormal when creating BACnetEventSummary",
        "failed to set eventTimestamp for toFault when creating BACnetEventSummary",
        "failed to set eventTimestamp for toNormal when creating BACnetEventSummary"};
    for (std::uint8_t i = 0; i < kTransitionCount; ++i) {
        const BACnetTimeStamp* stamp = values.eventTimeStamps[i];
        if (stamp == nullptr || !SetEventTimestamp(*stamp, i)) {
            BACNET_LOG_ERROR("%s", kStampFailures[i]);
            return false;
        }
    }
    if (!notifyType_.SetValue(values.notifyType)) {
        BACNET_LOG_ERROR("failed to set the notifyType value");
        BACNET_LOG_ERROR("failed to set notifyType when creating BACnetEventSummary");
        return false;
    }
    notifyType_.SetContextTag(kNotifyTypeTag);
    if (!eventEnable_.SetValue(values.eventEnable.data(), kTransitionCount)) {
        BACNET_LOG_ERROR("failed to set the eventEnable values");
        BACNET_LOG_ERROR("failed to set eventEnable when creating BACnetEventSummary");
        return false;
    }
    eventEnable_.SetContextTag(kEventEnableTag);
    constexpr std::array<const char*, kTransitionCount> kPriorityFailures = {"failed to set the priorityToOffNormal",
                                                                             "failed to set the priorityToFault",
                                                                             "failed to set the priorityToNormal"};
    for (std::size_t i = 0; i < kTransitionCount; ++i) {
        if (!eventPriorities_[i].SetValue(values.eventPriorities[i])) {
            BACNET_LOG_ERROR("%s", kPriorityFailures[i]);
            BACNET_LOG_ERROR("failed to set eventPriorities when creating BACnetEventSummary");
            return false;
        }
    }
    return true;
}

bool BACnetEventSummary::SetEventTimestamp(const BACnetTimeStamp& timeStamp, std::uint8_t index) {
    if (index >= kTransitionCount) {
        BACNET_LOG_ERROR("invalid offset");
        return false;
    }
    BACnetTimeStamp& entry = eventTimeStamps_[index];
    if (timeStamp.IsTime()) {
        if (!entry.SetTime(timeStamp.GetTime())) {
            BACNET_LOG_ERROR("failed to set the eventTimestamp using a time");
            return false;
        }
    } else if (timeStamp.IsSequenceNumber()) {
        if (!entry.SetSequenceNumber(static_cast<std::uint16_t>(timeStamp.GetSequenceNumber()))) {
            BACNET_LOG_ERROR("failed to set the eventTimestamp using a sequenceNumber");
            return false;
        }
    } else if (timeStamp.IsDatetime()) {
        if (!entry.SetDatetime(timeStamp.GetDatetime().GetDate(), timeStamp.GetDatetime().GetTime())) {
            BACNET_LOG_ERROR("failed to set the eventTimestamp using a datetime");
            return false;
        }
    } else {
        BACNET_LOG_ERROR("invalid state of eventTimestamp");
        return false;
    }
    return true;
}

void BACnetEventSummary::Reset() {
    objectIdentifier_.Reset();
    eventState_.Reset();
    acknowledgedTransitions_.Reset();
    for (BACnetTimeStamp& stamp : eventTimeStamps_) {
        stamp.Reset();
    }
    notifyType_.Reset();
    eventEnable_.Reset();
    for (BACnetPrimitiveUINT& priority : eventPriorities_) {
        priority.Reset();
    }
}

bool BACnetEventSummary::IsValid() const {
    bool valid = objectIdentifier_.IsValid() && eventState_.IsValid() && acknowledgedTransitions_.IsValid() &&
                 notifyType_.IsValid() && eventEnable_.IsValid();
    for (std::size_t i = 0; i < kTransitionCount; ++i) {
        valid = valid && eventTimeStamps_[i].IsValid() && eventPriorities_[i].IsValid();
    }
    return valid;
}

bool BACnetEventSummary::IsEqual(const BACnetEventSummary* other) const {
    if (other == nullptr) {
        BACNET_LOG_ERROR("other is NULL");
        return false;
    }
    if (IsValid() != other->IsValid()) {
        return false;
    }
    bool equal = objectIdentifier_.IsEqual(&other->objectIdentifier_) && eventState_.IsEqual(&other->eventState_) &&
                 acknowledgedTransitions_.IsEqual(&other->acknowledgedTransitions_) &&
                 notifyType_.IsEqual(&other->notifyType_) && eventEnable_.IsEqual(&other->eventEnable_);
    for (std::size_t i = 0; i < kTransitionCount; ++i) {
        equal = equal && eventTimeStamps_[i].IsEqual(&other->eventTimeStamps_[i]) &&
                eventPriorities_[i].IsEqual(&other->eventPriorities_[i]);
    }
    return equal;
}

std::uint16_t BACnetEventSummary::GetEncodedLength() const {
    // The two lists' opening and closing tags: one octet each.
    std::uint32_t length = 4U + objectIdentifier_.GetEncodedLength() + eventState_.GetEncodedLength() +
                           acknowledgedTransitions_.GetEncodedLength() + notifyType_.GetEncodedLength() +
                           eventEnable_.GetEncodedLength();
    for (std::size_t i = 0; i < kTransitionCount; ++i) {
        length += 0U + eventTimeStamps_[i].GetEncodedLength() + eventPriorities_[i].GetEncodedLength();
    }
    return static_cast<std::uint16_t>(length);
}

std::uint16_t BACnetEventSummary::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* errorContainer) {
    Reset();
    const std::uint16_t decoded = DecodeMembers(buffer, length, errorContainer);
    if (decoded == 0) {
        Reset();
    }
    return decoded;
}

std::uint16_t BACnetEventSummary::DecodeMembers(const std::uint8_t* buffer, std::uint16_t length,
                                                BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    if (!decoder.Required(objectIdentifier_, kObjectIdentifierTag, "Failed to decode objectIdentifier") ||
        !decoder.Required(eventState_, kEventStateTag, "Failed to decode eventState") ||
        !decoder.Required(acknowledgedTransitions_, kAcknowledgedTransitionsTag,
                          "Failed to decode acknowledgedTransitions") ||
        !TakeBracket(decoder, kEventTimeStampsTag, true, "Failed to decode openingTag for eventTimestamps")) {
        return 0;
    }
    constexpr std::array<const char*, kTransitionCount> kStampFailures = {"Failed to decode eventTimestamps[0]",
                                                                          "Failed to decode eventTimestamps[1]",
                                                                          "Failed to decode eventTimestamps[2]"};
    for (std::size_t i = 0; i < kTransitionCount; ++i) {
        if (!decoder.Plain(eventTimeStamps_[i], kStampFailures[i])) {
            return 0;
        }
    }
    if (!TakeBracket(decoder, kEventTimeStampsTag, false, "Failed to decode closingTag for eventTimestamps") ||
        !decoder.Required(notifyType_, kNotifyTypeTag, "Failed to decode notifyType") ||
        !decoder.Required(eventEnable_, kEventEnableTag, "Failed to decode eventEnable") ||
        !TakeBracket(decoder, kEventPrioritiesTag, true, "Failed to decode openingTag for eventPriorities")) {
        return 0;
    }
    constexpr std::array<const char*, kTransitionCount> kPriorityFailures = {"Failed to decode eventPriorities[0]",
                                                                             "Failed to decode eventPriorities[1]",
                                                                             "Failed to decode eventPriorities[2]"};
    for (std::size_t i = 0; i < kTransitionCount; ++i) {
        if (!decoder.Application(eventPriorities_[i], kPriorityFailures[i])) {
            return 0;
        }
    }
    if (!TakeBracket(decoder, kEventPrioritiesTag, false, "Failed to decode closingTag for eventPriorities")) {
        return 0;
    }
    return decoder.Consumed();
}

std::uint16_t BACnetEventSummary::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetEventSummary object") ||
        !encoder.Context(objectIdentifier_, kObjectIdentifierTag, "Failed to encode objectIdentifier", kAbort) ||
        !encoder.Context(eventState_, kEventStateTag, "Failed to encode eventState", kAbort) ||
        !encoder.Context(acknowledgedTransitions_, kAcknowledgedTransitionsTag,
                         "Failed to encode acknowledgedTransitions", kAbort) ||
        !encoder.Bracket(kEventTimeStampsTag, true, "Failed to encode opening tag for eventTimestamps")) {
        return 0;
    }
    constexpr std::array<const char*, kTransitionCount> kStampFailures = {"Failed to encode eventTimestamps[0]",
                                                                          "Failed to encode eventTimestamps[1]",
                                                                          "Failed to encode eventTimestamps[2]"};
    for (std::size_t i = 0; i < kTransitionCount; ++i) {
        if (!encoder.Plain(eventTimeStamps_[i], kStampFailures[i], kAbort)) {
            return 0;
        }
    }
    if (!encoder.Bracket(kEventTimeStampsTag, false, "Failed to encode closing tag for eventTimestamps") ||
        !encoder.Context(notifyType_, kNotifyTypeTag, "Failed to encode notifyType", kAbort) ||
        !encoder.Context(eventEnable_, kEventEnableTag, "Failed to encode eventEnable", kAbort) ||
        !encoder.Bracket(kEventPrioritiesTag, true, "Failed to encode opening tag for eventPriorities")) {
        return 0;
    }
    constexpr std::array<const char*, kTransitionCount> kPriorityFailures = {"Failed to encode eventPriorities[0]",
                                                                             "Failed to encode eventPriorities[1]",
                                                                             "Failed to encode eventPriorities[2]"};
    for (std::size_t i = 0; i < kTransitionCount; ++i) {
        if (!encoder.Plain(eventPriorities_[i], kPriorityFailures[i], kAbort)) {
            return 0;
        }
    }
    if (!encoder.Bracket(kEventPrioritiesTag, false, "Failed to encode closing tag for eventPriorities")) {
        return 0;
    }
    return encoder.Written();
}

bool BACnetEventSummary::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, objectIdentifier_, "ObjectIdentifier", kObjectIdentifierTag);
    AddContextElement(elements, eventState_, "EventState", kEventStateTag);
    AddContextElement(elements, acknowledgedTransitions_, "AcknowledgedTransitions", kAcknowledgedTransitionsTag);
    for (std::size_t i = 0; i < kTransitionCount; ++i) {
        AddContextElement(elements, eventTimeStamps_[i], kStampNames[i], kEventTimeStampsTag);
    }
    AddContextElement(elements, notifyType_, "NotifyType", kNotifyTypeTag);
    AddContextElement(elements, eventEnable_, "EventEnable", kEventEnableTag);
    for (std::size_t i = 0; i < kTransitionCount; ++i) {
        AddContextElement(elements, eventPriorities_[i], kPriorityNames[i], kEventPrioritiesTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
