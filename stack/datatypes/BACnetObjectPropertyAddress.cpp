#include "stack/datatypes/BACnetObjectPropertyAddress.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

BACnetObjectPropertyAddress::BACnetObjectPropertyAddress(const Texts& texts) : texts_(&texts) {}

bool BACnetObjectPropertyAddress::SetAddress(std::uint16_t objectType, std::uint32_t objectInstance,
                                             std::uint32_t propertyIdentifier, bool hasArrayIndex,
                                             std::uint32_t arrayIndex, BACnetLogSite site) {
    if (!SetObjectIdentifierMember(objectIdentifier_, objectType, objectInstance, kObjectIdentifierTag)) {
        BACNET_LOG_ERROR_AT(site, "Failed to set the object identifier");
        return false;
    }
    propertyIdentifier_.SetValue(propertyIdentifier);
    propertyIdentifier_.SetContextTag(kPropertyIdentifierTag);
    SetOptionalUnsigned(arrayIndex_, hasArrayIndex, arrayIndex, kArrayIndexTag);
    return true;
}

bool BACnetObjectPropertyAddress::DecodeAddress(BACnetMemberDecoder& decoder) {
    return decoder.Required(objectIdentifier_, kObjectIdentifierTag, texts_->objectDecodeText) &&
           decoder.Required(propertyIdentifier_, kPropertyIdentifierTag, texts_->propertyDecodeText) &&
           decoder.Optional(arrayIndex_, kArrayIndexTag, texts_->indexMalformedText);
}

bool BACnetObjectPropertyAddress::EncodeAddress(BACnetMemberEncoder& encoder) const {
    const auto record = texts_->encodeRecord;
    return encoder.Context(objectIdentifier_, kObjectIdentifierTag, texts_->objectEncodeText, record) &&
           encoder.Context(propertyIdentifier_, kPropertyIdentifierTag, texts_->propertyEncodeText, record) &&
           (!HasArrayIndex() || encoder.Context(arrayIndex_, kArrayIndexTag, texts_->indexEncodeText, record));
}

std::uint16_t BACnetObjectPropertyAddress::GetAddressEncodedLength() const {
    const std::uint16_t index = HasArrayIndex() ? arrayIndex_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(objectIdentifier_.GetEncodedLength() + propertyIdentifier_.GetEncodedLength() +
                                      index);
}

void BACnetObjectPropertyAddress::ResetAddress() {
    objectIdentifier_.Reset();
    propertyIdentifier_.Reset();
    arrayIndex_.Reset();
}

bool BACnetObjectPropertyAddress::IsSameAddress(const BACnetObjectPropertyAddress& other) const {
    return objectIdentifier_.IsEqual(&other.objectIdentifier_) &&
           propertyIdentifier_.IsEqual(&other.propertyIdentifier_) &&
           IsSameOptionalMember(arrayIndex_, other.arrayIndex_);
}

void BACnetObjectPropertyAddress::AddAddressElements(RenderableElementList& elements, const char* const (&names)[3],
                                                     bool annotated) const {
    const BACnetObjectBase* const members[3] = {&objectIdentifier_, &propertyIdentifier_, &arrayIndex_};
    for (std::uint8_t tag = 0; tag < 3; ++tag) {
        if (tag == kArrayIndexTag && !HasArrayIndex()) {
            continue;
        }
        if (annotated) {
            AddContextElement(elements, *members[tag], names[tag], tag);
        } else {
            RenderableValue::AddElement(elements, members[tag], names[tag], kNoContextTag, "");
        }
    }
}

}  // namespace ZyrBACnetStack
