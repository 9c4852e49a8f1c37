#include "stack/parameters/BACnetMessageClass.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"

namespace ZyrBACnetStack {

BACnetMessageClass::BACnetMessageClass() {
    BACnetMessageClass::Reset();
}

void BACnetMessageClass::Reset() {
    BACnetObjectBase::Reset();
    numeric_.Reset();
    numeric_.SetContextTag(kNumericTag);
    character_.Reset();
    character_.SetContextTag(kCharacterTag);
}

const BACnetObjectBase* BACnetMessageClass::ChosenArm() const {
    if (numeric_.IsValid()) {
        return &numeric_;
    }
    return character_.IsValid() ? &character_ : nullptr;
}

std::uint8_t BACnetMessageClass::Choice() const {
    return numeric_.IsValid() ? kNumericTag : kCharacterTag;
}

std::uint16_t BACnetMessageClass::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (DecodeContextChoice(decoder,
                            {{&numeric_, "Failed to decode numeric"}, {&character_, "Failed to decode character"}},
                            "MessageClass") < 0) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetMessageClass::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid MessageClass object") ||
        !EncodeContextChoice(encoder, ChosenArm(), Choice(), "MessageClass")) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetMessageClass::GetEncodedLength() const {
    const BACnetObjectBase* arm = ChosenArm();
    return arm != nullptr ? arm->GetEncodedLength() : 0;
}

bool BACnetMessageClass::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && Choice() == same->Choice() && IsSameArm(ChosenArm(), same->ChosenArm());
}

bool BACnetMessageClass::GetElements(RenderableElementList& elements) const {
    static constexpr const char* kNames[] = {"Unsigned", "CharacterString"};
    AddArmElement(elements, ChosenArm(), kNames, Choice());
    return ChosenArm() != nullptr;
}

}  // namespace ZyrBACnetStack
