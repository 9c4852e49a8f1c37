/*
 * Reads, writes, measures, compares and renders a SubscribeCOVPropertyMultiple request, member by
 * member in tag order 0 to 4. Decode fills the members through one `BACnetMemberDecoder`, which
 * keeps the read position, and sets the request's valid flag only after the last member; Encode
 * refuses a request without that flag. An optional member is present when its own valid flag is
 * set, and encoding, length, comparison and rendering all go by that flag. A member added here
 * therefore has to be handled in each of them and in Reset.
 */
#include "stack/parameters/BACnetSubscribeCOVPropertyMultipleRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"

namespace ZyrBACnetStack {

namespace {

// The two octets of the opening and closing tag 4 of the list.
constexpr std::uint16_t kBrackets = 2;

}  // namespace

BACnetSubscribeCOVPropertyMultipleRequest::BACnetSubscribeCOVPropertyMultipleRequest() {
    // Virtual dispatch inside a constructor goes no further than this class; the qualified name
    // makes that visible.
    BACnetSubscribeCOVPropertyMultipleRequest::Reset();
}

// Clears the base state and every member, so that a reused object cannot show an optional member
// left over from an earlier request.
void BACnetSubscribeCOVPropertyMultipleRequest::Reset() {
    BACnetObjectBase::Reset();
    subscriberProcessIdentifier_.Reset();
    issueConfirmedNotifications_.Reset();
    lifetime_.Reset();
    maxNotificationDelay_.Reset();
    specifications_.Reset();
}

// The octets 09 01 19 01 29 3C 4E 4F give process 1, confirmed notifications, a lifetime of 60
// seconds, no delay and an empty list, and 8 is returned. A return of 0 means failure: members
// read before the failing one keep their values, but the request stays not valid.
std::uint16_t BACnetSubscribeCOVPropertyMultipleRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                                BACnetStackErrorContainer* errorContainer) {
    static constexpr char kIssueConfirmedMissing[] = "issueConfirmedNotifications is missing or malformed";
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    // Comes before the argument check, so a call with bad arguments also leaves the request empty
    // and not valid.
    Reset();
    // The order of the calls is the order on the wire: each one reads from where the one before
    // stopped, and the first false ends the chain.
    if (!decoder.CheckArguments("Invalid parameters") ||
        !decoder.Required(subscriberProcessIdentifier_, kSubscriberProcessIdentifierTag,
                          "Failed to decode subscriberProcessIdentifier") ||
        !decoder.Optional(issueConfirmedNotifications_, kIssueConfirmedNotificationsTag, kIssueConfirmedMissing)) {
        return 0;
    }
    // `Optional` also returns true for an absent member, so absence arrives here while a malformed
    // value has already returned above. This service requires the member, so its absence is turned
    // into a reject, unless the container already holds a record.
    if (!issueConfirmedNotifications_.IsValid()) {
        BACNET_LOG_ERROR("%s", kIssueConfirmedMissing);
        RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kMissingRequiredParameter);
        return 0;
    }
    if (!decoder.Optional(lifetime_, kLifetimeTag, "lifetime is present but malformed") ||
        !decoder.Optional(maxNotificationDelay_, kMaxNotificationDelayTag,
                          "maxNotificationDelay is present but malformed") ||
        !decoder.Required(specifications_, kSpecificationsTag,
                          "Failed to decode listOfCovSubscriptionSpecifications")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetSubscribeCOVPropertyMultipleRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                                BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // Tags must go out in ascending order, because Decode looks for them in that order. Every
    // member passes `kKeepMemberRecord`, unlike the other two SubscribeCOV requests, which pass
    // `kAbortOther`; a new member should follow its own request.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetSubscribeCOVPropertyMultipleRequest object") ||
        !encoder.Context(subscriberProcessIdentifier_, kSubscriberProcessIdentifierTag,
                         "Failed to encode subscriberProcessIdentifier", Record::kKeepMemberRecord) ||
        (issueConfirmedNotifications_.IsValid() &&
         !encoder.Context(issueConfirmedNotifications_, kIssueConfirmedNotificationsTag,
                          "Failed to encode issueConfirmedNotifications", Record::kKeepMemberRecord)) ||
        (HasLifetime() &&
         !encoder.Context(lifetime_, kLifetimeTag, "Failed to encode lifetime", Record::kKeepMemberRecord)) ||
        (HasMaxNotificationDelay() &&
         !encoder.Context(maxNotificationDelay_, kMaxNotificationDelayTag, "Failed to encode maxNotificationDelay",
                          Record::kKeepMemberRecord)) ||
        !encoder.Context(specifications_, kSpecificationsTag, "Failed to encode listOfCovSubscriptionSpecifications",
                         Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

// Absent optional members count as 0. The list's own length leaves out its enclosing tags, so even
// an empty list adds 2, for 4E and 4F.
std::uint16_t BACnetSubscribeCOVPropertyMultipleRequest::GetEncodedLength() const {
    const std::uint16_t issueConfirmed =
        issueConfirmedNotifications_.IsValid() ? issueConfirmedNotifications_.GetEncodedLength() : 0;
    const std::uint16_t lifetime = HasLifetime() ? lifetime_.GetEncodedLength() : 0;
    const std::uint16_t delay = HasMaxNotificationDelay() ? maxNotificationDelay_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(subscriberProcessIdentifier_.GetEncodedLength() + issueConfirmed + lifetime +
                                      delay + specifications_.GetEncodedLength() + kBrackets);
}

bool BACnetSubscribeCOVPropertyMultipleRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // The null test must come first, since every later operand reads through `same`. Optional
    // members go through `IsSameOptionalMember`, which takes presence into account as well as
    // value.
    return same != nullptr && subscriberProcessIdentifier_.IsEqual(&same->subscriberProcessIdentifier_) &&
           IsSameOptionalMember(issueConfirmedNotifications_, same->issueConfirmedNotifications_) &&
           IsSameOptionalMember(lifetime_, same->lifetime_) &&
           IsSameOptionalMember(maxNotificationDelay_, same->maxNotificationDelay_) &&
           specifications_.IsEqual(&same->specifications_);
}

// The process identifier and the list are added without a presence check, and the result is true
// in every case.
bool BACnetSubscribeCOVPropertyMultipleRequest::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, subscriberProcessIdentifier_, "SubscriberProcessIdentifier",
                      kSubscriberProcessIdentifierTag);
    if (issueConfirmedNotifications_.IsValid()) {
        AddContextElement(elements, issueConfirmedNotifications_, "IssueConfirmedNotifications",
                          kIssueConfirmedNotificationsTag);
    }
    if (HasLifetime()) {
        AddContextElement(elements, lifetime_, "Lifetime", kLifetimeTag);
    }
    if (HasMaxNotificationDelay()) {
        AddContextElement(elements, maxNotificationDelay_, "MaxNotificationDelay", kMaxNotificationDelayTag);
    }
    AddContextElement(elements, specifications_, "ListOfCovSubscriptionSpecifications", kSpecificationsTag);
    return true;
}

}  // namespace ZyrBACnetStack
