#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace ZyrBACnetStack {

// The values the stack stores for the properties of one object, one value
// per property (an array or a list is one value), each owned.
class BACnetStackStoredDBPropertyValues {
public:
    // Still owned by the store; null when none is stored.
    BACnetAbstractSyntaxType* GetValue(std::uint32_t propertyIdentifier) const;
    // Deletes the value stored before, if any.
    void SetValue(std::uint32_t propertyIdentifier, std::unique_ptr<BACnetAbstractSyntaxType> value);
    // The stored value, no longer stored; null when none is.
    std::unique_ptr<BACnetAbstractSyntaxType> TakeValue(std::uint32_t propertyIdentifier);
    // Deletes every value.
    void Clear() { values_.clear(); }
    bool IsEmpty() const { return values_.empty(); }

private:
    std::unordered_map<std::uint32_t, std::unique_ptr<BACnetAbstractSyntaxType>> values_;
};

// The values the stack stores for the properties of the objects of one
// device, by packed object identifier and property. An object may have an
// entry with no value in it.
class BACnetStackStoredDBObjectPropertyValues {
    BACNET_LOG_CLASS(BACnetStackStoredDBObjectPropertyValues)
public:
    // Takes `value` over when it stores it; false, leaving it with the
    // caller, for a null value.
    bool SetValueAndTakeControl(std::uint16_t objectType, std::uint32_t objectInstance,
                                std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value);
    // Still owned by the store; null when none is stored.
    BACnetAbstractSyntaxType* GetValue(std::uint16_t objectType, std::uint32_t objectInstance,
                                       std::uint32_t propertyIdentifier) const;
    // The stored value, no longer stored; null when none is. The object's
    // entry stays.
    std::unique_ptr<BACnetAbstractSyntaxType> TakeValue(std::uint16_t objectType, std::uint32_t objectInstance,
                                                        std::uint32_t propertyIdentifier);
    bool HasObject(std::uint16_t objectType, std::uint32_t objectInstance) const;
    // Deletes the object's values; true, also when it had none.
    bool RemoveObject(std::uint16_t objectType, std::uint32_t objectInstance);
    // The values of `oldIdentifier` become those of `newIdentifier`; what
    // `newIdentifier` had before is deleted. Nothing changes when the two
    // are equal.
    void UpdateObjectIdentifier(std::uint32_t oldIdentifier, std::uint32_t newIdentifier);
    // Deletes every value of every object.
    void Reset() { objects_.clear(); }

private:
    std::unordered_map<std::uint32_t, BACnetStackStoredDBPropertyValues> objects_;
};

}  // namespace ZyrBACnetStack
