#include "stack/parameters/BACnetObjectSpecifier.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

BACnetObjectSpecifier::BACnetObjectSpecifier() {
    BACnetObjectSpecifier::Reset();
}

BACnetObjectSpecifier::BACnetObjectSpecifier(const BACnetObjectSpecifier& other) : BACnetObjectSpecifier() {
    *this = other;
}

BACnetObjectSpecifier& BACnetObjectSpecifier::operator=(const BACnetObjectSpecifier& other) {
    if (this == &other) {
        return *this;
    }
    Reset();
    bool hasChoice = true;
    if (other.objectType_.IsValid()) {
        SetObjectType(other.GetObjectType());
    } else if (other.objectIdentifier_.IsValid()) {
        SetObjectIdentifier(other.objectIdentifier_.GetObjectIdentifier());
    } else {
        hasChoice = false;
    }
    SetValid(hasChoice && other.IsValid());
    return *this;
}

bool BACnetObjectSpecifier::SetObjectType(std::uint16_t objectType) {
    objectType_.Reset();
    objectIdentifier_.Reset();
    objectType_.SetValue(objectType);
    objectType_.SetContextTag(kObjectTypeTag);
    SetValid(true);
    return true;
}

bool BACnetObjectSpecifier::SetObjectIdentifier(BACnetObjectIdentifier objectIdentifier) {
    objectType_.Reset();
    objectIdentifier_.Reset();
    objectIdentifier_.SetValue(objectIdentifier.GetObjectType(), objectIdentifier.GetObjectInstance());
    objectIdentifier_.SetContextTag(kObjectIdentifierTag);
    SetValid(true);
    return true;
}

std::uint16_t BACnetObjectSpecifier::GetObjectType() const {
    return objectType_.IsValid() ? static_cast<std::uint16_t>(objectType_.GetValue()) : kNoObjectType;
}

std::uint16_t BACnetObjectSpecifier::GetObjectIdentifierType() const {
    return objectIdentifier_.IsValid() ? objectIdentifier_.GetObjectType() : kNoObjectType;
}

std::uint32_t BACnetObjectSpecifier::GetObjectIdentifierInstance() const {
    return objectIdentifier_.IsValid() ? objectIdentifier_.GetObjectInstance() : kNoObjectInstance;
}

void BACnetObjectSpecifier::Reset() {
    BACnetObjectBase::Reset();
    objectType_.Reset();
    objectIdentifier_.Reset();
}

std::uint16_t BACnetObjectSpecifier::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    BACnetTag tag;
    if (!decoder.PeekTag(tag)) {
        BACNET_LOG_ERROR("Unable to decode the choice tag");
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kOther);
        return 0;
    }
    if (tag.IsContextTag(kObjectTypeTag)) {
        if (!decoder.Required(objectType_, kObjectTypeTag, "Failed to decode objectType")) {
            return 0;
        }
    } else if (tag.IsContextTag(kObjectIdentifierTag)) {
        if (!decoder.Required(objectIdentifier_, kObjectIdentifierTag, "Failed to decode objectIdentifier")) {
            return 0;
        }
    } else {
        BACNET_LOG_ERROR("Invalid context tag choice=[%u]", static_cast<unsigned>(tag.GetTagNumber()));
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kOther);
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetObjectSpecifier::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetObjectSpecifier object")) {
        return 0;
    }
    if (objectType_.IsValid()) {
        if (!encoder.Context(objectType_, kObjectTypeTag, "Failed to encode objectType", kKeepRecord)) {
            return 0;
        }
    } else if (objectIdentifier_.IsValid()) {
        if (!encoder.Context(objectIdentifier_, kObjectIdentifierTag, "Failed to encode objectIdentifier",
                             kKeepRecord)) {
            return 0;
        }
    } else {
        BACNET_LOG_ERROR("PANIC - objectSpecifier is in a bad state");
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetObjectSpecifier::GetEncodedLength() const {
    if (objectType_.IsValid()) {
        return objectType_.GetEncodedLength();
    }
    return objectIdentifier_.IsValid() ? objectIdentifier_.GetEncodedLength() : 0;
}

bool BACnetObjectSpecifier::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    if (same == nullptr) {
        return false;
    }
    if (objectType_.IsValid()) {
        return same->objectType_.IsValid() && same->GetObjectType() == GetObjectType();
    }
    return objectIdentifier_.IsValid() && same->objectIdentifier_.IsValid() &&
           same->objectIdentifier_.IsEqual(&objectIdentifier_);
}

bool BACnetObjectSpecifier::GetElements(RenderableElementList& elements) const {
    const BACnetObjectBase* present = objectType_.IsValid()         ? static_cast<const BACnetObjectBase*>(&objectType_)
                                      : objectIdentifier_.IsValid() ? &objectIdentifier_
                                                                    : nullptr;
    if (present == nullptr) {
        return false;
    }
    RenderableValue::AddElement(elements, present, "", RenderableElement::kNoContextTag, {});
    return true;
}

}  // namespace ZyrBACnetStack
