/*
 * Reads or writes a run of members through one cursor, done_, which Take alone moves. Decoding
 * goes through Required, Optional and Application, encoding through Write and WritePlain. Each of
 * them offers the member the octets that are left and hands the count it returns to Take, where 0
 * stands for failure. A failure leaves the cursor in place, so the members after it cannot be
 * reached and the caller has to stop.
 */
#include "stack/sc/BACnetSCMemberCodec.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

BACnetSCMemberCodec::BACnetSCMemberCodec(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* errorContainer, const char* method)
    : input_(buffer), length_(buffer != nullptr ? length : 0), errorContainer_(errorContainer), method_(method) {}

// Overload resolution picks the direction: a writable pointer selects this constructor and leaves
// input_ null, so CheckArguments then refuses. To decode from a writable buffer, pass it as a
// pointer to const.
BACnetSCMemberCodec::BACnetSCMemberCodec(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* errorContainer, const char* method)
    : output_(buffer), length_(buffer != nullptr ? capacity : 0), errorContainer_(errorContainer), method_(method) {}

bool BACnetSCMemberCodec::CheckArguments(const char* text) {
    if (input_ != nullptr && length_ != 0) {
        return true;
    }
    if (text != nullptr) {
        BACNET_LOG_ERROR(method_, "%s", text);
    }
    RecordReject(errorContainer_, BACnetRejectReasonCode::kOther);
    return false;
}

// Keeps done_ at or below length_, without which Remaining() would wrap to a huge count. With
// length_ 10 and done_ 7, a member of 3 octets moves done_ to 10, while one claiming 4 is refused
// and done_ stays 7.
bool BACnetSCMemberCodec::Take(std::uint16_t octets, const char* failureText) {
    // A member that claims more than it was given counts as failed.
    if (octets != 0 && octets <= Remaining()) {
        done_ = static_cast<std::uint16_t>(done_ + octets);
        return true;
    }
    if (failureText != nullptr) {
        BACNET_LOG_ERROR(method_, "%s", failureText);
    }
    return false;
}

bool BACnetSCMemberCodec::Required(BACnetObjectBase& member, std::uint8_t tagNumber, const char* failureText) {
    const std::uint8_t* at = input_ != nullptr ? input_ + done_ : nullptr;
    const std::uint16_t octets = member.DecodeWithContext(at, Remaining(), errorContainer_, tagNumber, false);
    if (octets == 0) {
        // A member cut off before its end may leave nothing recorded.
        RecordRejectUnlessSet(errorContainer_, BACnetRejectReasonCode::kInvalidTag);
    }
    return Take(octets, failureText);
}

bool BACnetSCMemberCodec::Optional(BACnetObjectBase& member, std::uint8_t tagNumber, bool& present,
                                   const char* failureText) {
    present = false;
    if (Remaining() == 0) {
        member.Reset();
        return true;
    }
    // A record of its own, so that what the caller's container already held
    // does not make an absent member look malformed.
    BACnetStackErrorContainer errors;
    const std::uint16_t octets = member.DecodeWithContext(input_ + done_, Remaining(), &errors, tagNumber, true);
    // No octets and no error means another member starts here. The cursor stays, so the next call
    // tries the same octets under its own tag.
    if (octets == 0 && !errors.IsSet()) {
        member.Reset();
        return true;
    }
    // The member's own errors replace whatever the caller's container held before.
    if (octets == 0 && errorContainer_ != nullptr) {
        *errorContainer_ = errors;
    }
    present = Take(octets, failureText);
    if (!present) {
        RecordRejectUnlessSet(errorContainer_, BACnetRejectReasonCode::kInvalidTag);
    }
    return present;
}

bool BACnetSCMemberCodec::Application(BACnetObjectBase& member, const char* failureText) {
    BACnetTag tag;
    // Only peeks at the tag: the cursor does not move, as member.Decode reads the tag again, and
    // the null container keeps a failed peek from recording anything.
    if (Remaining() == 0 || tag.Decode(input_ + done_, Remaining(), nullptr) == 0 || tag.IsContextSpecific()) {
        member.Reset();
        RecordReject(errorContainer_, Remaining() == 0 ? BACnetRejectReasonCode::kMissingRequiredParameter
                                                       : BACnetRejectReasonCode::kInvalidTag);
        return Take(0, failureText);
    }
    const std::uint16_t octets = member.Decode(input_ + done_, Remaining(), errorContainer_);
    if (octets == 0) {
        RecordRejectUnlessSet(errorContainer_, BACnetRejectReasonCode::kInvalidTag);
    }
    return Take(octets, failureText);
}

bool BACnetSCMemberCodec::WritePlain(const BACnetObjectBase& member, const char* failureText) {
    std::uint8_t* at = output_ != nullptr ? output_ + done_ : nullptr;
    return Take(member.Encode(at, Remaining(), errorContainer_), failureText);
}

bool BACnetSCMemberCodec::Write(const BACnetObjectBase& member, std::uint8_t tagNumber, const char* failureText) {
    std::uint8_t* at = output_ != nullptr ? output_ + done_ : nullptr;
    return Take(member.EncodeWithContext(at, Remaining(), errorContainer_, tagNumber), failureText);
}

}  // namespace ZyrBACnetStack
