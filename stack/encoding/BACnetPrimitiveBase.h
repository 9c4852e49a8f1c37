#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// Base of the thirteen primitive value classes. A primitive carries its own
// tag: application class with its datatype's tag number when it stands
// alone, context-specific with the field's tag number when it fills a field.
// Its context tag is that tag's number; the base's context tag member plays
// no part.
class BACnetPrimitiveBase : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetPrimitiveBase)
public:
    BACnetPrimitiveBase();
    BACnetPrimitiveBase(const BACnetPrimitiveBase& other);
    BACnetPrimitiveBase& operator=(const BACnetPrimitiveBase& other);
    ~BACnetPrimitiveBase() override = default;

    // The tag number when the tag is context-specific, else 0xFFFF.
    std::uint16_t GetContextTag() const override;
    // Not valid, application tag number 0; classes then set their own number.
    void Reset() override;
    // A primitive under context tag `tagNumber` (not an opening or closing
    // tag). With `optional`, an absent field (no octets, another tag) gives 0
    // and records nothing.
    std::uint16_t DecodeWithContext(const std::uint8_t* buffer, std::uint16_t length,
                                    BACnetStackErrorContainer* errorContainer, std::uint8_t tagNumber,
                                    bool optional) override;
    // Checks that SetContextTag gave the primitive this tag, then encodes it.
    std::uint16_t EncodeWithContext(std::uint8_t* buffer, std::uint16_t capacity,
                                    BACnetStackErrorContainer* errorContainer, std::uint8_t tagNumber) const override;
    // Makes the tag context-specific with that number; its length is kept.
    virtual void SetContextTag(std::uint8_t tagNumber);

    // "datatype", "datatypeLabel" (primitive datatypes only) and "context"
    // (when context-tagged).
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // A new, empty primitive of application datatype 0 to 12 (not valid,
    // application tag equal to the datatype), owned by the caller. Datatype 9
    // gives the plain enumerated primitive; the class of an enumerated
    // property comes from the enumeration factory. Null for any other number
    // (logged) or when memory runs out.
    static BACnetPrimitiveBase* PrimitiveFactory(std::uint8_t datatype);

    // Sets the object's valid flag and its tag's valid bit together.
    void SetValid(bool valid);
    const BACnetTag& GetTag() const { return tag_; }

protected:
    // How a numeric primitive (integer, enumerated, real, double) reads its
    // tag: the log site, the text logged when the
    // tag cannot be read, the content lengths it accepts and whether a length
    // outside them is logged ("Tag value out of range").
    struct NumericForm {
        BACnetLogSite site;
        const char* tagFailureText;
        std::uint32_t minLength;
        std::uint32_t maxLength;
        bool logLengthFailure;
    };

    // The first steps of every primitive Decode, logged at `site`:
    // refuses a missing buffer ("Invalid parameters ", reject reason 0),
    // resets the object and reads its tag (`tagFailureText` and reject reason
    // 4 when that fails). Returns the header octets, 0 on failure.
    std::uint16_t DecodeOwnTag(const std::uint8_t* buffer, std::uint16_t length,
                               BACnetStackErrorContainer* errorContainer, BACnetLogSite site,
                               const char* tagFailureText);
    // The first steps of a numeric Decode: refuses a missing buffer (reject
    // reason 0), resets the object, reads the tag, which must be the
    // datatype's application tag or any context tag, and checks the content
    // length and that the content is there (reject reason 4 for each). Returns
    // the header octets, the content length being the tag's length/value/type;
    // 0 on failure.
    std::uint16_t DecodeNumericHeader(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer, const NumericForm& form);
    // A numeric Encode: the argument checks, room for GetEncodedLength
    // ("Not enough space to encode this object", abort reason 4), the tag and
    // then the low length/value/type octets of `content`, most significant
    // first.
    std::uint16_t EncodeNumeric(std::uint8_t* buffer, std::uint16_t capacity,
                                BACnetStackErrorContainer* errorContainer, BACnetLogSite site,
                                const char* invalidText, std::uint64_t content) const;
    // The attributes of the primitive base and "value" with GetValueText().
    bool GetAttributesWithValue(RenderableAttributes& attributes) const;
    // The tag header plus the content length of a numeric primitive.
    std::uint16_t GetNumericEncodedLength() const;

    // Content octets of the minimal big-endian forms.
    static std::uint8_t UnsignedContentLength(std::uint32_t value);
    static std::uint8_t SignedContentLength(std::int32_t value);

    BACnetTag tag_;
};

// Plain decimal texts, with a leading minus sign for negative numbers.
std::string IntToString(std::int32_t value);
std::string UIntToString(std::uint32_t value);

}  // namespace ZyrBACnetStack
