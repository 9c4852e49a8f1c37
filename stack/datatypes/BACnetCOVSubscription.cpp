#include "stack/datatypes/BACnetCOVSubscription.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

namespace {

// The opening and closing tag octets of the two constructed members.
constexpr std::uint16_t kBrackets = 4;

}  // namespace

BACnetCOVSubscription::BACnetCOVSubscription() {
    BACnetCOVSubscription::Reset();
}

BACnetCOVSubscription::BACnetCOVSubscription(const BACnetRecipientProcess& recipient,
                                             const BACnetObjectPropertyReference& monitoredPropertyReference,
                                             bool issueConfirmedNotifications, std::uint32_t timeRemaining)
    : BACnetCOVSubscription() {
    if (!SetCovSubscription(recipient, monitoredPropertyReference, issueConfirmedNotifications, timeRemaining)) {
        BACNET_LOG_ERROR("Failed to set the Cov Subscription");
    }
}

BACnetCOVSubscription::BACnetCOVSubscription(const BACnetRecipientProcess& recipient,
                                             const BACnetObjectPropertyReference& monitoredPropertyReference,
                                             bool issueConfirmedNotifications, std::uint32_t timeRemaining,
                                             float covIncrement)
    : BACnetCOVSubscription() {
    if (!SetCovSubscription(recipient, monitoredPropertyReference, issueConfirmedNotifications, timeRemaining)) {
        BACNET_LOG_ERROR("Failed to set the cov subscription");
        BACNET_LOG_ERROR("Failed to set the Cov Subscription");
        return;
    }
    covIncrement_.SetValue(covIncrement);
    covIncrement_.SetContextTag(kCovIncrementTag);
}

bool BACnetCOVSubscription::SetCovSubscription(const BACnetRecipientProcess& recipient,
                                               const BACnetObjectPropertyReference& monitoredPropertyReference,
                                               bool issueConfirmedNotifications, std::uint32_t timeRemaining) {
    if (!recipient.IsValid()) {
        BACNET_LOG_ERROR("Failed to set the recipient");
        SetValid(false);
        return false;
    }
    recipient_ = recipient;
    monitoredPropertyReference_ = monitoredPropertyReference;
    issueConfirmedNotifications_.SetValue(issueConfirmedNotifications);
    issueConfirmedNotifications_.SetContextTag(kIssueConfirmedNotificationsTag);
    timeRemaining_.SetValue(timeRemaining);
    timeRemaining_.SetContextTag(kTimeRemainingTag);
    covIncrement_.Reset();
    SetValid(true);
    return true;
}

std::uint16_t BACnetCOVSubscription::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(recipient_, kRecipientTag, "Failed to decode recipient") ||
        !decoder.Required(monitoredPropertyReference_, kMonitoredPropertyReferenceTag,
                          "Failed to decode monitoredPropertyReference") ||
        !decoder.Required(issueConfirmedNotifications_, kIssueConfirmedNotificationsTag,
                          "Failed to decode issueConfirmedNotifications") ||
        !decoder.Required(timeRemaining_, kTimeRemainingTag, "Failed to decode timeRemaining") ||
        !decoder.Optional(covIncrement_, kCovIncrementTag, "malformed optional covIncrement")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetCOVSubscription::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    if (buffer == nullptr) {
        BACNET_LOG_ERROR("BACnetCOVSubscription::Encode - Invalid parameters");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "BACnetCOVSubscription::Encode - Invalid BACnetCOVSubscription object") ||
        !encoder.Context(recipient_, kRecipientTag, "Failed to encode recipient", Record::kKeepMemberRecord) ||
        !encoder.Context(monitoredPropertyReference_, kMonitoredPropertyReferenceTag,
                         "Failed to encode monitoredPropertyReference", Record::kKeepMemberRecord) ||
        !encoder.Context(issueConfirmedNotifications_, kIssueConfirmedNotificationsTag,
                         "Failed to encode issueConfirmedNotifications", Record::kKeepMemberRecord) ||
        !encoder.Context(timeRemaining_, kTimeRemainingTag, "Failed to encode timeRemaining",
                         Record::kKeepMemberRecord) ||
        (HasCovIncrement() && !encoder.Context(covIncrement_, kCovIncrementTag, "Failed to encode covIncrement",
                                               Record::kKeepMemberRecord))) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetCOVSubscription::GetEncodedLength() const {
    const std::uint16_t increment = HasCovIncrement() ? covIncrement_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(recipient_.GetEncodedLength() + monitoredPropertyReference_.GetEncodedLength() +
                                      issueConfirmedNotifications_.GetEncodedLength() +
                                      timeRemaining_.GetEncodedLength() + kBrackets + increment);
}

void BACnetCOVSubscription::Reset() {
    recipient_.Reset();
    monitoredPropertyReference_.Reset();
    issueConfirmedNotifications_.Reset();
    timeRemaining_.Reset();
    covIncrement_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetCOVSubscription::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && recipient_.IsEqual(&same->recipient_) &&
           monitoredPropertyReference_.IsEqual(&same->monitoredPropertyReference_) &&
           issueConfirmedNotifications_.IsEqual(&same->issueConfirmedNotifications_) &&
           timeRemaining_.IsEqual(&same->timeRemaining_) && IsSameOptionalMember(covIncrement_, same->covIncrement_);
}

bool BACnetCOVSubscription::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, recipient_, "RecipientProcess", kRecipientTag);
    AddContextElement(elements, monitoredPropertyReference_, "MonitoredPropertyReference",
                      kMonitoredPropertyReferenceTag);
    AddContextElement(elements, issueConfirmedNotifications_, "IssueConfirmedNotifications",
                      kIssueConfirmedNotificationsTag);
    AddContextElement(elements, timeRemaining_, "TimeRemaining", kTimeRemainingTag);
    if (HasCovIncrement()) {
        AddContextElement(elements, covIncrement_, "COVIncrement", kCovIncrementTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
