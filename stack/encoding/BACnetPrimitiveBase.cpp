/*
 * Shared steps for values that carry their own tag in tag_, which holds the class, the number and
 * the content length. DecodeWithContext looks at the tag first and then hands the same buffer to
 * the derived Decode; EncodeWithContext checks the tag and then calls the derived Encode. For
 * numeric values, DecodeNumericHeader builds on DecodeOwnTag and returns where the content starts,
 * while EncodeNumeric writes tag and content together. Decoding failures are recorded as rejects
 * and encoding failures as aborts, and both return 0 octets.
 */
#include "stack/encoding/BACnetPrimitiveBase.h"

#include "stack/encoding/BACnetBigEndian.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <array>
#include <charconv>

namespace ZyrBACnetStack {

namespace {

// Indexed directly by datatype number, so the order must follow those numbers. An entry missing at
// the end would still compile and leave a null label.
constexpr std::array<const char*, BACnetStackDatatype::kPrimitiveCount> kDatatypeLabels = {
    "Null", "Boolean", "UnsignedInteger", "SignedInteger", "Real", "Double", "OctetString",
    "CharacterString", "BitString", "Enumerated", "Date", "Time", "BACnetObjectIdentifier",
};

template <typename Integer>
std::string ToDecimal(Integer value) {
    // The longest text, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // its error code needs no test. It writes no terminator, hence the string built up to
    // result.ptr.
    std::array<char, 16> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

}  // namespace

std::string IntToString(std::int32_t value) {
    return ToDecimal(value);
}

std::string UIntToString(std::uint32_t value) {
    return ToDecimal(value);
}

BACnetPrimitiveBase::BACnetPrimitiveBase() {
    tag_.SetClass(BACnetTag::kApplication);
}

BACnetPrimitiveBase::BACnetPrimitiveBase(const BACnetPrimitiveBase& other) : BACnetObjectBase(other), tag_(other.tag_) {}

BACnetPrimitiveBase& BACnetPrimitiveBase::operator=(const BACnetPrimitiveBase& other) {
    if (this != &other) {
        BACnetObjectBase::operator=(other);
        tag_ = other.tag_;
        // Runs after the tag copy so that the object's flag and the tag's valid bit both follow
        // the source's object flag.
        SetValid(other.IsValid());
    }
    return *this;
}

std::uint16_t BACnetPrimitiveBase::GetContextTag() const {
    return tag_.IsContextSpecific() ? tag_.GetTagNumber() : kNoContextTag;
}

// The class goes back to application, so a context tag set earlier is lost and SetContextTag must
// be called again. Overrides call this first and then replace tag number 0 with their own.
void BACnetPrimitiveBase::Reset() {
    BACnetObjectBase::Reset();
    tag_.Reset();
    tag_.SetTagNumber(0);
    tag_.SetClass(BACnetTag::kApplication);
}

void BACnetPrimitiveBase::SetContextTag(std::uint8_t tagNumber) {
    tag_.SetTagNumber(tagNumber);
    tag_.SetClass(BACnetTag::kContextSpecific);
}

void BACnetPrimitiveBase::SetValid(bool valid) {
    BACnetObjectBase::SetValid(valid);
    tag_.SetValid(valid);
}

// With `optional`, a return of 0 does not by itself mean an absent field: an unreadable tag or a
// failed Decode is recorded all the same, so the error container tells the two apart. For example,
// asking for optional tag 2 when the buffer starts with context tag 3 gives 0 and no record, and
// the caller can try the same octets as the next field.
std::uint16_t BACnetPrimitiveBase::DecodeWithContext(const std::uint8_t* buffer, std::uint16_t length,
                                                     BACnetStackErrorContainer* errorContainer,
                                                     std::uint8_t tagNumber, bool optional) {
    if (buffer == nullptr || length == 0) {
        if (!optional) {
            BACNET_LOG_ERROR("Missing required parameter");
            RecordReject(errorContainer, BACnetRejectReasonCode::kMissingRequiredParameter);
        }
        return 0;
    }

    // Virtual, so the derived value is cleared too. From here on a return of 0 means the earlier
    // value is gone, and tag_ may hold the tag of some other field. A missing buffer returned
    // above, leaving the object as it was.
    Reset();
    if (tag_.Decode(buffer, length, errorContainer) == 0) {
        BACNET_LOG_ERROR("Could not decode the tag");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!tag_.IsContextTag(tagNumber)) {
        if (!optional) {
            BACNET_LOG_ERROR("Invalid Tag Number");
            RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        }
        return 0;
    }
    // The number matches, but opening and closing tags bracket constructed data and have no
    // primitive content of their own.
    if (tag_.IsOpeningTag() || tag_.IsClosingTag()) {
        if (!optional) {
            BACNET_LOG_ERROR("Invalid tag, decoded an opening or closing tag when this is a primitive");
            RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        }
        return 0;
    }

    // Starts again at the first octet, because Decode reads the tag itself; its result therefore
    // counts tag and content. Passing the octets after the tag would make it read content as a
    // tag.
    const std::uint16_t octets = Decode(buffer, length, errorContainer);
    if (octets == 0) {
        BACNET_LOG_ERROR("Could not decode the primitive");
        // kOther is just the fallback for a Decode that recorded no reason of its own.
        RecordRejectUnlessSet(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    return octets;
}

// Being const, it cannot put the tag in place itself, so a primitive still carrying its
// application tag is refused with an abort.
std::uint16_t BACnetPrimitiveBase::EncodeWithContext(std::uint8_t* buffer, std::uint16_t capacity,
                                                     BACnetStackErrorContainer* errorContainer,
                                                     std::uint8_t tagNumber) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer,
                              BACNET_LOG_SITE, "Invalid primitive")) {
        return 0;
    }
    if (!tag_.IsContextTag(tagNumber)) {
        BACNET_LOG_ERROR("Invalid tag");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::uint16_t octets = Encode(buffer, capacity, errorContainer);
    if (octets == 0) {
        BACNET_LOG_ERROR("Error encoding primitive");
        RecordAbortUnlessSet(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    return octets;
}

bool BACnetPrimitiveBase::GetAttributes(RenderableAttributes& attributes) const {
    const std::uint8_t datatype = GetDatatype();
    attributes["datatype"] = UIntToString(datatype);
    // Guards the table index; a datatype beyond the primitives is shown by its number alone.
    if (datatype < BACnetStackDatatype::kPrimitiveCount) {
        attributes["datatypeLabel"] = kDatatypeLabels[datatype];
    }
    if (tag_.IsContextSpecific()) {
        attributes["context"] = UIntToString(tag_.GetTagNumber());
    }
    return true;
}

bool BACnetPrimitiveBase::GetAttributesWithValue(RenderableAttributes& attributes) const {
    // The qualified name avoids virtual dispatch, so a derived GetAttributes can call this helper
    // without ending up in itself again.
    BACnetPrimitiveBase::GetAttributes(attributes);
    attributes["value"] = GetValueText();
    return true;
}

// The caller passes its own log site, so messages point to the derived Decode. The buffer check
// precedes Reset: without octets the object keeps its value, while a bad tag leaves it reset.
std::uint16_t BACnetPrimitiveBase::DecodeOwnTag(const std::uint8_t* buffer, std::uint16_t length,
                                                BACnetStackErrorContainer* errorContainer, BACnetLogSite site,
                                                const char* tagFailureText) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR_AT(site, "Invalid parameters ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    Reset();
    const std::uint16_t header = tag_.Decode(buffer, length, errorContainer);
    if (header == 0) {
        BACNET_LOG_ERROR_AT(site, "%s", tagFailureText);
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    return header;
}

std::uint16_t BACnetPrimitiveBase::DecodeNumericHeader(const std::uint8_t* buffer, std::uint16_t length,
                                                       BACnetStackErrorContainer* errorContainer,
                                                       const NumericForm& form) {
    const std::uint16_t header = DecodeOwnTag(buffer, length, errorContainer, form.site, form.tagFailureText);
    if (header == 0) {
        return 0;
    }
    // Reset already made the object invalid; this brings the valid bit of the tag just read into
    // line with it.
    const auto failure = [&] {
        tag_.SetValid(false);
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return std::uint16_t{0};
    };
    // A context tag's number names the field, not the datatype, so the datatype can be checked for
    // application tags alone.
    if (!tag_.IsContextSpecific() && tag_.GetTagNumber() != GetDatatype()) {
        BACNET_LOG_ERROR_AT(form.site, "Invalid application tag");
        return failure();
    }
    const std::uint32_t contentLength = tag_.GetLengthValueType();
    if (contentLength < form.minLength || contentLength > form.maxLength) {
        if (form.logLengthFailure) {
            BACNET_LOG_ERROR_AT(form.site, "Tag value out of range");
        }
        return failure();
    }
    // Relies on the header being no longer than `length`, as the subtraction is unsigned. With 3
    // octets, a 1-octet header and a content length of 4, 3 - 1 = 2 is less than 4 and the value
    // is refused.
    if (std::uint32_t{length} - header < contentLength) {
        BACNET_LOG_ERROR_AT(form.site, "Message is too short. ");
        return failure();
    }
    return header;
}

std::uint16_t BACnetPrimitiveBase::EncodeNumeric(std::uint8_t* buffer, std::uint16_t capacity,
                                                 BACnetStackErrorContainer* errorContainer, BACnetLogSite site,
                                                 const char* invalidText, std::uint64_t content) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, site, invalidText)) {
        return 0;
    }
    const std::uint16_t total = GetEncodedLength();
    if (capacity < total) {
        BACNET_LOG_ERROR_AT(site, "Not enough space to encode this object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    const std::uint16_t header = tag_.Encode(buffer, capacity, errorContainer);
    // Catches a tag whose length disagrees with the computed total before content is written.
    // GetNumericEncodedLength counts at most 8 content octets, so a tag length of 9 gives 8 != 9
    // and an abort.
    if (header == 0 || std::uint32_t{total} - header != tag_.GetLengthValueType()) {
        BACNET_LOG_ERROR_AT(site, "Could not encode BACnet Tag");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    // The tag's length decides how much of `content` goes out: 300 with length 2 is written as 01
    // 2C.
    WriteBigEndian(buffer + header, tag_.GetLengthValueType(), content);
    return total;
}

std::uint16_t BACnetPrimitiveBase::GetNumericEncodedLength() const {
    // Numeric content is at most 8 octets, so the sum stays small.
    const std::uint32_t content = tag_.GetLengthValueType() > 8 ? 8 : tag_.GetLengthValueType();
    return static_cast<std::uint16_t>(tag_.GetEncodedLength() + content);
}

// Zero still takes one octet. 255 takes 1, 256 takes 2, 65536 takes 3 and 16777216 takes 4.
std::uint8_t BACnetPrimitiveBase::UnsignedContentLength(std::uint32_t value) {
    if (value <= 0xFFU) {
        return 1;
    }
    if (value <= 0xFFFFU) {
        return 2;
    }
    return value <= 0xFFFFFFU ? 3 : 4;
}

// The top bit of the first octet is the sign, so each range is half the unsigned one: 127 fits in
// 1 octet, but 128 needs 2, since 80 alone would read back as -128.
std::uint8_t BACnetPrimitiveBase::SignedContentLength(std::int32_t value) {
    if (value >= -128 && value <= 127) {
        return 1;
    }
    if (value >= -32768 && value <= 32767) {
        return 2;
    }
    return value >= -8388608 && value <= 8388607 ? 3 : 4;
}

}  // namespace ZyrBACnetStack
