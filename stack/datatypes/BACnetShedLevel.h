#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetShedLevel: the load a Load Control object is asked to shed, expects
// to shed or sheds, a CHOICE of a percent [0], a level [1] or an amount [2].
// Only the chosen arm counts; the other members keep what they last held. No
// range is enforced on any arm.
class BACnetShedLevel : public BACnetValue<BACnetShedLevel, BACnetStackDatatype::kShedLevel> {
    BACNET_LOG_CLASS(BACnetShedLevel)
public:
    enum Choice : std::uint8_t { kPercent = 0, kLevel = 1, kAmount = 2, kNoChoice = 255 };

    BACnetShedLevel();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The chosen arm's length; 0 without an arm.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same arm holding an equal value; two values without an arm are
    // not equal.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "ShedLevel"; }
    // The chosen arm: "Percent", "Level" or "Amount", without a context tag.
    bool GetElements(RenderableElementList& elements) const override;

    // Each selects its arm with the value and leaves the other two members
    // as they are. Never refuses.
    bool SetPercent(std::uint32_t percent);
    bool SetLevel(std::uint32_t level);
    bool SetAmount(float amount);

    std::uint8_t GetChoice() const { return choice_; }
    // What each member holds, whatever the choice.
    std::uint32_t GetPercent() const { return percent_.GetValue(); }
    std::uint32_t GetLevel() const { return level_.GetValue(); }
    float GetAmount() const { return amount_.GetValue(); }

private:
    // The member of `choice`; null for no arm.
    const BACnetObjectBase* Arm(std::uint8_t choice) const;

    std::uint8_t choice_ = kNoChoice;
    BACnetPrimitiveUINT percent_;
    BACnetPrimitiveUINT level_;
    BACnetPrimitiveREAL amount_;
};

}  // namespace ZyrBACnetStack
