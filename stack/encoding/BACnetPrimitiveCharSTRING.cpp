/*
 * Holds a text as raw octets with a character set code and never converts between sets. The
 * encoded content is one octet for the code followed by the text, so the content length in tag_
 * must be the text size plus 1; Reset, SetValue and Decode keep it so, and GetEncodedLength
 * depends on it. Decode works on a local tag and takes it over after its checks have passed.
 * Encode, in contrast to the bit string's, also accepts a value that was never set.
 */
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"

#include "stack/encoding/BACnetSecretText.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValueText.h"
#include "stack/encoding/BACnetVariableLengthTag.h"
#include "stack/encoding/DebugMessage.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

namespace {

// Octets of a text shown in a log line. A character string may be a
// password, so the log shows at most its start, escaped.
constexpr std::size_t kLoggedTextOctets = 32;

}  // namespace

BACnetPrimitiveCharSTRING::BACnetPrimitiveCharSTRING() {
    BACnetPrimitiveCharSTRING::Reset();
}

// A text that SetValue refuses for its size leaves the object empty and invalid, with no other
// sign to the caller.
BACnetPrimitiveCharSTRING::BACnetPrimitiveCharSTRING(std::string_view text) {
    BACnetPrimitiveCharSTRING::Reset();
    SetValue(text, 0);
}

// Null octets with a length above 0 leave the object empty and invalid; null with length 0 goes on
// as the empty text.
BACnetPrimitiveCharSTRING::BACnetPrimitiveCharSTRING(const std::uint8_t* octets, std::uint32_t length,
                                                     std::uint8_t characterSet) {
    BACnetPrimitiveCharSTRING::Reset();
    if (octets == nullptr && length > 0) {
        BACNET_LOG_ERROR("Value is null parameters");
        return;
    }
    const std::string_view text =
        octets == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(octets), length);
    SetValue(text, characterSet);
}

BACnetPrimitiveCharSTRING::BACnetPrimitiveCharSTRING(const BACnetPrimitiveCharSTRING& other)
    : BACnetValue(other), text_(other.text_), characterSet_(other.characterSet_) {}

BACnetPrimitiveCharSTRING& BACnetPrimitiveCharSTRING::operator=(const BACnetPrimitiveCharSTRING& other) {
    if (this != &other) {
        text_ = other.text_;
        characterSet_ = other.characterSet_;
        // Brings the valid flag and the source's tag, whose length already counts the text copied
        // above.
        BACnetPrimitiveBase::operator=(other);
    }
    return *this;
}

// Read from tag_ rather than from text_, so a change of the text must be followed by
// SetContentLength.
std::uint16_t BACnetPrimitiveCharSTRING::GetEncodedLength() const {
    return EncodedLengthWithContent(tag_);
}

void BACnetPrimitiveCharSTRING::Reset() {
    BACnetPrimitiveBase::Reset();
    tag_.SetTagNumber(BACnetStackDatatype::kCharacterString);
    // The one octet is the character set, which is present even when the text is empty. This is
    // what lets Encode write a value that was never set.
    SetContentLength(tag_, 1);
    text_.clear();
    characterSet_ = 0;
}

// Compares octets, not characters: the same wording under two character set codes is unequal.
bool BACnetPrimitiveCharSTRING::IsEqual(const BACnetObjectBase* other) const {
    const auto* characterString = AsSameDatatype(*this, other);
    return characterString != nullptr && characterString->characterSet_ == characterSet_ &&
           characterString->text_ == text_;
}

std::string BACnetPrimitiveCharSTRING::GetName() const {
    return "CharacterString";
}

std::string BACnetPrimitiveCharSTRING::GetValueText() const {
    return text_;
}

bool BACnetPrimitiveCharSTRING::GetAttributes(RenderableAttributes& attributes) const {
    BACnetPrimitiveBase::GetAttributes(attributes);
    // Counts octets of text, without the character set octet, so characters of several octets make
    // it larger than the number of characters.
    attributes["length"] = UInt64ToString(text_.size());
    attributes["encoding"] = UInt64ToString(characterSet_);
    return true;
}

// Hands over text_ alone. The tag with its content length and the valid flag still describe the
// earlier value until the next SetValue, Reset or Decode.
void BACnetPrimitiveCharSTRING::WipeText() {
    BACnetSecretText::Wipe(text_);
}

// The checks come before the first write, so a refused call makes the value invalid but keeps its
// old text, character set and content length. A text that is too long is refused without a log
// line, a bad character set with one.
bool BACnetPrimitiveCharSTRING::SetValue(std::string_view text, std::int32_t characterSet) {
    if (text.size() > kMaxSetLength) {
        SetValid(false);
        return false;
    }
    // A negative code reads as a large one and is refused with it.
    const auto code = static_cast<std::uint32_t>(characterSet);
    // For example, -1 has become 4294967295 here.
    if (code > kMaxCharacterSet) {
        BACNET_LOG_ERROR("Invalid character string encoding=[%u], must be between 0 and %u inclusively", code,
                         kMaxCharacterSet);
        SetValid(false);
        return false;
    }
    text_.assign(text);
    characterSet_ = code;
    // The added 1 is the character set octet: "abc" gives a content length of 4.
    SetContentLength(tag_, static_cast<std::uint32_t>(text_.size() + 1));
    SetValid(true);
    return true;
}

// With character set 0, the content 00 41 42 has length 3, so the text length is 2, which fits the
// 3 - 1 octets left, and the text is "AB". After Reset, a failure leaves the text empty and the
// object invalid.
std::uint16_t BACnetPrimitiveCharSTRING::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        // Nothing to read is a malformed request, as for every primitive.
        BACNET_LOG_ERROR("Invalid parameters ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    Reset();
    BACnetTag tag;
    const std::uint16_t tagOctets = DecodeContentTag(buffer, length, errorContainer, BACnetStackDatatype::kCharacterString,
                                                     BACNET_LOG_SITE, "Could not extract BACnet Tag", tag);
    if (tagOctets == 0) {
        return 0;
    }
    const std::uint32_t available = OctetsAfter(length, tagOctets);
    // Makes sure that the octet read next lies inside the buffer, whatever content length the tag
    // claims.
    if (available == 0) {
        BACNET_LOG_ERROR("CharacterString truncated - missing encoding octet");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    const std::uint8_t characterSet = buffer[tagOctets];
    if (characterSet > kMaxCharacterSet) {
        BACNET_LOG_ERROR("Malformed packet, character set=[%u] is not one defined by cl. 20.2.9",
                         static_cast<unsigned>(characterSet));
        RecordReject(errorContainer, BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    characterSet_ = characterSet;
    const std::uint32_t contentLength = tag.GetLengthValueType();
    // Must precede the subtraction below, where 0 - 1 would wrap to 4294967295.
    if (contentLength == 0) {
        BACNET_LOG_ERROR("Malformed packet, string length <= 0, [%d]", static_cast<int>(contentLength));
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    const std::uint32_t textLength = contentLength - 1;
    // Compares the 32-bit length from the tag with what really follows the character set octet.
    // Passing it also means that the returned sum fits in 16 bits.
    if (textLength > available - 1) {
        BACNET_LOG_ERROR("Not enough bytes to read");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    // The explicit length means that no terminator is needed and zero octets within the text are
    // kept.
    text_.assign(reinterpret_cast<const char*>(buffer + tagOctets + 1), textLength);
    tag_ = tag;
    SetContentLength(tag_, contentLength);
    SetValid(true);
    return static_cast<std::uint16_t>(tagOctets + contentLength);
}

std::uint16_t BACnetPrimitiveCharSTRING::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                BACnetStackErrorContainer* errorContainer) const {
    // The valid flag is not required: a value never set is the empty text.
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE, nullptr)) {
        return 0;
    }
    // Even the empty text needs two octets, one for the tag and one for the character set.
    if (capacity == 1) {
        BACNET_LOG_ERROR("Not enough space to encode this object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    // A value never set has a tag marked not valid. Marking a copy as valid lets it be encoded
    // while this const object keeps its own flags.
    BACnetTag tag = tag_;
    tag.SetValid(true);
    const std::uint16_t tagOctets = tag.Encode(buffer, capacity, errorContainer);
    if (tagOctets == 0) {
        BACNET_LOG_ERROR("size<=0");
        // Short of room for the tag itself: the caller may retry with more.
        RecordAbort(errorContainer, capacity < tag.GetEncodedLength() ? BACnetAbortReasonCode::kSegmentationNotSupported
                                                                       : BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::size_t contentLength = text_.size() + 1;
    // Uses the size of the text itself, which is what the copy below writes. The tag is already in
    // the buffer at this point, so after a return of 0 the buffer's contents must not be sent.
    if (contentLength > OctetsAfter(capacity, tagOctets)) {
        BACNET_LOG_ERROR("Error_insufficient_space. max_length=[%d], message_offset=[%d], value.size+encoding=[%d]",
                         static_cast<int>(capacity), static_cast<int>(tagOctets), static_cast<int>(contentLength));
        BACNET_LOG_ERROR("Value=[%s]", EscapeForLog(text_, kLoggedTextOctets).c_str());
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    std::uint8_t* const content = buffer + tagOctets;
    content[0] = static_cast<std::uint8_t>(characterSet_);
    // The octets go out as held; the code written before them tells the receiver how to read them.
    std::copy(text_.begin(), text_.end(), content + 1);
    return static_cast<std::uint16_t>(tagOctets + contentLength);
}

}  // namespace ZyrBACnetStack
