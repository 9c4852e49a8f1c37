#pragma once

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetObjectBase;

// Writes the members of a constructed value one after the other, each into
// the room the members before it left, and counts the octets written.
//
// What a failing member leaves in the error container depends on the value:
// kKeepMemberRecord keeps the member's own record; kAbortOther records abort
// reason 0 (other) in its place, except that a lack of room (abort reason 4)
// always stands, so that the caller can retry with more room or segment.
class BACnetMemberEncoder {
public:
    enum class FailureRecord : std::uint8_t { kKeepMemberRecord, kAbortOther };
    // Which of the argument checks write a log line besides their record.
    enum class ArgumentLog : std::uint8_t { kAll, kInvalidOnly };

    BACnetMemberEncoder(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* errorContainer,
                        BACnetLogSite site);
    BACnetMemberEncoder(const BACnetMemberEncoder&) = delete;
    BACnetMemberEncoder& operator=(const BACnetMemberEncoder&) = delete;

    // The checks every encoder makes first: a buffer ("Invalid parameters",
    // abort reason 0), some room ("Out of buffer space, segmentation not
    // supported", abort reason 4) and a valid value (`invalidText`, abort
    // reason 0).
    bool CheckArguments(bool valid, const char* invalidText, ArgumentLog log = ArgumentLog::kAll);

    // A member under context tag `tagNumber`. `failureText` is logged when
    // it writes nothing (nothing is logged when it is null).
    bool Context(const BACnetObjectBase& member, std::uint8_t tagNumber, const char* failureText,
                 FailureRecord record);
    // A member in its own form (application-tagged primitives).
    bool Plain(const BACnetObjectBase& member, const char* failureText, FailureRecord record);
    // An opening or closing tag of `tagNumber` (a one- or two-octet header).
    bool Bracket(std::uint8_t tagNumber, bool opening, const char* failureText);

    // Whether the container holds a lack of room (abort reason 4).
    static bool IsOutOfRoom(const BACnetStackErrorContainer* errorContainer);

    std::uint8_t* Position() const { return buffer_ + written_; }
    std::uint16_t Room() const { return static_cast<std::uint16_t>(capacity_ - written_); }
    std::uint16_t Written() const { return written_; }
    BACnetStackErrorContainer* Errors() const { return errorContainer_; }
    BACnetLogSite Site() const { return site_; }

    // Takes `octets` that a member wrote on its own; a result of 0 or more
    // than the room is a failure, handled as for the other members.
    bool Take(std::uint16_t octets, const char* failureText, FailureRecord record);

private:
    std::uint8_t* buffer_;
    std::uint16_t capacity_;
    std::uint16_t written_ = 0;
    BACnetStackErrorContainer localErrors_;
    BACnetStackErrorContainer* errorContainer_;
    BACnetLogSite site_;
};

}  // namespace ZyrBACnetStack
