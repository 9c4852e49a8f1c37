/*
 * Builds, reads, checks and compares the body of an event notification. A single table from
 * Fields() describes the thirteen members in wire order, and decoding, encoding, resetting,
 * comparing, rendering and sizing walk that table, so these operations agree on order and tags.
 * The setters store one member each together with its context tag, and the two
 * SetEventNotificationRequest overloads chain them, one from loose arguments and one from a
 * notification record. Presence lives in each member's own validity, with no separate flags. The
 * notify-type rule is tested only in AreAllParametersValid, so callers that build a body ask it
 * separately.
 */
#include "stack/parameters/BACnetEventNotificationRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/parameters/BACnetEventNotificationRequests.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetStackEventNotificationParameters.h"

#include <string_view>

namespace ZyrBACnetStack {

namespace {

// Each tag number equals the member's index in the array from Fields(). The table and the setters
// share these constants, so a member set by hand carries the same tag that decoding and encoding
// use for it.
constexpr std::uint8_t kProcessIdentifierTag = 0;
constexpr std::uint8_t kInitiatingDeviceTag = 1;
constexpr std::uint8_t kEventObjectTag = 2;
constexpr std::uint8_t kTimeStampTag = 3;
constexpr std::uint8_t kNotificationClassTag = 4;
constexpr std::uint8_t kPriorityTag = 5;
constexpr std::uint8_t kEventTypeTag = 6;
constexpr std::uint8_t kMessageTextTag = 7;
constexpr std::uint8_t kNotifyTypeTag = 8;
constexpr std::uint8_t kAckRequiredTag = 9;
constexpr std::uint8_t kFromStateTag = 10;
constexpr std::uint8_t kToStateTag = 11;
constexpr std::uint8_t kEventValuesTag = 12;

// The members up to the priority, which is checked before the rest.
constexpr std::size_t kLeadingFieldCount = 6;
// The upper bound for a decoded priority, which arrives as an unsigned number that can be wider
// than one octet. SetPriority needs no such test because its parameter is already an 8-bit type.
constexpr std::uint32_t kMaxPriority = 255;
// An object identifier packs the type into 10 bits and the instance into 22 bits of one 32-bit
// word, hence 2^10 - 1 = 1023 here and 2^22 - 1 = 4194303 below. Both limits are themselves
// accepted.
constexpr std::uint16_t kMaxObjectType = 1023;
constexpr std::uint32_t kMaxInstance = 4194303;

// Describes a member that must be there, leaving presence and malformed handling at the defaults
// of BACnetSequenceField. It stores the address of the member, so the argument has to be a real
// member of the body and not a temporary.
BACnetSequenceField Required(const BACnetObjectBase& member, std::uint8_t tag, const char* name, const char* decodeText,
                             const char* encodeText) {
    return {
        .member = &member, .tagNumber = tag, .elementName = name, .decodeText = decodeText, .encodeText = encodeText};
}

}  // namespace

// The entries point into this object, so a table is good only while the body lives and describes
// this body alone; comparing two bodies takes a table from each. The order is the wire order, and
// the first kLeadingFieldCount entries must end with the priority because Decode splits the table
// there.
std::array<BACnetSequenceField, 13> BACnetEventNotificationRequest::Fields() const {
    // Spelled out field by field because it sets its own malformed handling, which the Parameter
    // calls for the other optional members do not pass.
    BACnetSequenceField eventValues{.member = &eventValues_,
                                    .tagNumber = kEventValuesTag,
                                    .presence = BACnetSequenceField::Presence::kOptional,
                                    .elementName = "EventValues",
                                    .decodeText = "Failed to decode optional eventValues (present but malformed)",
                                    .encodeText = "Failed to encode eventValues",
                                    .malformed = BACnetSequenceField::Malformed::kOnTag};
    return {{
        Required(processIdentifier_, kProcessIdentifierTag, "ProcessIdentifier", "Failed to decode processIdentifier",
                 "Failed to encode processIdentifier"),
        Required(initiatingDevice_, kInitiatingDeviceTag, "InitiatingDeviceIdentifier",
                 "Failed to decode initiatingDeviceIdentifier", "Failed to encode initiatingDeviceIdentifier"),
        Required(eventObject_, kEventObjectTag, "EventObjectIdentifier", "Failed to decode eventObjectIdentifier",
                 "Failed to encode eventObjectIdentifier"),
        Required(timeStamp_, kTimeStampTag, "Timestamp", "Failed to decode timestamp", "Failed to encode timestamp"),
        Required(notificationClass_, kNotificationClassTag, "NotificationClass", "Failed to decode notificationClass",
                 "Failed to encode notificationClass"),
        Required(priority_, kPriorityTag, "Priority", "Failed to decode priority", "Failed to encode priority"),
        Required(eventType_, kEventTypeTag, "", "Failed to decode eventType", "Failed to encode eventType"),
        BACnetSequenceField::Parameter(messageText_, kMessageTextTag, "MessageText",
                                       "Failed to decode optional messageText (present but malformed)",
                                       "Failed to encode messageText"),
        Required(notifyType_, kNotifyTypeTag, "", "Failed to decode notifyType", "Failed to encode notifyType"),
        BACnetSequenceField::Parameter(ackRequired_, kAckRequiredTag, "AckRequired",
                                       "Failed to decode optional ackRequired (present but malformed)",
                                       "Failed to encode ackRequired"),
        BACnetSequenceField::Parameter(fromState_, kFromStateTag, "FromState",
                                       "Failed to decode optional fromState (present but malformed)",
                                       "Failed to encode fromState"),
        Required(toState_, kToStateTag, "ToState", "Failed to decode toState", "Failed to encode toState"),
        eventValues,
    }};
}

// Works in two passes over one decoder, which keeps its position between them, with the priority
// range check in the middle. A zero result means refusal. Bad arguments are refused before the
// reset and leave the old content alone; a later refusal has already lost it and can leave the
// members decoded so far, so the body should not be used after a zero.
std::uint16_t BACnetEventNotificationRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                     BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    // Held in a local because the spans below only refer to the array and do not own it.
    const auto fields = Fields();
    const std::span<const BACnetSequenceField> all(fields);
    // Takes the members with tags 0 to 5, so the priority has been decoded when it is tested next.
    if (!DecodeFields(decoder, all.first(kLeadingFieldCount))) {
        return 0;
    }
    // Tested on the full decoded number, before GetPriority narrows it to 8 bits: 255 passes,
    // while 256 is refused here and would otherwise read back as 0.
    if (priority_.GetValue() > kMaxPriority) {
        BACNET_LOG_ERROR("Priority [%u] is outside the Unsigned8 range 0-255", priority_.GetValue());
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    // Continues with tags 6 to 12, from the event type to the event values.
    if (!DecodeFields(decoder, all.subspan(kLeadingFieldCount))) {
        return 0;
    }
    return decoder.Consumed();
}

// Does not consult AreAllParametersValid, so a caller that wants the notify-type rule kept has to
// ask for it first. The table from Fields() is a temporary that lives until the whole condition
// has been evaluated, which covers the EncodeFields call.
std::uint16_t BACnetEventNotificationRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                     BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(true, nullptr) || !EncodeFields(encoder, Fields())) {
        return 0;
    }
    return encoder.Written();
}

void BACnetEventNotificationRequest::Reset() {
    ResetFields(Fields());
}

// Compares the two tables entry by entry, which works because both list the members in the same
// order. Presence is compared first: a member absent on both sides counts as equal without looking
// at its value, and one present on a single side makes the bodies differ.
bool BACnetEventNotificationRequest::IsBodyEqual(const BACnetEventNotificationRequest& other) const {
    const auto mine = Fields();
    const auto theirs = other.Fields();
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (mine[i].member->IsValid() != theirs[i].member->IsValid() ||
            (mine[i].member->IsValid() && !mine[i].member->IsEqual(theirs[i].member))) {
            return false;
        }
    }
    return true;
}

void BACnetEventNotificationRequest::AddElements(RenderableElementList& elements) const {
    AddFieldElements(elements, Fields());
}

std::uint32_t BACnetEventNotificationRequest::GetBodyMinimumMemoryCount() const {
    return GetFieldsEncodedLength(Fields());
}

// The required members are listed by hand rather than taken from the table, so a new required
// member has to be added here as well as in Fields().
bool BACnetEventNotificationRequest::AreAllParametersValid() const {
    const bool required = processIdentifier_.IsValid() && initiatingDevice_.IsValid() && eventObject_.IsValid() &&
                          timeStamp_.IsValid() && notificationClass_.IsValid() && priority_.IsValid() &&
                          eventType_.IsValid() && notifyType_.IsValid() && toState_.IsValid();
    if (!required) {
        return false;
    }
    // Limits only acknowledgement notifications. Message text may accompany them, and for other
    // notify types a missing ack required, from-state or event values is not refused here.
    return GetNotifyType() != BACnetNotifyType::kAckNotification ||
           (!ackRequired_.IsValid() && !fromState_.IsValid() && !eventValues_.IsValid());
}

// Has no refusal of its own and answers true so that it fits the same chains as the setters that
// can fail.
bool BACnetEventNotificationRequest::SetProcessIdentifier(std::uint32_t processIdentifier) {
    processIdentifier_.SetValue(processIdentifier);
    processIdentifier_.SetContextTag(kProcessIdentifierTag);
    return true;
}

bool BACnetEventNotificationRequest::SetInitiatingDeviceIdentifier(std::uint32_t instance) {
    // The range test comes first, so an instance such as 4194304 never reaches SetValue and the
    // member keeps its earlier content. The object type is fixed to device, which is why only the
    // instance is passed in.
    if (instance > kMaxInstance || !initiatingDevice_.SetValue(BACnetObjectType::kDevice, instance)) {
        BACNET_LOG_ERROR("failed to set the initiatingDeviceIdentifier");
        return false;
    }
    initiatingDevice_.SetContextTag(kInitiatingDeviceTag);
    return true;
}

// Takes the type as a plain number up to the 10-bit limit, so types without a name in
// BACnetObjectType can be passed too.
bool BACnetEventNotificationRequest::SetEventObjectIdentifier(std::uint16_t objectType, std::uint32_t instance) {
    if (objectType > kMaxObjectType || instance > kMaxInstance || !eventObject_.SetValue(objectType, instance)) {
        BACNET_LOG_ERROR("failed to set the eventObjectIdentifier");
        return false;
    }
    eventObject_.SetContextTag(kEventObjectTag);
    return true;
}

// Copies the one form the source holds through the matching setter instead of assigning the whole
// object, then gives the member this body's tag 3.
bool BACnetEventNotificationRequest::SetTimestamp(const BACnetTimeStamp& timeStamp) {
    if (timeStamp.IsTime()) {
        if (!timeStamp_.SetTime(timeStamp.GetTime())) {
            BACNET_LOG_ERROR("failed to set the timestamp using a time");
            return false;
        }
    } else if (timeStamp.IsSequenceNumber()) {
        // Keeps the low 16 bits, so a source number of 65537 is stored as 1 and 65535 stays as it
        // is.
        if (!timeStamp_.SetSequenceNumber(static_cast<std::uint16_t>(timeStamp.GetSequenceNumber() & 0xFFFF))) {
            BACNET_LOG_ERROR("failed to set the timestamp using a sequenceNumber");
            return false;
        }
    } else if (timeStamp.IsDatetime()) {
        const BACnetDateTime& datetime = timeStamp.GetDatetime();
        if (!timeStamp_.SetDatetime(datetime.GetDate(), datetime.GetTime())) {
            BACNET_LOG_ERROR("failed to set the timestamp using a datetime");
            return false;
        }
    } else {
        BACNET_LOG_ERROR("invalid state of timestamp");
        return false;
    }
    timeStamp_.SetContextTag(kTimeStampTag);
    return true;
}

bool BACnetEventNotificationRequest::SetNotificationClass(std::uint32_t notificationClass) {
    notificationClass_.SetValue(notificationClass);
    notificationClass_.SetContextTag(kNotificationClassTag);
    return true;
}

bool BACnetEventNotificationRequest::SetPriority(std::uint8_t priority) {
    priority_.SetValue(priority);
    priority_.SetContextTag(kPriorityTag);
    return true;
}

bool BACnetEventNotificationRequest::SetEventType(std::uint16_t eventType) {
    if (!eventType_.SetValue(eventType)) {
        BACNET_LOG_ERROR("failed to set the eventType");
        return false;
    }
    eventType_.SetContextTag(kEventTypeTag);
    return true;
}

bool BACnetEventNotificationRequest::SetMessageText(const char* characters, std::uint32_t length,
                                                    std::uint8_t characterSet) {
    // Must precede the string view below, because a view with a null pointer and a nonzero length
    // would be read out of bounds. Null with length 0 goes on as an empty text.
    if (characters == nullptr && length != 0) {
        BACNET_LOG_ERROR("messageText is NULL but messageTextLength is nonzero");
        return false;
    }
    const std::string_view text = characters == nullptr ? std::string_view() : std::string_view(characters, length);
    if (!messageText_.SetValue(text, characterSet)) {
        BACNET_LOG_ERROR("failed to set the messageText");
        return false;
    }
    messageText_.SetContextTag(kMessageTextTag);
    return true;
}

bool BACnetEventNotificationRequest::SetNotifyType(std::uint8_t notifyType) {
    if (!notifyType_.SetValue(notifyType)) {
        BACNET_LOG_ERROR("failed to set the notifyType");
        return false;
    }
    notifyType_.SetContextTag(kNotifyTypeTag);
    return true;
}

bool BACnetEventNotificationRequest::SetAckRequired(bool ackRequired) {
    ackRequired_.SetValue(ackRequired);
    ackRequired_.SetContextTag(kAckRequiredTag);
    return true;
}

bool BACnetEventNotificationRequest::SetFromState(std::uint16_t fromState) {
    if (!fromState_.SetValue(fromState)) {
        BACNET_LOG_ERROR("failed to set the fromState");
        return false;
    }
    fromState_.SetContextTag(kFromStateTag);
    return true;
}

bool BACnetEventNotificationRequest::SetToState(std::uint16_t toState) {
    if (!toState_.SetValue(toState)) {
        BACNET_LOG_ERROR("failed to set the toState");
        return false;
    }
    toState_.SetContextTag(kToStateTag);
    return true;
}

// Validity and the arm are checked before the clone because the arm is dereferenced to make it.
// The body receives its own copy, and a clone that comes back null is refused in TakeEventValues.
bool BACnetEventNotificationRequest::SetEventValues(const BACnetNotificationParameters* eventValues) {
    if (eventValues == nullptr) {
        BACNET_LOG_ERROR("eventValues are NULL");
        return false;
    }
    if (!eventValues->IsValid() || eventValues->GetArm() == nullptr) {
        BACNET_LOG_ERROR("eventValues are not valid");
        return false;
    }
    return TakeEventValues(eventValues->GetArm()->Clone());
}

// The shared last step for both sources of event values: it hands the arm to the wrapper, which
// takes ownership, so callers pass a fresh clone and never an arm that something else still owns.
// Failures are logged under the name SetEventValues, also when the call comes from the record
// overload.
bool BACnetEventNotificationRequest::TakeEventValues(BACnetNotificationParametersBase* arm) {
    if (arm == nullptr || !eventValues_.SetNotificationParametersAndTakeControl(arm)) {
        BACNET_LOG_ERROR_IN("SetEventValues", "failed to set the eventValues");
        return false;
    }
    eventValues_.SetContextTag(kEventValuesTag);
    return true;
}

bool BACnetEventNotificationRequest::SetEventNotificationRequest(
    std::uint32_t processIdentifier, std::uint32_t initiatingDeviceInstance, std::uint16_t eventObjectType,
    std::uint32_t eventObjectInstance, const BACnetTimeStamp& timeStamp, std::uint32_t notificationClass,
    std::uint8_t priority, std::uint16_t eventType, std::uint8_t notifyType, std::uint16_t toState,
    bool messageTextPresent, const char* messageText, std::uint32_t messageTextLength, std::uint8_t characterSet,
    bool ackRequiredPresent, bool ackRequired, bool fromStatePresent, std::uint16_t fromState, bool eventValuesPresent,
    const BACnetNotificationParameters* eventValues) {
    // Runs before any argument is read, so the time stamp and event values passed in must not be
    // references to this body's own members, such as those from GetTimeStamp or GetEventValues;
    // they would be emptied first.
    Reset();
    // Names the first member that was refused. The chain below stops there, since each setter runs
    // only when the conditions before it were false.
    const char* failed = nullptr;
    if (!SetProcessIdentifier(processIdentifier)) {
        failed = "processIdentifier";
    } else if (!SetInitiatingDeviceIdentifier(initiatingDeviceInstance)) {
        failed = "initiatingDeviceIdentifier";
    } else if (!SetEventObjectIdentifier(eventObjectType, eventObjectInstance)) {
        failed = "eventObjectIdentifier";
    } else if (!SetTimestamp(timeStamp)) {
        failed = "timestamp";
    } else if (!SetNotificationClass(notificationClass)) {
        failed = "notificationClass";
    } else if (!SetPriority(priority)) {
        failed = "priority";
    } else if (!SetEventType(eventType)) {
        // For an optional member, a false presence argument makes the condition false without
        // calling the setter, so the chain moves on and the member stays absent after the reset
        // above. The values that go with a false argument are ignored.
        failed = "eventType";
    } else if (messageTextPresent && !SetMessageText(messageText, messageTextLength, characterSet)) {
        failed = "messageText";
    } else if (!SetNotifyType(notifyType)) {
        failed = "notifyType";
    } else if (ackRequiredPresent && !SetAckRequired(ackRequired)) {
        failed = "ackRequired";
    } else if (fromStatePresent && !SetFromState(fromState)) {
        failed = "fromState";
    } else if (!SetToState(toState)) {
        failed = "toState";
    } else if (eventValuesPresent && !SetEventValues(eventValues)) {
        failed = "eventValues";
    }
    if (failed != nullptr) {
        BACNET_LOG_ERROR("failed to set the %s when setting the EventNotificationRequest", failed);
        return false;
    }
    return true;
}

// The process identifier, device, priority and ack required come from the caller, and the rest
// comes from the record. Since nothing is reset, an optional member that is skipped keeps what the
// body already held; start from a fresh or reset body when that matters.
bool BACnetEventNotificationRequest::SetEventNotificationRequest(std::uint32_t processIdentifier,
                                                                 std::uint32_t initiatingDeviceInstance,
                                                                 std::uint8_t priority, bool ackRequired,
                                                                 const BACnetStackEventNotificationParameters* record) {
    if (record == nullptr) {
        BACNET_LOG_ERROR("eventNotificationParameters do not exist");
        return false;
    }
    const std::string& text = record->GetMessageText();
    // Decides only whether ack required is set. From-state and event values are copied whenever
    // the record has them, even for an acknowledgement, and AreAllParametersValid is what would
    // then answer false.
    const bool ack = record->GetNotifyType() == BACnetNotifyType::kAckNotification;
    const char* failed = nullptr;
    if (!SetProcessIdentifier(processIdentifier)) {
        failed = "processIdentifier";
    } else if (!SetInitiatingDeviceIdentifier(initiatingDeviceInstance)) {
        failed = "initiatingDeviceIdentifier";
    } else if (!SetEventObjectIdentifier(record->GetEventObjectType(), record->GetEventObjectInstance())) {
        failed = "eventObjectIdentifier";
    } else if (!SetTimestamp(record->GetTimeStamp())) {
        failed = "timestamp";
    } else if (!SetNotificationClass(record->GetNotificationClass())) {
        failed = "notificationClass";
    } else if (!SetPriority(priority)) {
        failed = "priority";
    } else if (!SetEventType(record->GetEventType())) {
        // An empty text in the record means no message text at all here, unlike SetMessageText,
        // which accepts an empty text as a value.
        failed = "eventType";
    } else if (!text.empty() && !SetMessageText(text.data(), static_cast<std::uint32_t>(text.size()),
                                                record->GetMessageCharacterSet())) {
        failed = "messageText";
    } else if (!SetNotifyType(record->GetNotifyType())) {
        failed = "notifyType";
    } else if (!ack && !SetAckRequired(ackRequired)) {
        failed = "ackRequired";
    } else if (record->IsFromStatePresent() && !SetFromState(record->GetFromState())) {
        failed = "fromState";
    } else if (!SetToState(record->GetToState())) {
        // Cloned because the record keeps its own event values and the body must own what it
        // holds, so the same record can fill further bodies.
        failed = "toState";
    } else if (record->GetEventValues() != nullptr && !TakeEventValues(record->GetEventValues()->Clone())) {
        failed = "eventValues";
    }
    // Members set before the refusal stay set, so after a false result the body is only partly
    // filled and should not be sent.
    if (failed != nullptr) {
        BACNET_LOG_ERROR("failed to set the %s when setting the EventNotificationRequest", failed);
        return false;
    }
    return true;
}

}  // namespace ZyrBACnetStack
