#include "stack/datatypes/BACnetScale.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

BACnetScale::BACnetScale() {
    BACnetScale::Reset();
}

const BACnetObjectBase* BACnetScale::Arm(std::uint8_t choice) const {
    switch (choice) {
        case kFloatScale:
            return &floatScale_;
        case kIntegerScale:
            return &integerScale_;
        default:
            return nullptr;
    }
}

std::uint16_t BACnetScale::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                  BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    Reset();
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    const int choice = DecodeContextChoice(
        decoder, {{&floatScale_, "Failed to decode float-scale"}, {&integerScale_, "Failed to decode integer-scale"}},
        "BACnetScale");
    if (choice < 0) {
        return 0;
    }
    choice_ = static_cast<std::uint8_t>(choice);
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetScale::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                  BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetScale object")) {
        return 0;
    }
    return EncodeContextChoice(encoder, Arm(choice_), choice_, "BACnetScale") ? encoder.Written() : 0;
}

std::uint16_t BACnetScale::GetEncodedLength() const {
    const BACnetObjectBase* arm = Arm(choice_);
    return arm != nullptr ? arm->GetEncodedLength() : 0;
}

void BACnetScale::Reset() {
    choice_ = kNoChoice;
    floatScale_.Reset();
    integerScale_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetScale::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && same->choice_ == choice_ && IsSameArm(Arm(choice_), same->Arm(choice_));
}

bool BACnetScale::GetElements(RenderableElementList& elements) const {
    static constexpr const char* kNames[] = {"FloatScale", "IntegerScale"};
    AddArmElement(elements, Arm(choice_), kNames, choice_);
    return true;
}

}  // namespace ZyrBACnetStack
