#include "stack/datatypes/BACnetReadAccessSpecification.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

BACnetReadAccessSpecification::BACnetReadAccessSpecification() {
    BACnetReadAccessSpecification::Reset();
}

BACnetReadAccessSpecification::BACnetReadAccessSpecification(std::uint16_t objectType, std::uint32_t objectInstance)
    : BACnetReadAccessSpecification() {
    // The setter refuses a type or instance out of range.
    if (!SetObjectIdentifierMember(objectIdentifier_, objectType, objectInstance, kObjectIdentifierTag)) {
        BACNET_LOG_ERROR("Failed to set the object identifier");
    }
    UpdateValidity();
}

bool BACnetReadAccessSpecification::SetObjectIdentifier(BACnetObjectIdentifier identifier) {
    const bool set = SetObjectIdentifierMember(objectIdentifier_, identifier.GetObjectType(),
                                               identifier.GetObjectInstance(), kObjectIdentifierTag);
    UpdateValidity();
    return set;
}

bool BACnetReadAccessSpecification::InsertPropertyReferenceAndTakeControl(BACnetPropertyReference* reference) {
    const bool inserted = propertyReferences_.InsertAndTakeControl(reference);
    UpdateValidity();
    return inserted;
}

void BACnetReadAccessSpecification::UpdateValidity() {
    SetValid(objectIdentifier_.IsValid() && propertyReferences_.GetNumberOfElements() != 0);
}

std::uint16_t BACnetReadAccessSpecification::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                    BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(objectIdentifier_, kObjectIdentifierTag, "Failed to decode objectIdentifier") ||
        !decoder.Required(propertyReferences_, kListTag, "Failed to decode listOfPropertyReferences")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetReadAccessSpecification::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                    BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetReadAccessSpecification object") ||
        !encoder.Context(objectIdentifier_, kObjectIdentifierTag, "Failed to encode objectIdentifier",
                         Record::kKeepMemberRecord) ||
        !encoder.Context(propertyReferences_, kListTag, "Failed to encode listOfPropertyReferences",
                         Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

BACnetObjectBase* BACnetReadAccessSpecification::Clone() const {
    std::unique_ptr<BACnetReadAccessSpecification> copy(new (std::nothrow) BACnetReadAccessSpecification());
    if (copy == nullptr) {
        return nullptr;
    }
    copy->objectIdentifier_ = objectIdentifier_;
    for (std::size_t i = 0; i < GetNumberOfPropertyReferences(); ++i) {
        auto* reference = static_cast<BACnetPropertyReference*>(GetPropertyReference(i)->Clone());
        if (!copy->InsertPropertyReferenceAndTakeControl(reference)) {
            return nullptr;
        }
    }
    // A decoded specification with an empty list stays valid in its copy.
    copy->SetValid(IsValid());
    return copy.release();
}

std::uint8_t BACnetReadAccessSpecification::GetDatatype() const {
    return BACnetStackDatatype::kReadAccessSpecification;
}

std::uint16_t BACnetReadAccessSpecification::GetEncodedLength() const {
    return static_cast<std::uint16_t>(objectIdentifier_.GetEncodedLength() + propertyReferences_.GetEncodedLength() +
                                      2);
}

void BACnetReadAccessSpecification::Reset() {
    BACnetObjectBase::Reset();
    objectIdentifier_.Reset();
    propertyReferences_.Reset();
}

bool BACnetReadAccessSpecification::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && objectIdentifier_.IsEqual(&same->objectIdentifier_) &&
           propertyReferences_.IsEqual(&same->propertyReferences_);
}

bool BACnetReadAccessSpecification::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, objectIdentifier_, "", kObjectIdentifierTag);
    AddContextElement(elements, propertyReferences_, "ListOfPropertyReferences", kListTag);
    return true;
}

}  // namespace ZyrBACnetStack
