#pragma once

#include "stack/datatypes/BACnetPriorityValue.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/DebugMessage.h"

#include <array>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetPriorityArray: the sixteen command priorities of a commandable
// property, slot 0 for priority 1 (the highest) to slot 15 for priority 16.
// Only a decoded array (or a copy of one) is valid: an array filled slot by
// slot is a store, and it is encoded one slot at a time.
class BACnetPriorityArray : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetPriorityArray)
public:
    static constexpr std::uint8_t kPriorityCount = 16;

    BACnetPriorityArray() = default;
    BACnetPriorityArray(const BACnetPriorityArray&) = delete;
    BACnetPriorityArray& operator=(const BACnetPriorityArray&) = delete;
    ~BACnetPriorityArray() override = default;

    // Exactly sixteen values; what follows them is the caller's.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // Every slot must hold a value: a relinquished priority is a NULL.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "PriorityArray"; }
    // The sixteen slots under context tags 1 to 16, annotated "priority".
    bool GetElements(RenderableElementList& elements) const override;
    // "count": "16".
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // The value held by slot `index` (0 to 15), still owned by the array;
    // null for an empty slot and (logged) for an index out of range.
    BACnetObjectBase* GetPriorityValue(std::uint8_t index) const;
    // Hands `value` to slot `index`; takes it over in every case but null,
    // and deletes it when the index is out of range or the slot refuses it.
    bool SetPriorityValueAndTakeControl(BACnetObjectBase* value, std::uint8_t index);
    // The value of the first slot that holds something other than NULL;
    // null when every slot is empty or relinquished.
    BACnetObjectBase* GetHighestPriorityValue() const;

private:
    std::array<BACnetPriorityValue, kPriorityCount> slots_;
};

}  // namespace ZyrBACnetStack
