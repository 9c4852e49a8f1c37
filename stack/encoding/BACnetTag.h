#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetStackErrorContainer;

// One tag header of the BACnet encoding (ANSI/ASHRAE 135 clause 20.2.1): tag
// number 0 to 254, application or context-specific class, and the
// length/value/type field, with the extended tag number and the extended
// length forms. Opening and closing tags are context tags with the
// length/value/type 6 and 7 written in the tag octet itself.
//
// A plain value. The codec never writes to an error container: it reports a
// failure by its result (and, where that helps, a log line) and leaves the
// reason to the value class that called it.
class BACnetTag {
    BACNET_LOG_CLASS(BACnetTag)
public:
    enum TagClass : std::uint8_t { kApplication = 0, kContextSpecific = 1 };

    static constexpr std::uint8_t kReservedTagNumber = 255;
    static constexpr std::uint32_t kOpeningTagValue = 6;
    static constexpr std::uint32_t kClosingTagValue = 7;
    // The longest header: extended tag number plus a four-octet length.
    static constexpr std::uint16_t kMaxHeaderLength = 7;
    // The deepest nesting of opening tags WellFormedLength follows.
    static constexpr std::uint8_t kMaxWalkDepth = 32;

    BACnetTag() = default;
    // Runs Set; a refused tag number leaves the tag invalid.
    BACnetTag(std::uint8_t tagNumber, TagClass tagClass, std::uint32_t lengthValueType);

    void Reset() { *this = BACnetTag(); }
    // Stores all three and marks the tag valid; refuses tag number 255.
    bool Set(std::uint8_t tagNumber, TagClass tagClass, std::uint32_t lengthValueType);
    bool SetTagNumber(std::uint8_t tagNumber);
    // Any class other than application counts as context-specific.
    void SetClass(TagClass tagClass);
    // Stores the value and derives the extended-length bit from it: set above
    // 7, clear below 5, and for 5 to 7 set in the application class and clear
    // in the context class (where 6 and 7 are opening and closing tags).
    void SetLengthValueType(std::uint32_t lengthValueType);
    // Variable-length values mark a context length of 6 or 7 as a length.
    void SetExtendedLength(bool extended) { SetFlag(kFlagExtendedLength, extended); }
    void SetValid(bool valid) { SetFlag(kFlagValid, valid); }

    bool IsValid() const { return (flags_ & kFlagValid) != 0; }
    std::uint8_t GetTagNumber() const { return tagNumber_; }
    TagClass GetClass() const { return IsContextSpecific() ? kContextSpecific : kApplication; }
    bool IsContextSpecific() const { return (flags_ & kFlagContext) != 0; }
    bool IsExtendedLength() const { return (flags_ & kFlagExtendedLength) != 0; }
    std::uint32_t GetLengthValueType() const { return lengthValueType_; }
    // A context tag with that number, opening and closing tags included.
    bool IsContextTag(std::uint8_t tagNumber) const { return IsContextSpecific() && tagNumber_ == tagNumber; }
    bool IsOpeningTag() const { return IsBracket(kOpeningTagValue); }
    bool IsOpeningTag(std::uint8_t tagNumber) const { return IsOpeningTag() && tagNumber_ == tagNumber; }
    bool IsClosingTag() const { return IsBracket(kClosingTagValue); }
    bool IsClosingTag(std::uint8_t tagNumber) const { return IsClosingTag() && tagNumber_ == tagNumber; }

    // Octets that Encode writes.
    std::uint16_t GetEncodedLength() const;

    // Reads one tag header; returns its octets (1 to 7), 0 when the header is
    // cut short or malformed. The error container is left untouched.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length, BACnetStackErrorContainer* errorContainer);
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* errorContainer) const;
    // Walks the tagged values at the start of `buffer`: the octets up to the
    // end of `length`, or up to (not including) the first closing tag that
    // closes no opening tag of the walk, when every tag on the way is well
    // formed (its header and content within the octets, no application tag
    // with the opening or closing form, an application BOOLEAN of 0 or 1)
    // and every opening tag is closed by the closing tag of its number, at
    // most kMaxWalkDepth deep; nothing otherwise. What the values mean is
    // not looked at.
    static std::optional<std::uint16_t> WellFormedLength(const std::uint8_t* buffer, std::uint16_t length);

    // Decode, then require an opening (closing) tag with that number.
    std::uint16_t DecodeAndCheckOpeningTag(const std::uint8_t* buffer, std::uint16_t length,
                                           BACnetStackErrorContainer* errorContainer, std::uint8_t tagNumber);
    std::uint16_t DecodeAndCheckClosingTag(const std::uint8_t* buffer, std::uint16_t length,
                                           BACnetStackErrorContainer* errorContainer, std::uint8_t tagNumber);

private:
    static constexpr std::uint8_t kFlagValid = 0x01;
    static constexpr std::uint8_t kFlagContext = 0x02;
    static constexpr std::uint8_t kFlagExtendedLength = 0x04;

    void SetFlag(std::uint8_t flag, bool on) {
        flags_ = static_cast<std::uint8_t>(on ? (flags_ | flag) : (flags_ & ~flag));
    }
    std::uint16_t DecodeAndCheckBracket(const std::uint8_t* buffer, std::uint16_t length,
                                        BACnetStackErrorContainer* errorContainer, std::uint8_t tagNumber,
                                        std::uint32_t bracket, BACnetLogSite site);
    bool IsBracket(std::uint32_t value) const {
        return IsContextSpecific() && !IsExtendedLength() && lengthValueType_ == value;
    }

    std::uint8_t flags_ = 0;
    std::uint8_t tagNumber_ = 0;
    std::uint32_t lengthValueType_ = 0;
};

}  // namespace ZyrBACnetStack
