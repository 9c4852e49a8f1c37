#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

// One change of a monitored property waiting in a COV-multiple
// subscription's queue: the property, its array index when one is used, a
// copy of the changed value and the time of the change (system-time
// seconds, 0 when the reference is not time-stamped).
class BACnetStackCOVQueuedNotification {
public:
    // Keeps a copy of `value` (none when it is null or cannot be copied).
    BACnetStackCOVQueuedNotification(std::uint32_t propertyIdentifier, bool usesArrayIndex, std::uint32_t arrayIndex,
                                     const BACnetAbstractSyntaxType* value, std::uint64_t timeOfChange);

    // Every field cleared and the value deleted.
    void Reset();

    bool HasValue() const { return value_ != nullptr; }
    const BACnetAbstractSyntaxType* GetValue() const { return value_.get(); }
    std::uint32_t GetPropertyIdentifier() const { return propertyIdentifier_; }
    bool UsesArrayIndex() const { return usesArrayIndex_; }
    std::uint32_t GetArrayIndex() const { return arrayIndex_; }
    std::uint64_t GetTimeOfChange() const { return timeOfChange_; }

private:
    std::uint32_t propertyIdentifier_;
    bool usesArrayIndex_;
    std::uint32_t arrayIndex_;
    std::unique_ptr<BACnetAbstractSyntaxType> value_;
    std::uint64_t timeOfChange_;
};

}  // namespace ZyrBACnetStack
