#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// BACnetTimerStateChangeValue: what a Timer writes when its state changes,
// a CHOICE of any application-tagged primitive (choice 255) or of the
// context-tagged arms no-value [0] (a NULL), constructed-value [1] (a holder
// of any value), datetime [2] (a BACnetDateTime) and lighting-command [3].
// The lighting command is held as its encoded members in a holder of any
// value. The value owns what it holds; it is valid after a decode or
// SetNoValue.
class BACnetTimerStateChangeValue
    : public BACnetValue<BACnetTimerStateChangeValue, BACnetStackDatatype::kTimerStateChangeValue> {
    BACNET_LOG_CLASS(BACnetTimerStateChangeValue)
public:
    enum Choice : std::uint8_t {
        kNoValue = 0,
        kConstructedValue = 1,
        kDatetime = 2,
        kLightingCommand = 3,
        kPrimitive = 255,
    };

    BACnetTimerStateChangeValue() = default;
    // A copy with the same choice and a clone of the value; when the value
    // cannot be cloned (logged) the copy holds none and is not valid.
    BACnetTimerStateChangeValue(const BACnetTimerStateChangeValue& other);
    BACnetTimerStateChangeValue& operator=(const BACnetTimerStateChangeValue& other);
    ~BACnetTimerStateChangeValue() override = default;

    // A context tag above 3 and an application tag above 12 are refused with
    // reject reason 4.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // What Encode writes, the tags of the constructed arms included; 0
    // without a value.
    std::uint16_t GetEncodedLength() const override;
    // Choice 255 without a value.
    void Reset() override;
    // The same choice and equal values, or none in both: a no-value NULL and
    // an application-tagged NULL differ.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "TimerStateChangeValue"; }
    // "Value" for the value, without a context tag; nothing without one.
    bool GetElements(RenderableElementList& elements) const override;

    // The no-value arm, a context-tagged NULL, in place of what was held;
    // false (logged), changing nothing, when memory runs out.
    bool SetNoValue();

    std::uint8_t GetChoice() const { return choice_; }
    // Still owned by the value; null when it holds none.
    const BACnetObjectBase* GetValue() const { return value_.get(); }

private:
    std::uint8_t choice_ = kPrimitive;
    std::unique_ptr<BACnetObjectBase> value_;
};

}  // namespace ZyrBACnetStack
