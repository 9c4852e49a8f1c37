#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Reads and writes the context-tagged members of the BACnet/SC value classes
// one after the other: each member starts where the one before it ended,
// never reads or writes past the octets given, and a failing member logs the
// text given under the value's method (nothing when the text is null) and
// leaves its own record in the error container.
class BACnetSCMemberCodec {
public:
    // Decodes from `buffer`, `length` octets.
    BACnetSCMemberCodec(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* errorContainer,
                        const char* method);
    // Encodes into `buffer`, `capacity` octets.
    BACnetSCMemberCodec(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* errorContainer,
                        const char* method);
    BACnetSCMemberCodec(const BACnetSCMemberCodec&) = delete;
    BACnetSCMemberCodec& operator=(const BACnetSCMemberCodec&) = delete;

    // Decoding: a buffer with at least one octet; otherwise logs `text`
    // (nothing when it is null) and records reject reason 0.
    bool CheckArguments(const char* text);
    // A member that must be there.
    bool Required(BACnetObjectBase& member, std::uint8_t tagNumber, const char* failureText);
    // A member that may be left out: true when it is there (`present` set)
    // or absent (member reset); false when it starts but is malformed.
    bool Optional(BACnetObjectBase& member, std::uint8_t tagNumber, bool& present, const char* failureText);
    // A member in its application-tagged form that must be there; a context
    // tag in its place is refused with reject reason 4.
    bool Application(BACnetObjectBase& member, const char* failureText);
    // Writes `member` under its context tag.
    bool Write(const BACnetObjectBase& member, std::uint8_t tagNumber, const char* failureText);
    // Writes `member` in its own (application-tagged) form.
    bool WritePlain(const BACnetObjectBase& member, const char* failureText);

    // Octets read or written so far.
    std::uint16_t Done() const { return done_; }
    BACnetStackErrorContainer* Errors() const { return errorContainer_; }

private:
    bool Take(std::uint16_t octets, const char* failureText);
    std::uint16_t Remaining() const { return static_cast<std::uint16_t>(length_ - done_); }

    const std::uint8_t* input_ = nullptr;
    std::uint8_t* output_ = nullptr;
    std::uint16_t length_;
    std::uint16_t done_ = 0;
    BACnetStackErrorContainer* errorContainer_;
    const char* method_;
};

}  // namespace ZyrBACnetStack
