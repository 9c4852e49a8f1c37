/*
 * Lets members write themselves one behind the other into a caller's buffer, with written_ marking
 * where the next one starts. Context, Plain and Bracket end in Take, which counts the octets or
 * logs the failure and settles which abort record stays. Callers run CheckArguments before the
 * first member, since the write steps do not test the buffer themselves. A failed step does not
 * move written_.
 */
#include "stack/datatypes/BACnetMemberEncoder.h"

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

BACnetMemberEncoder::BACnetMemberEncoder(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* errorContainer, BACnetLogSite site)
    : buffer_(buffer),
      capacity_(buffer != nullptr ? capacity : 0),
      errorContainer_(errorContainer != nullptr ? errorContainer : &localErrors_),
      site_(site) {}

bool BACnetMemberEncoder::CheckArguments(bool valid, const char* invalidText, ArgumentLog log) {
    const bool logAll = log == ArgumentLog::kAll;
    // The null test has to come before the room test: the constructor sets the capacity to 0 for a
    // null buffer, so the other order would report a lack of room and invite a retry that cannot
    // succeed.
    if (buffer_ == nullptr) {
        if (logAll) {
            BACNET_LOG_ERROR_AT(site_, "Invalid parameters");
        }
        errorContainer_->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    if (capacity_ == 0) {
        if (logAll) {
            BACNET_LOG_ERROR_AT(site_, "Out of buffer space, segmentation not supported");
        }
        errorContainer_->SetAbort(BACnetAbortReasonCode::kSegmentationNotSupported);
        return false;
    }
    if (!valid) {
        // Logged under either ArgumentLog setting; kInvalidOnly silences just the two checks
        // above.
        BACNET_LOG_ERROR_AT(site_, "%s", invalidText);
        errorContainer_->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    return true;
}

bool BACnetMemberEncoder::Context(const BACnetObjectBase& member, std::uint8_t tagNumber, const char* failureText,
                                  FailureRecord record) {
    return Take(member.EncodeWithContext(Position(), Room(), errorContainer_, tagNumber), failureText, record);
}

bool BACnetMemberEncoder::Plain(const BACnetObjectBase& member, const char* failureText, FailureRecord record) {
    return Take(member.Encode(Position(), Room(), errorContainer_), failureText, record);
}

bool BACnetMemberEncoder::Bracket(std::uint8_t tagNumber, bool opening, const char* failureText) {
    const BACnetTag tag(tagNumber, BACnetTag::kContextSpecific,
                        opening ? BACnetTag::kOpeningTagValue : BACnetTag::kClosingTagValue);
    // The size is compared before writing so that a lack of room is recorded as such. Take(0) then
    // only logs and returns false, because kKeepMemberRecord leaves the abort just set in place.
    if (tag.GetEncodedLength() > Room()) {
        errorContainer_->SetAbort(BACnetAbortReasonCode::kSegmentationNotSupported);
        return Take(0, failureText, FailureRecord::kKeepMemberRecord);
    }
    return Take(tag.Encode(Position(), Room(), errorContainer_), failureText, FailureRecord::kAbortOther);
}

bool BACnetMemberEncoder::IsOutOfRoom(const BACnetStackErrorContainer* errorContainer) {
    return errorContainer != nullptr && errorContainer->IsSet() &&
           errorContainer->GetKind() == BACnetStackErrorContainer::kAbort &&
           errorContainer->GetCode() == BACnetAbortReasonCode::kSegmentationNotSupported;
}

bool BACnetMemberEncoder::Take(std::uint16_t octets, const char* failureText, FailureRecord record) {
    if (octets != 0 && octets <= Room()) {
        written_ = static_cast<std::uint16_t>(written_ + octets);
        return true;
    }
    if (failureText != nullptr) {
        BACNET_LOG_ERROR_AT(site_, "%s", failureText);
    }
    // kAbortOther overwrites what the member recorded unless that is a lack of room. The other
    // branch fills in abort reason 0 only when the container is empty, for example when a member
    // claims 12 octets with room for 10 and records nothing.
    if (record == FailureRecord::kAbortOther && !IsOutOfRoom(errorContainer_)) {
        errorContainer_->SetAbort(BACnetAbortReasonCode::kOther);
    } else {
        RecordAbortUnlessSet(errorContainer_, BACnetAbortReasonCode::kOther);
    }
    return false;
}

}  // namespace ZyrBACnetStack
