#include "stack/datatypes/BACnetValueSource.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

namespace {

// The two octets of the opening and closing tag of a constructed arm.
constexpr std::uint16_t kBrackets = 2;

}  // namespace

BACnetValueSource::BACnetValueSource() {
    BACnetValueSource::Reset();
}

bool BACnetValueSource::SetNone() {
    none_.SetContextTag(kNoneTag);
    none_.SetValid(true);
    choice_ = kNone;
    SetValid(true);
    return true;
}

bool BACnetValueSource::SetAddress(const BACnetAddress& address) {
    address_ = address;
    address_.SetContextTag(kAddressTag);
    choice_ = kAddress;
    SetValid(true);
    return true;
}

std::uint16_t BACnetValueSource::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                        BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    const int choice = DecodeContextChoice(decoder,
                                           {{&none_, "Failed to decode none"},
                                            {&object_, "Failed to decode object"},
                                            {&address_, "Failed to decode address"}},
                                           "BACnetValueSource");
    if (choice < 0) {
        return 0;
    }
    choice_ = static_cast<Choice>(choice);
    // A constructed arm keeps the tag it was decoded under.
    if (choice_ == kObject) {
        object_.SetContextTag(kObjectTag);
    } else if (choice_ == kAddress) {
        address_.SetContextTag(kAddressTag);
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetValueSource::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                        BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetValueSource object")) {
        return 0;
    }
    return EncodeContextChoice(encoder, Arm(choice_), static_cast<std::uint8_t>(choice_), "BACnetValueSource")
               ? encoder.Written()
               : 0;
}

const BACnetObjectBase* BACnetValueSource::Arm(Choice choice) const {
    switch (choice) {
        case kNone:
            return &none_;
        case kObject:
            return &object_;
        case kAddress:
            return &address_;
        default:
            return nullptr;
    }
}

std::uint16_t BACnetValueSource::GetEncodedLength() const {
    switch (choice_) {
        case kNone:
            return none_.GetEncodedLength();
        case kObject:
            return static_cast<std::uint16_t>(object_.GetEncodedLength() + kBrackets);
        case kAddress:
            return static_cast<std::uint16_t>(address_.GetEncodedLength() + kBrackets);
        default:
            return 0;
    }
}

void BACnetValueSource::Reset() {
    choice_ = kNoChoice;
    none_.Reset();
    object_.Reset();
    address_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetValueSource::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && same->choice_ == choice_ && IsSameArm(Arm(choice_), same->Arm(choice_));
}

bool BACnetValueSource::GetElements(RenderableElementList& elements) const {
    static constexpr const char* kNames[] = {"None", "Object", "Address"};
    AddArmElement(elements, Arm(choice_), kNames, choice_);
    return true;
}

}  // namespace ZyrBACnetStack
