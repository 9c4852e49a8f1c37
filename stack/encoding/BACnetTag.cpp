/*
 * Converts BACnet tags between their octets and a number, a class and a length/value/type, and
 * checks the tag structure of whole runs of values. The first octet holds the tag number in its
 * high four bits, the class in bit 0x08 and the length/value/type in its low three; larger numbers
 * spill into further octets. GetEncodedLength and Encode choose the form by the same thresholds,
 * so the size asked for matches the size written. Decode is the base of the structure walk and of
 * the two bracket checks. It reads the tag alone and does not check that the content follows.
 */
#include "stack/encoding/BACnetTag.h"

#include "stack/encoding/BACnetBigEndian.h"
#include "stack/encoding/DebugMessage.h"

#include <array>

namespace ZyrBACnetStack {

namespace {

// In the high four bits, 15 says that the tag number is in the next octet, so numbers from 15 up
// take that form.
constexpr std::uint8_t kExtendedTagNumber = 0x0F;
// In the low three bits, 5 says that the length follows, so only 0 to 4 can be written there as
// lengths.
constexpr std::uint8_t kExtendedLength = 5;
// As the first length octet, 254 and 255 announce two or four more octets, which leaves 253 as the
// longest length written in one.
constexpr std::uint8_t kLengthInTwoOctets = 254;
constexpr std::uint8_t kLengthInFourOctets = 255;
constexpr std::uint8_t kApplicationBoolean = 1;

}  // namespace

// A constructor has no result to return: a refused number 255 is logged and the members keep their
// initial values.
BACnetTag::BACnetTag(std::uint8_t tagNumber, TagClass tagClass, std::uint32_t lengthValueType) {
    Set(tagNumber, tagClass, lengthValueType);
}

bool BACnetTag::Set(std::uint8_t tagNumber, TagClass tagClass, std::uint32_t lengthValueType) {
    if (tagNumber == kReservedTagNumber) {
        BACNET_LOG_ERROR("tagNumber 255 is reserved by ASHRAE (cl. 20.2.1.2) and cannot be set");
        return false;
    }
    tagNumber_ = tagNumber;
    // The class has to be set before the length, because SetLengthValueType reads it to decide
    // what 5 to 7 mean.
    SetClass(tagClass);
    SetLengthValueType(lengthValueType);
    SetValid(true);
    return true;
}

bool BACnetTag::SetTagNumber(std::uint8_t tagNumber) {
    if (tagNumber == kReservedTagNumber) {
        BACNET_LOG_ERROR("tagNumber 255 is reserved by ASHRAE (cl. 20.2.1.2) and cannot be set");
        return false;
    }
    tagNumber_ = tagNumber;
    return true;
}

// Does not work out the extended-length flag again, so after a change of class a value of 5 to 7
// has to be set anew.
void BACnetTag::SetClass(TagClass tagClass) {
    SetFlag(kFlagContext, tagClass != kApplication);
}

void BACnetTag::SetLengthValueType(std::uint32_t lengthValueType) {
    lengthValueType_ = lengthValueType;
    if (lengthValueType > kClosingTagValue) {
        SetExtendedLength(true);
    } else if (lengthValueType < kExtendedLength) {
        SetExtendedLength(false);
    } else {
        // On an application tag 6 and 7 are plain lengths and need a length octet. On a context
        // tag they mark opening and closing, so the flag stays off.
        SetExtendedLength(!IsContextSpecific());
    }
}

// Tag number 20 with length 300 takes 2 + 3 = 5 octets. The longest tag is 2 + 5 = 7.
std::uint16_t BACnetTag::GetEncodedLength() const {
    std::uint16_t octets = tagNumber_ >= kExtendedTagNumber ? 2 : 1;
    if (IsOpeningTag() || IsClosingTag() || lengthValueType_ < kExtendedLength) {
        return octets;
    }
    if (lengthValueType_ < kLengthInTwoOctets) {
        return static_cast<std::uint16_t>(octets + 1);
    }
    if (lengthValueType_ <= 0xFFFF) {
        return static_cast<std::uint16_t>(octets + 3);
    }
    return static_cast<std::uint16_t>(octets + 5);
}

// Returns the octets the tag takes, or 0 on failure. Nothing is recorded in the container, so the
// result is a caller's only sign. The members are reset first and set only at the end, so a failed
// decoding never leaves half a tag or the previous one.
std::uint16_t BACnetTag::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                BACnetStackErrorContainer* /*errorContainer*/) {
    Reset();
    if (buffer == nullptr || length == 0) {
        return 0;
    }
    const std::uint8_t first = buffer[0];
    std::uint8_t tagNumber = static_cast<std::uint8_t>(first >> 4);
    const bool context = (first & 0x08) != 0;
    std::uint32_t lengthValueType = first & 0x07U;
    std::size_t position = 1;

    if (tagNumber == kExtendedTagNumber) {
        if (length < 2) {
            return 0;
        }
        if (buffer[1] == kReservedTagNumber) {
            BACNET_LOG_ERROR("tagNumber octet is 255, which is reserved by ASHRAE (cl. 20.2.1.2)");
            return 0;
        }
        tagNumber = buffer[1];
        position = 2;
    }

    bool extended = false;
    if (lengthValueType == kExtendedLength) {
        extended = true;
        if (position >= length) {
            return 0;
        }
        // From here `position` is at most `length`, so the subtraction below cannot go negative.
        // The octets 0x2D 0xFE 0x01 0x2C give context tag 2, length 300 and a result of 4.
        const std::uint8_t lengthOctet = buffer[position++];
        std::size_t followingOctets = 0;
        if (lengthOctet == kLengthInTwoOctets) {
            followingOctets = 2;
        } else if (lengthOctet == kLengthInFourOctets) {
            followingOctets = 4;
        }
        if (followingOctets == 0) {
            lengthValueType = lengthOctet;
        } else {
            if (length - position < followingOctets) {
                return 0;
            }
            lengthValueType = static_cast<std::uint32_t>(ReadBigEndian(buffer + position, followingOctets));
            position += followingOctets;
        }
    }

    tagNumber_ = tagNumber;
    SetFlag(kFlagContext, context);
    // The flag tells 0x2E, opening tag 2, from 0x2D 0x06, context tag 2 with six content octets;
    // the number is 6 in both.
    SetFlag(kFlagExtendedLength, extended);
    lengthValueType_ = lengthValueType;
    SetValid(true);
    return static_cast<std::uint16_t>(position);
}

// Returns how many octets form complete values with matching brackets. The walk ends at the end of
// the input or before a closing tag that was not opened inside it, so it can measure the inside of
// a constructed value. For 0x3E 0x21 0x05 0x3F 0x4F the result is 4. Empty input gives 0, which is
// not a failure.
std::optional<std::uint16_t> BACnetTag::WellFormedLength(const std::uint8_t* buffer, std::uint16_t length) {
    if (buffer == nullptr && length != 0) {
        return std::nullopt;
    }
    // The tag numbers of the brackets still open, innermost last. A fixed array instead of
    // recursion bounds the stack used, however deeply the input nests.
    std::array<std::uint8_t, kMaxWalkDepth> open{};
    std::size_t depth = 0;
    std::uint32_t position = 0;
    while (position < length) {
        BACnetTag tag;
        const std::uint16_t header =
            tag.Decode(buffer + position, static_cast<std::uint16_t>(length - position), nullptr);
        if (header == 0) {
            return std::nullopt;
        }
        if (tag.IsClosingTag()) {
            if (depth == 0) {
                break;
            }
            // Brackets must close in reverse order: after opening 1 and then 2, closing 1 is
            // malformed.
            if (open[--depth] != tag.GetTagNumber()) {
                return std::nullopt;
            }
            position += header;
            continue;
        }
        if (tag.IsOpeningTag()) {
            if (depth == open.size()) {
                return std::nullopt;
            }
            open[depth++] = tag.GetTagNumber();
            position += header;
            continue;
        }
        std::uint32_t content = tag.GetLengthValueType();
        // Without a length octet an application tag can only say 0 to 4, so 6 or 7 here is
        // malformed.
        if (!tag.IsContextSpecific() && !tag.IsExtendedLength()) {
            if (content > kExtendedLength) {
                return std::nullopt;
            }
            // The value of a boolean sits in the tag itself: 0x11 is true and has no content
            // octets to step over.
            if (tag.GetTagNumber() == kApplicationBoolean) {
                if (content > 1) {
                    return std::nullopt;
                }
                content = 0;
            }
        }
        // The header lies within the input, so the right side cannot wrap. This also keeps the sum
        // below from overflowing, even for a length near 4294967295.
        if (content > length - position - header) {
            return std::nullopt;
        }
        position += header + content;
    }
    // The input ended with a bracket still open.
    if (depth != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(position);
}

std::uint16_t BACnetTag::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                BACnetStackErrorContainer* /*errorContainer*/) const {
    if (buffer == nullptr || capacity == 0 || !IsValid()) {
        return 0;
    }
    // The one room check for all the writes below, made before the first of them.
    const std::uint16_t required = GetEncodedLength();
    if (capacity < required) {
        BACNET_LOG_ERROR("Insufficient buffer capacity to encode the tag: required=[%u] available=[%u]",
                         static_cast<unsigned>(required), static_cast<unsigned>(capacity));
        return 0;
    }
    if (tagNumber_ == kReservedTagNumber) {
        BACNET_LOG_ERROR("tagNumber 255 is reserved by ASHRAE (cl. 20.2.1.2) and cannot be encoded");
        return 0;
    }

    std::size_t position = 1;
    std::uint8_t first = IsContextSpecific() ? 0x08 : 0x00;
    if (tagNumber_ >= kExtendedTagNumber) {
        // Context tag 20 as an opening tag becomes 0xFE 0x14: 15 in the high bits, 0x08 for
        // context, 6 below, then the number.
        first = static_cast<std::uint8_t>(first | (kExtendedTagNumber << 4));
        buffer[position++] = tagNumber_;
    } else {
        first = static_cast<std::uint8_t>(first | (tagNumber_ << 4));
    }

    if (IsOpeningTag() || IsClosingTag() || lengthValueType_ < kExtendedLength) {
        buffer[0] = static_cast<std::uint8_t>(first | lengthValueType_);
        return static_cast<std::uint16_t>(position);
    }

    // Length 253 is written as one octet. Length 254 becomes 0xFE 0x00 0xFE, because a lone 254
    // would be read as the two-octet marker.
    buffer[0] = static_cast<std::uint8_t>(first | kExtendedLength);
    std::size_t lengthOctets = 0;
    if (lengthValueType_ < kLengthInTwoOctets) {
        buffer[position++] = static_cast<std::uint8_t>(lengthValueType_);
    } else if (lengthValueType_ <= 0xFFFF) {
        buffer[position++] = kLengthInTwoOctets;
        lengthOctets = 2;
    } else {
        buffer[position++] = kLengthInFourOctets;
        lengthOctets = 4;
    }
    WriteBigEndian(buffer + position, lengthOctets, lengthValueType_);
    position += lengthOctets;
    return static_cast<std::uint16_t>(position);
}

std::uint16_t BACnetTag::DecodeAndCheckOpeningTag(const std::uint8_t* buffer, std::uint16_t length,
                                                  BACnetStackErrorContainer* errorContainer,
                                                  std::uint8_t tagNumber) {
    return DecodeAndCheckBracket(buffer, length, errorContainer, tagNumber, kOpeningTagValue,
                                 BACNET_LOG_SITE);
}

std::uint16_t BACnetTag::DecodeAndCheckClosingTag(const std::uint8_t* buffer, std::uint16_t length,
                                                  BACnetStackErrorContainer* errorContainer,
                                                  std::uint8_t tagNumber) {
    return DecodeAndCheckBracket(buffer, length, errorContainer, tagNumber, kClosingTagValue,
                                 BACNET_LOG_SITE);
}

// Shared by both checks; `site` is passed in so that a refusal is logged at the calling method. A
// tag of the wrong kind or number gives 0 and is marked not valid, though its decoded members stay
// readable.
std::uint16_t BACnetTag::DecodeAndCheckBracket(const std::uint8_t* buffer, std::uint16_t length,
                                               BACnetStackErrorContainer* errorContainer, std::uint8_t tagNumber,
                                               std::uint32_t bracket, BACnetLogSite site) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR_AT(site, "Invalid parameters ");
        SetValid(false);
        return 0;
    }
    const std::uint16_t octets = Decode(buffer, length, errorContainer);
    if (octets == 0) {
        BACNET_LOG_ERROR_AT(site, "Error Decoding tag ");
        SetValid(false);
        return 0;
    }
    if (!IsBracket(bracket) || tagNumber_ != tagNumber) {
        BACNET_LOG_ERROR_AT(site,
                            bracket == kOpeningTagValue ? "Not an opening tag with the correct tag number=[%u]"
                                                        : "Not a closing tag with the correct tag number=[%u]",
                            static_cast<unsigned>(tagNumber));
        SetValid(false);
        return 0;
    }
    return octets;
}

}  // namespace ZyrBACnetStack
