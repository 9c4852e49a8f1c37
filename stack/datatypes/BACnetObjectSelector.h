#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetObjectType.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetObjectSelector: nothing, one object or every object of one type, a
// CHOICE of an application NULL, object identifier or enumerated object
// type. All three arm members always exist; only the chosen one is encoded,
// compared and rendered. Filled by Decode, copied by Clone.
class BACnetObjectSelector : public BACnetValue<BACnetObjectSelector, BACnetStackDatatype::kObjectSelector> {
    BACNET_LOG_CLASS(BACnetObjectSelector)
public:
    enum Choice : std::int8_t { kNoChoice = -1, kNone = 0, kObject = 1, kType = 2 };

    BACnetObjectSelector();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The chosen arm's length; 0 without an arm.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same arm holding an equal value; two selectors without an arm are
    // not equal.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "ObjectSelector"; }
    // The chosen arm: "None", "Object" or "ObjectType", without a context tag.
    bool GetElements(RenderableElementList& elements) const override;

    Choice GetChoice() const { return choice_; }
    const BACnetPrimitiveNULL& GetNone() const { return none_; }
    const BACnetPrimitiveObjectIdentifier& GetObject() const { return object_; }
    const BACnetObjectType& GetType() const { return type_; }

private:
    // The arm member of `choice`; null for no arm.
    const BACnetObjectBase* Arm(Choice choice) const;

    Choice choice_ = kNoChoice;
    BACnetPrimitiveNULL none_;
    BACnetPrimitiveObjectIdentifier object_;
    BACnetObjectType type_;
};

}  // namespace ZyrBACnetStack
