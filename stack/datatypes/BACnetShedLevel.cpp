#include "stack/datatypes/BACnetShedLevel.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

BACnetShedLevel::BACnetShedLevel() {
    BACnetShedLevel::Reset();
}

bool BACnetShedLevel::SetPercent(std::uint32_t percent) {
    percent_.SetValue(percent);
    percent_.SetContextTag(kPercent);
    choice_ = kPercent;
    SetValid(true);
    return true;
}

bool BACnetShedLevel::SetLevel(std::uint32_t level) {
    level_.SetValue(level);
    level_.SetContextTag(kLevel);
    choice_ = kLevel;
    SetValid(true);
    return true;
}

bool BACnetShedLevel::SetAmount(float amount) {
    amount_.SetValue(amount);
    amount_.SetContextTag(kAmount);
    choice_ = kAmount;
    SetValid(true);
    return true;
}

const BACnetObjectBase* BACnetShedLevel::Arm(std::uint8_t choice) const {
    switch (choice) {
        case kPercent:
            return &percent_;
        case kLevel:
            return &level_;
        case kAmount:
            return &amount_;
        default:
            return nullptr;
    }
}

std::uint16_t BACnetShedLevel::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    const int choice = DecodeContextChoice(decoder,
                                           {{&percent_, "Failed to decode percent"},
                                            {&level_, "Failed to decode level"},
                                            {&amount_, "Failed to decode amount"}},
                                           "BACnetShedLevel");
    if (choice < 0) {
        return 0;
    }
    choice_ = static_cast<std::uint8_t>(choice);
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetShedLevel::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetShedLevel object")) {
        return 0;
    }
    return EncodeContextChoice(encoder, Arm(choice_), choice_, "BACnetShedLevel") ? encoder.Written() : 0;
}

std::uint16_t BACnetShedLevel::GetEncodedLength() const {
    const BACnetObjectBase* arm = Arm(choice_);
    return arm != nullptr ? arm->GetEncodedLength() : 0;
}

void BACnetShedLevel::Reset() {
    choice_ = kNoChoice;
    percent_.Reset();
    level_.Reset();
    amount_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetShedLevel::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && same->choice_ == choice_ && IsSameArm(Arm(choice_), same->Arm(choice_));
}

bool BACnetShedLevel::GetElements(RenderableElementList& elements) const {
    static constexpr const char* kNames[] = {"Percent", "Level", "Amount"};
    AddArmElement(elements, Arm(choice_), kNames, choice_);
    return true;
}

}  // namespace ZyrBACnetStack
