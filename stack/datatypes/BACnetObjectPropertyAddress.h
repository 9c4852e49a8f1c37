#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The texts of one class with an object-property address; a null text means
// no log line.
struct BACnetObjectPropertyAddressTexts {
    const char* objectDecodeText;
    const char* propertyDecodeText;
    const char* indexMalformedText;
    const char* objectEncodeText;
    const char* propertyEncodeText;
    const char* indexEncodeText;
    BACnetMemberEncoder::FailureRecord encodeRecord;
};

// The first members of every value that names one property of one object:
// the object identifier, the property identifier and an optional array index
// under three consecutive context tags (0, 1 and 2 in every value that has
// them first). The array index is present exactly when it is valid; an
// absent index holds no value.
//
// `Base` is the class the value derives from otherwise: BACnetObjectBase for
// the datatypes, a service base for the service requests and ACKs.
template <class Base>
class BACnetObjectPropertyAddressOf : public Base {
public:
    using Texts = BACnetObjectPropertyAddressTexts;

    bool HasArrayIndex() const { return arrayIndex_.IsValid(); }
    const BACnetPrimitiveObjectIdentifier& GetObjectIdentifier() const { return objectIdentifier_; }
    const BACnetPropertyIdentifier& GetPropertyIdentifier() const { return propertyIdentifier_; }
    const BACnetPrimitiveUINT& GetPropertyArrayIndex() const { return arrayIndex_; }

protected:
    static constexpr std::uint8_t kObjectIdentifierTag = 0;
    static constexpr std::uint8_t kPropertyIdentifierTag = 1;
    static constexpr std::uint8_t kArrayIndexTag = 2;

    // `texts` outlives the object (a constant of the class).
    explicit BACnetObjectPropertyAddressOf(const Texts& texts) : texts_(&texts) {}
    BACnetObjectPropertyAddressOf(const BACnetObjectPropertyAddressOf& other) = default;
    BACnetObjectPropertyAddressOf& operator=(const BACnetObjectPropertyAddressOf& other) = default;
    ~BACnetObjectPropertyAddressOf() override = default;

    // The three members; the object type and instance are checked, the
    // property identifier and the array index take any value.
    bool SetAddress(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                    bool hasArrayIndex, std::uint32_t arrayIndex, BACnetLogSite site) {
        if (!SetObjectIdentifierMember(objectIdentifier_, objectType, objectInstance, kObjectIdentifierTag)) {
            BACNET_LOG_ERROR_AT(site, "Failed to set the object identifier");
            return false;
        }
        propertyIdentifier_.SetValue(propertyIdentifier);
        propertyIdentifier_.SetContextTag(kPropertyIdentifierTag);
        SetOptionalUnsigned(arrayIndex_, hasArrayIndex, arrayIndex, kArrayIndexTag);
        return true;
    }
    // Decode and Encode of a value that is the three members alone, logged
    // at `site`; a value that is not valid does not encode (`invalidText`).
    std::uint16_t DecodeAddressOnly(const std::uint8_t* buffer, std::uint16_t length,
                                    BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, site);
        if (!decoder.CheckArguments("Invalid parameters")) {
            return 0;
        }
        this->Reset();
        if (!DecodeAddress(decoder)) {
            return 0;
        }
        this->SetValid(true);
        return decoder.Consumed();
    }
    std::uint16_t EncodeAddressOnly(std::uint8_t* buffer, std::uint16_t capacity,
                                    BACnetStackErrorContainer* errorContainer, BACnetLogSite site,
                                    const char* invalidText) const {
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, site);
        if (!encoder.CheckArguments(this->IsValid(), invalidText) || !EncodeAddress(encoder)) {
            return 0;
        }
        return encoder.Written();
    }
    bool DecodeAddress(BACnetMemberDecoder& decoder) {
        return decoder.Required(objectIdentifier_, kObjectIdentifierTag, texts_->objectDecodeText) &&
               decoder.Required(propertyIdentifier_, kPropertyIdentifierTag, texts_->propertyDecodeText) &&
               decoder.Optional(arrayIndex_, kArrayIndexTag, texts_->indexMalformedText);
    }
    bool EncodeAddress(BACnetMemberEncoder& encoder) const {
        const auto record = texts_->encodeRecord;
        return encoder.Context(objectIdentifier_, kObjectIdentifierTag, texts_->objectEncodeText, record) &&
               encoder.Context(propertyIdentifier_, kPropertyIdentifierTag, texts_->propertyEncodeText, record) &&
               (!HasArrayIndex() || encoder.Context(arrayIndex_, kArrayIndexTag, texts_->indexEncodeText, record));
    }
    std::uint16_t GetAddressEncodedLength() const {
        const std::uint16_t index = HasArrayIndex() ? arrayIndex_.GetEncodedLength() : 0;
        return static_cast<std::uint16_t>(objectIdentifier_.GetEncodedLength() +
                                          propertyIdentifier_.GetEncodedLength() + index);
    }
    void ResetAddress() {
        objectIdentifier_.Reset();
        propertyIdentifier_.Reset();
        arrayIndex_.Reset();
    }
    bool IsSameAddress(const BACnetObjectPropertyAddressOf& other) const {
        return objectIdentifier_.IsEqual(&other.objectIdentifier_) &&
               propertyIdentifier_.IsEqual(&other.propertyIdentifier_) &&
               IsSameOptionalMember(arrayIndex_, other.arrayIndex_);
    }
    // With `annotated`, each under its context tag with the annotation
    // "context"; otherwise in order without tags. `names` are the element
    // names of the three members.
    void AddAddressElements(RenderableElementList& elements, const char* const (&names)[3], bool annotated) const {
        const BACnetObjectBase* const members[3] = {&objectIdentifier_, &propertyIdentifier_, &arrayIndex_};
        for (std::uint8_t tag = 0; tag < 3; ++tag) {
            if (tag == kArrayIndexTag && !HasArrayIndex()) {
                continue;
            }
            if (annotated) {
                AddContextElement(elements, *members[tag], names[tag], tag);
            } else {
                RenderableValue::AddElement(elements, members[tag], names[tag], BACnetObjectBase::kNoContextTag, "");
            }
        }
    }

    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetPropertyIdentifier propertyIdentifier_;
    BACnetPrimitiveUINT arrayIndex_;

private:
    const Texts* texts_;
};

using BACnetObjectPropertyAddress = BACnetObjectPropertyAddressOf<BACnetObjectBase>;

}  // namespace ZyrBACnetStack
