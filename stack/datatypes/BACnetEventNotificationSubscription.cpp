/*
 * Describes a subscription as a table of four tagged fields, from which the sequence base class
 * works, and adds the rules the table cannot express. Those are that the time remaining must not
 * be zero, checked both on decoding and in the setter, and that list entries are matched by
 * recipient and process alone.
 */
#include "stack/datatypes/BACnetEventNotificationSubscription.h"

#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kRecipientTag = 0;

}  // namespace

// The entries point at this object's own members, so the table is built anew for each call and
// must not outlive the object. The order and the tag numbers follow the sequence's layout, so
// reordering or renumbering entries would change what peers read.
std::array<BACnetSequenceField, 4> BACnetEventNotificationSubscription::Fields() const {
    return {{
        {.member = &recipient_,
         .tagNumber = kRecipientTag,
         .elementName = "Recipient",
         .decodeText = "Failed to decode recipient",
         .encodeText = "Failed to encode recipient"},
        {.member = &processIdentifier_,
         .tagNumber = 1,
         .elementName = "ProcessIdentifier",
         .decodeText = "Failed to decode process-identifier",
         .encodeText = "Failed to encode process-identifier"},
        {.member = &issueConfirmedNotifications_,
         .tagNumber = 2,
         .elementName = "IssueConfirmedNotifications",
         .decodeText = "Failed to decode issue-confirmed-notifications",
         .encodeText = "Failed to encode issue-confirmed-notifications"},
        {.member = &timeRemaining_,
         .tagNumber = 3,
         .elementName = "TimeRemaining",
         .decodeText = "Failed to decode time-remaining",
         .encodeText = "Failed to encode time-remaining"},
    }};
}

// Zero is a well-formed Unsigned, so decoding the member accepts it and the rule has to be checked
// on the value afterwards.
bool BACnetEventNotificationSubscription::CheckDecoded(BACnetMemberDecoder& decoder) {
    if (GetTimeRemaining() != 0) {
        return true;
    }
    // The log names Decode, the operation the caller started, rather than this helper.
    BACNET_LOG_ERROR_IN("Decode",
                        "Invalid timeRemaining=[0] decoded - time-remaining shall never be zero (cl. 12.51.9)");
    decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
    return false;
}

// Two entries for the same recipient and process, one with 60 seconds left and the other with 300,
// are the same list entry even though their contents differ.
bool BACnetEventNotificationSubscription::IsSameListEntry(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && recipient_.IsEqual(&same->recipient_) &&
           processIdentifier_.IsEqual(&same->processIdentifier_);
}

bool BACnetEventNotificationSubscription::SetRecipient(const BACnetRecipient& recipient) {
    if (!recipient.IsValid()) {
        return false;
    }
    recipient_ = recipient;
    // Set after the copy, so that a tag the caller's recipient carries does not remain.
    recipient_.SetContextTag(kRecipientTag);
    SetValid(true);
    return true;
}

bool BACnetEventNotificationSubscription::SetProcessIdentifier(std::uint32_t processIdentifier) {
    processIdentifier_.SetValue(processIdentifier);
    SetValid(true);
    return true;
}

bool BACnetEventNotificationSubscription::SetIssueConfirmedNotifications(bool confirmed) {
    issueConfirmedNotifications_.SetValue(confirmed);
    SetValid(true);
    return true;
}

bool BACnetEventNotificationSubscription::SetTimeRemaining(std::uint32_t seconds) {
    // Checked before storing, so a refused zero leaves the previous time and the validity as they
    // were.
    if (seconds == 0) {
        BACNET_LOG_ERROR("Invalid timeRemaining=[0] - time-remaining shall never be zero (cl. 12.51.9)");
        return false;
    }
    timeRemaining_.SetValue(seconds);
    SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
