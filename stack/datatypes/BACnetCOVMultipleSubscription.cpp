#include "stack/datatypes/BACnetCOVMultipleSubscription.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"

namespace ZyrBACnetStack {

namespace {

// The opening and closing tag octets of the recipient and of the list.
constexpr std::uint16_t kBrackets = 4;

}  // namespace

BACnetCOVMultipleSubscription::BACnetCOVMultipleSubscription() {
    BACnetCOVMultipleSubscription::Reset();
}

BACnetCOVMultipleSubscription::BACnetCOVMultipleSubscription(const BACnetRecipientProcess& recipient,
                                                             bool issueConfirmedNotifications,
                                                             std::uint32_t timeRemaining,
                                                             std::uint32_t maxNotificationDelay)
    : BACnetCOVMultipleSubscription() {
    if (!SetCOVMultipleSubscription(recipient, issueConfirmedNotifications, timeRemaining, maxNotificationDelay)) {
        BACNET_LOG_ERROR("Failed to set the cov multiple subscription");
    }
}

bool BACnetCOVMultipleSubscription::SetCOVMultipleSubscription(const BACnetRecipientProcess& recipient,
                                                               bool issueConfirmedNotifications,
                                                               std::uint32_t timeRemaining,
                                                               std::uint32_t maxNotificationDelay) {
    if (!recipient.IsValid()) {
        BACNET_LOG_ERROR("Failed to set the recipient");
        SetValid(false);
        return false;
    }
    recipient_ = recipient;
    issueConfirmedNotifications_.SetValue(issueConfirmedNotifications);
    issueConfirmedNotifications_.SetContextTag(kIssueConfirmedNotificationsTag);
    timeRemaining_.SetValue(timeRemaining);
    timeRemaining_.SetContextTag(kTimeRemainingTag);
    maxNotificationDelay_.SetValue(maxNotificationDelay);
    maxNotificationDelay_.SetContextTag(kMaxNotificationDelayTag);
    specifications_.SetValid(true);
    SetValid(true);
    return true;
}

bool BACnetCOVMultipleSubscription::InsertCovSubscriptionSpecificationAndTakeControl(
    BACnetCovSubscriptionSpecification* specification) {
    if (!specifications_.InsertAndTakeControl(specification)) {
        BACNET_LOG_ERROR("Failed to insert cov subscription specification into the sequence");
        SetValid(false);
        return false;
    }
    SetValid(true);
    return true;
}

std::uint16_t BACnetCOVMultipleSubscription::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                    BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(recipient_, kRecipientTag, "Failed to decode recipient") ||
        !decoder.Required(issueConfirmedNotifications_, kIssueConfirmedNotificationsTag,
                          "Failed to decode issueConfirmedNotifications") ||
        !decoder.Required(timeRemaining_, kTimeRemainingTag, "Failed to decode timeRemaining") ||
        !decoder.Required(maxNotificationDelay_, kMaxNotificationDelayTag, "Failed to decode maxNotificationDelay") ||
        !decoder.Required(specifications_, kSpecificationsTag, "Failed to decode listOfCovSubscriptionSpecification")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetCOVMultipleSubscription::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                    BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetCOVMultipleSubscription object") ||
        !encoder.Context(recipient_, kRecipientTag, "Failed to encode recipient", Record::kKeepMemberRecord) ||
        !encoder.Context(issueConfirmedNotifications_, kIssueConfirmedNotificationsTag,
                         "Failed to encode issueConfirmedNotifications", Record::kKeepMemberRecord) ||
        !encoder.Context(timeRemaining_, kTimeRemainingTag, "Failed to encode timeRemaining",
                         Record::kKeepMemberRecord) ||
        !encoder.Context(maxNotificationDelay_, kMaxNotificationDelayTag, "Failed to encode maxNotificationDelay",
                         Record::kKeepMemberRecord) ||
        !encoder.Context(specifications_, kSpecificationsTag, "Failed to encode listOfCOVSubscriptionSpecifications",
                         Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetCOVMultipleSubscription::GetEncodedLength() const {
    return static_cast<std::uint16_t>(recipient_.GetEncodedLength() + issueConfirmedNotifications_.GetEncodedLength() +
                                      timeRemaining_.GetEncodedLength() + maxNotificationDelay_.GetEncodedLength() +
                                      specifications_.GetEncodedLength() + kBrackets);
}

void BACnetCOVMultipleSubscription::Reset() {
    BACnetObjectBase::Reset();
    recipient_.Reset();
    issueConfirmedNotifications_.Reset();
    timeRemaining_.Reset();
    maxNotificationDelay_.Reset();
    specifications_.Reset();
}

bool BACnetCOVMultipleSubscription::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && recipient_.IsEqual(&same->recipient_) &&
           issueConfirmedNotifications_.IsEqual(&same->issueConfirmedNotifications_) &&
           timeRemaining_.IsEqual(&same->timeRemaining_) &&
           maxNotificationDelay_.IsEqual(&same->maxNotificationDelay_) &&
           specifications_.IsEqual(&same->specifications_);
}

bool BACnetCOVMultipleSubscription::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, recipient_, "Recipient", kRecipientTag);
    AddContextElement(elements, issueConfirmedNotifications_, "IssueConfirmedNotifications",
                      kIssueConfirmedNotificationsTag);
    AddContextElement(elements, timeRemaining_, "TimeRemaining", kTimeRemainingTag);
    AddContextElement(elements, maxNotificationDelay_, "MaxNotificationDelay", kMaxNotificationDelayTag);
    AddContextElement(elements, specifications_, "ListOfCovSubscriptionSpecifications", kSpecificationsTag);
    return true;
}

}  // namespace ZyrBACnetStack
