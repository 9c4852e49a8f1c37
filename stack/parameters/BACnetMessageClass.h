#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The messageClass of a text message (ANSI/ASHRAE 135 clause 21), CHOICE {
// numeric [0] Unsigned, character [1] CharacterString }. The choice in use
// is the valid member, numeric first.
class BACnetMessageClass : public BACnetValue<BACnetMessageClass, BACnetStackDatatype::kMessageClass> {
    BACNET_LOG_CLASS(BACnetMessageClass)
public:
    static constexpr std::uint8_t kNumericTag = 0;
    static constexpr std::uint8_t kCharacterTag = 1;

    // Neither choice, not valid.
    BACnetMessageClass();
    BACnetMessageClass(const BACnetMessageClass& other) = default;
    BACnetMessageClass& operator=(const BACnetMessageClass& other) = default;
    ~BACnetMessageClass() override = default;

    // A context tag other than 0 and 1 is refused with reject reason 4.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "MessageClass"; }
    // False when neither choice is valid.
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetPrimitiveUINT& GetNumeric() const { return numeric_; }
    const BACnetPrimitiveCharSTRING& GetCharacter() const { return character_; }

private:
    // The valid member, numeric first; null for neither.
    const BACnetObjectBase* ChosenArm() const;
    std::uint8_t Choice() const;

    BACnetPrimitiveUINT numeric_;
    BACnetPrimitiveCharSTRING character_;
};

}  // namespace ZyrBACnetStack
