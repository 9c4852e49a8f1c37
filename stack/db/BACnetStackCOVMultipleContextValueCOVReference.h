#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

// One property watched by a COV-multiple subscription context: the
// property, its array index when one is used, its own COV increment when it
// has one, whether its changes are time-stamped, and the value last
// reported to the subscriber (none until the first notification).
class BACnetStackCOVMultipleContextValueCOVReference {
    BACNET_LOG_CLASS(BACnetStackCOVMultipleContextValueCOVReference)
public:
    // Keeps a copy of `value` when one is given.
    BACnetStackCOVMultipleContextValueCOVReference(std::uint32_t propertyIdentifier, bool usesArrayIndex,
                                                   std::uint32_t arrayIndex, bool covIncrementPresent,
                                                   float covIncrement, bool timestamped,
                                                   const BACnetAbstractSyntaxType* value);

    // Whether `updatedValue` is a change to report against the last reported
    // value, measured by the reference's increment or, for Present_Value
    // without one, by the object's (`objectIncrement`, null for none). A
    // change becomes the last reported value.
    bool HasValueChanged(std::uint16_t objectType, const BACnetAbstractSyntaxType* updatedValue,
                         const double* objectIncrement);
    // Replaces the last reported value with a copy (null: none).
    void SetValue(const BACnetAbstractSyntaxType* value);
    // Replaces the increment and the time-stamp choice; the last reported
    // value stays.
    void Update(bool covIncrementPresent, float covIncrement, bool timestamped);

    bool Matches(std::uint32_t propertyIdentifier, bool usesArrayIndex, std::uint32_t arrayIndex) const {
        return propertyIdentifier_ == propertyIdentifier && usesArrayIndex_ == usesArrayIndex &&
               (!usesArrayIndex || arrayIndex_ == arrayIndex);
    }

    const BACnetAbstractSyntaxType* GetValue() const { return value_.get(); }
    std::uint32_t GetPropertyIdentifier() const { return propertyIdentifier_; }
    std::uint32_t GetArrayIndex() const { return arrayIndex_; }
    float GetCOVIncrement() const { return covIncrement_; }
    bool IsTimestamped() const { return timestamped_; }
    bool IsCOVIncrementPresent() const { return covIncrementPresent_; }
    bool UsesArrayIndex() const { return usesArrayIndex_; }

private:
    std::unique_ptr<BACnetAbstractSyntaxType> value_;
    std::uint32_t propertyIdentifier_;
    std::uint32_t arrayIndex_;
    float covIncrement_;
    bool timestamped_ : 1;
    bool usesArrayIndex_ : 1;
    bool covIncrementPresent_ : 1;
};

}  // namespace ZyrBACnetStack
