/*
 * Answers reads of an Access Rights object's state by turning plain members into value objects.
 * GetProperty picks the member by property identifier: the enable flag is wrapped in a new
 * Boolean, while the two rule vectors go through the shared array reader, which applies the array
 * index. Reading changes nothing in the object; the setters in the header do that.
 */
#include "stack/objects/BACnetStackAccessRights.h"

#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include <new>
#include <span>

namespace ZyrBACnetStack {

bool BACnetStackAccessRights::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                          std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                                          BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    switch (propertyIdentifier) {
        // A single value, not an array, so the array index is not looked at.
        case BACnetPropertyIdentifier::kEnable:
            return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetPrimitiveBOOL(enable_), errorContainer,
                                                BACNET_LOG_SITE);
        // The span only views the vector, and each rule handed out is a clone. With two rules,
        // index 0 answers the count 2, index 2 answers negativeAccessRules_[1] and index 3 is
        // refused.
        case BACnetPropertyIdentifier::kNegativeAccessRules:
            return BACnetStackArrayPropertyReader::ReadCopies(useArrayIndex, arrayIndex,
                                                              std::span<const BACnetAccessRule>(negativeAccessRules_),
                                                              errorContainer, value);
        case BACnetPropertyIdentifier::kPositiveAccessRules:
            return BACnetStackArrayPropertyReader::ReadCopies(useArrayIndex, arrayIndex,
                                                              std::span<const BACnetAccessRule>(positiveAccessRules_),
                                                              errorContainer, value);
        default:
            return false;
    }
}

}  // namespace ZyrBACnetStack
