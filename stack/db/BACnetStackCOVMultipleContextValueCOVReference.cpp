/*
 * Holds the value last reported for one watched property and decides whether a new value is worth
 * reporting. HasValueChanged picks the increment, asks BACnetStackCOVSubscription for the
 * comparison, and stores the new value when it counts as a change. Values that do not count are
 * not stored, so slow drift adds up against the last reported value until it reaches the
 * increment.
 */
#include "stack/db/BACnetStackCOVMultipleContextValueCOVReference.h"

#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/datatypes/BACnetPropertyDatatype.h"
#include "stack/db/BACnetStackCOVSubscription.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

namespace ZyrBACnetStack {

BACnetStackCOVMultipleContextValueCOVReference::BACnetStackCOVMultipleContextValueCOVReference(
    std::uint32_t propertyIdentifier, bool usesArrayIndex, std::uint32_t arrayIndex, bool covIncrementPresent,
    float covIncrement, bool timestamped, const BACnetAbstractSyntaxType* value)
    : value_(CloneHeldValue(value)),
      propertyIdentifier_(propertyIdentifier),
      arrayIndex_(arrayIndex),
      covIncrement_(covIncrement),
      timestamped_(timestamped),
      usesArrayIndex_(usesArrayIndex),
      covIncrementPresent_(covIncrementPresent) {}

void BACnetStackCOVMultipleContextValueCOVReference::SetValue(const BACnetAbstractSyntaxType* value) {
    value_ = CloneHeldValue(value);
}

void BACnetStackCOVMultipleContextValueCOVReference::Update(bool covIncrementPresent, float covIncrement,
                                                            bool timestamped) {
    covIncrementPresent_ = covIncrementPresent;
    covIncrement_ = covIncrement;
    timestamped_ = timestamped;
}

bool BACnetStackCOVMultipleContextValueCOVReference::HasValueChanged(std::uint16_t objectType,
                                                                     const BACnetAbstractSyntaxType* updatedValue,
                                                                     const double* objectIncrement) {
    if (updatedValue == nullptr) {
        BACNET_LOG_ERROR("Error, value to check if changed does not exist");
        return false;
    }
    // 0 means that no increment applies to this property, whatever the subscriber asked for.
    const std::uint8_t numeric = BACnetStackCOVSubscription::GetCOVIncrementDatatype(objectType, propertyIdentifier_,
                                                                                     usesArrayIndex_, arrayIndex_);
    // The reference's own increment wins over the object's, and the object's counts for
    // Present_Value alone.
    const bool hasIncrement = covIncrementPresent_ || (propertyIdentifier_ == BACnetPropertyIdentifier::kPresentValue &&
                                                       objectIncrement != nullptr);
    const double increment = covIncrementPresent_ ? static_cast<double>(covIncrement_)
                             : hasIncrement       ? *objectIncrement
                                                  : 0.0;
    bool changed = false;
    // Without a usable increment any difference counts, provided the property has a primitive
    // datatype; others are refused with false.
    if (numeric == 0 || !hasIncrement) {
        const std::uint8_t datatype =
            BACnetPropertyDatatype::GetDatatype(objectType, propertyIdentifier_, usesArrayIndex_, arrayIndex_);
        if (datatype == 0 || datatype >= BACnetStackDatatype::kPrimitiveCount) {
            BACNET_LOG_ERROR("datatype is not a primitive type");
            return false;
        }
        changed = value_ == nullptr || !BACnetStackCOVSubscription::IsSameValue(value_.get(), updatedValue);
    } else if (value_ == nullptr) {
        // Nothing has been reported yet, so the first value is a change whatever its size.
        changed = true;
    } else if (!BACnetStackCOVSubscription::IsSameValue(value_.get(), updatedValue)) {
        // Equal values were sorted out above, because a difference of 0 would pass the >= test
        // with an increment of 0. For 20.0 reported and increment 0.5, 20.25 leaves `changed`
        // false and 20.5 sets it.
        if (!BACnetStackCOVSubscription::HasNumericValueChanged(value_.get(), updatedValue, numeric, increment,
                                                                changed)) {
            BACNET_LOG_ERROR("current or updated numeric value does not exist");
            return false;
        }
    }
    if (changed) {
        SetValue(updatedValue);
    }
    return changed;
}

}  // namespace ZyrBACnetStack
