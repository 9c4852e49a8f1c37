/*
 * Holds one log-datum CHOICE, with choice_ naming which of three member objects counts. The
 * setters and Decode fill an arm and then move choice_ to it. Encoding, length, comparison and
 * rendering go through ChosenArm, so an arm left over from an earlier setter stays in memory but
 * has no effect on them. The notification arm is a heap object made by the object factory and
 * owned here, which is why copying needs a clone and can fail.
 */
#include "stack/datatypes/BACnetEventLogDatum.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

BACnetEventLogDatum::BACnetEventLogDatum() {
    BACnetEventLogDatum::Reset();
}

// Delegates to the default constructor first, so the assignment works on members that are already
// reset.
BACnetEventLogDatum::BACnetEventLogDatum(const BACnetEventLogDatum& other) : BACnetEventLogDatum() {
    *this = other;
}

BACnetEventLogDatum& BACnetEventLogDatum::operator=(const BACnetEventLogDatum& other) {
    // Without this check a self-assignment would delete the notification below and then try to
    // clone it.
    if (this == &other) {
        return *this;
    }
    choice_ = other.choice_;
    logStatus_ = other.logStatus_;
    notification_.reset();
    // Stays true when the source holds no notification, since there is then nothing to clone. It
    // turns false only when a clone was needed and came back null.
    bool complete = true;
    if (other.notification_ != nullptr) {
        notification_.reset(other.notification_->Clone());
        complete = notification_ != nullptr;
    }
    timeChange_ = other.timeChange_;
    // The whole datum becomes invalid after a failed clone, even if the chosen arm is the log
    // status or the time change.
    SetValid(other.IsValid() && complete);
    return *this;
}

// Returns true for an invalid status too; the caller learns of that from IsValid. A notification
// set earlier stays owned and reachable through GetNotification, so check GetChoice before using
// an arm.
bool BACnetEventLogDatum::SetLogStatus(const BACnetLogStatus& status) {
    logStatus_ = status;
    // The tag and the validity are set after the copy, so they hold whatever the assignment
    // carried over from the caller's object.
    logStatus_.SetContextTag(kLogStatus);
    logStatus_.SetValid(status.IsValid());
    choice_ = kLogStatus;
    SetValid(status.IsValid());
    return true;
}

bool BACnetEventLogDatum::SetTimeChange(float value) {
    timeChange_.SetValue(value);
    timeChange_.SetContextTag(kTimeChange);
    choice_ = kTimeChange;
    SetValid(true);
    return true;
}

std::uint16_t BACnetEventLogDatum::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    // Resetting after the argument check means refused arguments leave the old datum alone, while
    // a later failure leaves kNoChoice, because choice_ is set only at the end.
    Reset();
    BACnetTag tag;
    // The tag is only looked at here. The arm's own decoding below starts at the same octet and
    // checks the tag again.
    if (!PeekChoiceTag(decoder, tag, "Failed to decode the choice tag", BACnetRejectReasonCode::kOther)) {
        return 0;
    }
    const std::uint8_t tagNumber = tag.GetTagNumber();
    // Context tags 0, 1 and 2 pass. Context tag 3 is refused, and so is application tag 1,
    // although its number alone would fit.
    if (!tag.IsContextSpecific() || tagNumber > kTimeChange) {
        BACNET_LOG_ERROR("Invalid BACnetEventLogDatum choice tag=[%u]", static_cast<unsigned>(tagNumber));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    bool decoded = false;
    switch (tagNumber) {
        case kLogStatus:
            decoded = decoder.Required(logStatus_, kLogStatus, "Failed to decode log-status");
            break;
        case kNotification:
            // The request is held, as far as it decoded, until the next Reset.
            notification_.reset(
                BACnetAbstractSyntaxType::ObjectFactory(BACnetStackDatatype::kConfirmedEventNotificationRequest));
            // The factory's result is used only if it really is the expected request type. Any
            // other object is deleted at once, so GetNotification cannot hand out something of
            // another type.
            if (notification_ == nullptr ||
                notification_->GetDatatype() != BACnetStackDatatype::kConfirmedEventNotificationRequest) {
                notification_.reset();
                BACNET_LOG_ERROR("Failed to decode notification: no ConfirmedEventNotification request can be made");
                decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
                return 0;
            }
            decoded = decoder.Required(*notification_, kNotification, "Failed to decode notification");
            if (decoded) {
                notification_->SetContextTag(kNotification);
            }
            break;
        // Only kTimeChange reaches this case, because larger numbers were refused before the
        // switch. Adding a fourth arm means changing that check as well as this switch.
        default:
            decoded = decoder.Required(timeChange_, kTimeChange, "Failed to decode time-change");
            break;
    }
    if (!decoded) {
        return 0;
    }
    // The arm's number on the wire and the Choice value are the same, so the tag number is stored
    // as it is.
    choice_ = tagNumber;
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetEventLogDatum::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    static constexpr const char* kFailureText = "Failed to encode the BACnetEventLogDatum choice";
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetEventLogDatum object")) {
        return 0;
    }
    const BACnetChosenArm arm = ChosenArm();
    if (!arm.Exists()) {
        BACNET_LOG_ERROR("No BACnetEventLogDatum choice selected");
        encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
        return 0;
    }
    // Only the notification arm can be null, since the other two are plain members. A copy whose
    // clone failed is already refused as invalid above.
    if (arm.Member() == nullptr) {
        BACNET_LOG_ERROR("notification choice selected but member is NULL");
        encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
        return 0;
    }
    // choice_ doubles as the context tag to write: a time change, for instance, goes out under tag
    // 2.
    return encoder.Context(*arm.Member(), choice_, kFailureText, Record::kKeepMemberRecord) ? encoder.Written() : 0;
}

// The one place that maps choice_ to a member. The returned arm points into this datum, so it must
// not outlive it or be kept across a setter, Reset or assignment.
BACnetChosenArm BACnetEventLogDatum::ChosenArm() const {
    switch (choice_) {
        case kLogStatus:
            return {&logStatus_, false, "LogStatus"};
        case kNotification:
            return {notification_.get(), true, "Notification"};
        case kTimeChange:
            return {&timeChange_, false, "TimeChange"};
        default:
            // An empty arm stands for no choice; Encode recognises it by Exists.
            return {};
    }
}

std::uint16_t BACnetEventLogDatum::GetEncodedLength() const {
    return ChosenArm().GetEncodedLength();
}

void BACnetEventLogDatum::Reset() {
    choice_ = kNoChoice;
    logStatus_.Reset();
    notification_.reset();
    timeChange_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetEventLogDatum::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // The choices are compared first, so the arms compared afterwards are of the same kind.
    return same != nullptr && same->choice_ == choice_ && ChosenArm().IsSameAs(same->ChosenArm());
}

bool BACnetEventLogDatum::GetElements(RenderableElementList& elements) const {
    ChosenArm().AddElement(elements, kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
