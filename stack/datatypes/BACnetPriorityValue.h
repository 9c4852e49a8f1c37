#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/ILookThroughValue.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// BACnetPriorityValue: one slot of a priority array. It holds at most one
// value: a primitive of any of the thirteen application datatypes, a
// constructed value between context tags [0] (an abstract-syntax holder)
// or a date-time between context tags [1]. An empty slot holds nothing and
// is not valid; a relinquished priority read from the wire holds NULL.
class BACnetPriorityValue : public BACnetObjectBase, public ILookThroughValue {
    BACNET_LOG_CLASS(BACnetPriorityValue)
public:
    BACnetPriorityValue() = default;
    BACnetPriorityValue(const BACnetPriorityValue&) = delete;
    BACnetPriorityValue& operator=(const BACnetPriorityValue&) = delete;
    ~BACnetPriorityValue() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // An empty slot is never valid and is not encoded.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // A copy holding a clone of the value; null when memory runs out.
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override;
    std::uint16_t GetEncodedLength() const override;
    // Deletes the held value.
    void Reset() override;
    // Both empty, or both holding equal values: an empty slot and a slot
    // holding NULL differ.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "PriorityValue"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Takes over `value` (whatever the answer, unless it is null) and holds
    // it when its datatype is one the slot accepts; any other value is
    // deleted and the slot keeps what it held.
    bool SetPriorityValueAndTakeControl(BACnetObjectBase* value);
    // The held value, still owned by the slot; null when empty.
    BACnetObjectBase* GetValue() const override { return value_.get(); }
    // The held value's datatype; 255 when empty.
    std::uint8_t GetDatatypeOfValue() const override;

    // Whether a slot holds values of this datatype.
    static bool IsAcceptedDatatype(std::uint8_t datatype);

private:
    std::unique_ptr<BACnetObjectBase> value_;
};

}  // namespace ZyrBACnetStack
