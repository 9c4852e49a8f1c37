#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetScale: the factor that turns an Accumulator's counts into
// engineering units, a CHOICE of a float scale [0] or an integer scale [1].
// Filled by Decode, copied by Clone, written by Encode.
class BACnetScale : public BACnetValue<BACnetScale, BACnetStackDatatype::kScale> {
    BACNET_LOG_CLASS(BACnetScale)
public:
    enum Choice : std::uint8_t { kFloatScale = 0, kIntegerScale = 1, kNoChoice = 255 };

    BACnetScale();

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

    std::string GetName() const override { return "Scale"; }
    // The chosen arm: "FloatScale" or "IntegerScale", without a context tag.
    bool GetElements(RenderableElementList& elements) const override;

    std::uint8_t GetChoice() const { return choice_; }
    const BACnetPrimitiveREAL& GetFloatScale() const { return floatScale_; }
    const BACnetPrimitiveINT& GetIntegerScale() const { return integerScale_; }

private:
    // The member of `choice`; null for no arm.
    const BACnetObjectBase* Arm(std::uint8_t choice) const;

    std::uint8_t choice_ = kNoChoice;
    BACnetPrimitiveREAL floatScale_;
    BACnetPrimitiveINT integerScale_;
};

}  // namespace ZyrBACnetStack
