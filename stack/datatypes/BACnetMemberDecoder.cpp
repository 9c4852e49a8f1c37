/*
 * Keeps one read position over an encoded value and lets members decode themselves from it in
 * turn. A step passes the member the octets still left, and Take moves the position only when the
 * member reports a nonzero length that fits. After a failure the position stays put, so a further
 * step would read the same octets again. The steps share one error container, and only Optional
 * clears it first.
 */
#include "stack/datatypes/BACnetMemberDecoder.h"

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

// A null buffer gets length 0 whatever the caller passed, so Remaining() is 0 and CheckArguments
// refuses it. errorContainer_ is never null, which is why the steps use it unchecked.
BACnetMemberDecoder::BACnetMemberDecoder(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* errorContainer, BACnetLogSite site)
    : buffer_(buffer),
      length_(buffer != nullptr ? length : 0),
      errorContainer_(errorContainer != nullptr ? errorContainer : &localErrors_),
      site_(site) {}

bool BACnetMemberDecoder::CheckArguments(const char* text) {
    if (buffer_ != nullptr && length_ != 0) {
        return true;
    }
    if (text != nullptr) {
        BACNET_LOG_ERROR_AT(site_, "%s", text);
    }
    errorContainer_->SetReject(BACnetRejectReasonCode::kOther);
    return false;
}

bool BACnetMemberDecoder::Required(BACnetObjectBase& member, std::uint8_t tagNumber, const char* failureText,
                                   std::uint8_t unrecordedReason) {
    return Take(member.DecodeWithContext(Position(), Remaining(), errorContainer_, tagNumber, false), failureText,
                unrecordedReason);
}

bool BACnetMemberDecoder::Optional(BACnetObjectBase& member, std::uint8_t tagNumber, const char* malformedText) {
    // Whatever an earlier operation left in the container must not make an
    // absent member look malformed.
    errorContainer_->Clear();
    const std::uint16_t octets = member.DecodeWithContext(Position(), Remaining(), errorContainer_, tagNumber, true);
    // Zero octets mean absent only while the container is empty; zero octets with a record mean
    // the member was there but malformed, and go on to Take as a failure.
    if (octets == 0 && !errorContainer_->IsSet()) {
        member.Reset();
        return true;
    }
    return Take(octets, malformedText);
}

bool BACnetMemberDecoder::Application(BACnetObjectBase& member, const char* failureText) {
    BACnetTag tag;
    // The tag is checked before the member sees it. When no tag can be read, Plain runs and the
    // member's own Decode reports the failure.
    if (PeekTag(tag) && tag.IsContextSpecific()) {
        member.Reset();
        BACNET_LOG_ERROR_AT(site_, "%s", failureText);
        errorContainer_->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return false;
    }
    return Plain(member, failureText);
}

bool BACnetMemberDecoder::Plain(BACnetObjectBase& member, const char* failureText) {
    return Take(member.Decode(Position(), Remaining(), errorContainer_), failureText);
}

bool BACnetMemberDecoder::PeekTag(BACnetTag& tag) const {
    return Remaining() != 0 && tag.Decode(Position(), Remaining(), nullptr) != 0;
}

bool BACnetMemberDecoder::Advance(std::uint16_t octets) {
    // Keeps consumed_ at or below length_, so Remaining() cannot wrap: with 4 of 10 octets
    // consumed, a claim of 7 is refused and consumed_ stays 4.
    if (octets > Remaining()) {
        return false;
    }
    consumed_ = static_cast<std::uint16_t>(consumed_ + octets);
    return true;
}

bool BACnetMemberDecoder::Take(std::uint16_t octets, const char* failureText, std::uint8_t unrecordedReason) {
    if (octets != 0 && Advance(octets)) {
        return true;
    }
    if (failureText != nullptr) {
        BACNET_LOG_ERROR_AT(site_, "%s", failureText);
    }
    RecordRejectUnlessSet(errorContainer_, unrecordedReason);
    return false;
}

}  // namespace ZyrBACnetStack
