/*
 * Carries one changed value from the moment of the change until it is sent, as a copy of its own,
 * so later changes of the property do not alter it.
 */
#include "stack/db/BACnetStackCOVQueuedNotification.h"

#include "stack/datatypes/BACnetMemberValues.h"

namespace ZyrBACnetStack {

BACnetStackCOVQueuedNotification::BACnetStackCOVQueuedNotification(std::uint32_t propertyIdentifier,
                                                                   bool usesArrayIndex, std::uint32_t arrayIndex,
                                                                   const BACnetAbstractSyntaxType* value,
                                                                   std::uint64_t timeOfChange)
    : propertyIdentifier_(propertyIdentifier),
      usesArrayIndex_(usesArrayIndex),
      arrayIndex_(arrayIndex),
      value_(CloneHeldValue(value)),
      timeOfChange_(timeOfChange) {}

// Afterwards HasValue is false, and the zero time reads as a change without a time stamp.
void BACnetStackCOVQueuedNotification::Reset() {
    propertyIdentifier_ = 0;
    usesArrayIndex_ = false;
    arrayIndex_ = 0;
    value_.reset();
    timeOfChange_ = 0;
}

}  // namespace ZyrBACnetStack
