#pragma once

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetObjectBase;
class BACnetTag;

// Reads the members of a constructed value one after the other from the
// octets of its encoding. Each step decodes one member from the octets the
// steps before it left, logs the given text at the value's log site when it
// fails and leaves the member's own record in the error container. A member
// never reads past the octets it is given, and a member that claims more is
// taken for a failure.
//
// A caller that passes no error container still gets the optional-member
// logic right: the steps then record into a container of their own.
class BACnetMemberDecoder {
public:
    BACnetMemberDecoder(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* errorContainer,
                        BACnetLogSite site);
    BACnetMemberDecoder(const BACnetMemberDecoder&) = delete;
    BACnetMemberDecoder& operator=(const BACnetMemberDecoder&) = delete;

    // A buffer with at least one octet; otherwise logs `text` (nothing when
    // it is null) and records reject reason 0.
    bool CheckArguments(const char* text);

    // A member under context tag `tagNumber` that must be there. A member
    // that fails without a record of its own leaves a reject of
    // `unrecordedReason`, so that a failure never looks like an absence.
    bool Required(BACnetObjectBase& member, std::uint8_t tagNumber, const char* failureText,
                  std::uint8_t unrecordedReason = BACnetRejectReasonCode::kOther);
    // A member under context tag `tagNumber` that may be left out: true when
    // it is there or absent (no octets left, another tag), false when it is
    // there but malformed (`malformedText`).
    bool Optional(BACnetObjectBase& member, std::uint8_t tagNumber, const char* malformedText);
    // A member in its application-tagged form, read by its own Decode; a
    // context-class tag in its place is refused with reject reason 4.
    bool Application(BACnetObjectBase& member, const char* failureText);
    // A member in whatever form its own Decode reads.
    bool Plain(BACnetObjectBase& member, const char* failureText);
    // Reads the next tag header without consuming it; false, with nothing
    // recorded, when there is none.
    bool PeekTag(BACnetTag& tag) const;

    const std::uint8_t* Position() const { return buffer_ + consumed_; }
    std::uint16_t Remaining() const { return static_cast<std::uint16_t>(length_ - consumed_); }
    std::uint16_t Consumed() const { return consumed_; }
    BACnetStackErrorContainer* Errors() const { return errorContainer_; }
    BACnetLogSite Site() const { return site_; }

    // Takes `octets` that a member decoded on its own; false when it claims
    // more than there is.
    bool Advance(std::uint16_t octets);

private:
    bool Take(std::uint16_t octets, const char* failureText, std::uint8_t unrecordedReason = BACnetRejectReasonCode::kOther);

    const std::uint8_t* buffer_;
    std::uint16_t length_;
    std::uint16_t consumed_ = 0;
    BACnetStackErrorContainer localErrors_;
    BACnetStackErrorContainer* errorContainer_;
    BACnetLogSite site_;
};

}  // namespace ZyrBACnetStack
