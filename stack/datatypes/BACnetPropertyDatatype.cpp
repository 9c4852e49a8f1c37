/*
 * Decides which datatype a property value is to be decoded with. GetDatatype answers from the
 * object type, the property and the array index alone; GetPropertyValueDatatype starts from that
 * answer and lets the first tag of the value override it. Proprietary properties have no profile
 * to ask, so there the tag alone decides.
 */
#include "stack/datatypes/BACnetPropertyDatatype.h"

#include "stack/encoding/BACnetPropertyProfileRegistry.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

namespace ZyrBACnetStack {

namespace {

// The largest index of a priority array element; in BACnet, 1 is the most urgent priority and 16
// the least.
constexpr std::uint32_t kHighestPriority = 16;

bool IsProprietary(std::uint16_t objectType, std::uint32_t propertyIdentifier) {
    return BACnetObjectType::IsProprietaryObjectType(objectType) ||
           BACnetPropertyIdentifier::IsProprietaryPropertyIdentifier(propertyIdentifier);
}

}  // namespace

std::uint8_t BACnetPropertyDatatype::GetDatatype(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                                 bool hasArrayIndex, std::uint32_t arrayIndex) {
    // Tested first, so the registry is not asked about proprietary types or properties.
    if (IsProprietary(objectType, propertyIdentifier)) {
        return BACnetStackDatatype::kProprietary;
    }
    BACnetPropertyValueProfile profile;
    if (!BACnetPropertyProfileRegistry::Find(objectType, propertyIdentifier, profile)) {
        BACNET_LOG_ERROR("Proprietary Properties not yet implemented");
        return BACnetStackDatatype::kNone;
    }
    const std::uint8_t datatype = profile.datatype;
    // Handled apart from other arrays because its elements have a datatype of their own: index 0
    // gives Unsigned, 8 a priority value, and 17 falls through to the datatype of the whole array.
    if (hasArrayIndex && datatype == BACnetStackDatatype::kPriorityArray) {
        if (arrayIndex == 0) {
            return BACnetStackDatatype::kUnsignedInteger;
        }
        if (arrayIndex <= kHighestPriority) {
            return BACnetStackDatatype::kPriorityValue;
        }
    }
    // An index counts only with hasArrayIndex set; a nonzero one keeps the datatype of the
    // profile, which is that of the elements.
    if (hasArrayIndex && arrayIndex == 0 && profile.array) {
        return BACnetStackDatatype::kUnsignedInteger;
    }
    return datatype;
}

bool BACnetPropertyDatatype::GetPropertyValueDatatype(const std::uint8_t* buffer, std::uint16_t length,
                                                      std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                                      bool hasArrayIndex, std::uint32_t arrayIndex,
                                                      std::uint8_t* datatype) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("Buffer is empty or does not exist");
        return false;
    }
    if (datatype == nullptr) {
        BACNET_LOG_ERROR("Datatype output does not exist");
        return false;
    }
    BACnetTag tag;
    if (tag.Decode(buffer, length, nullptr) == 0) {
        BACNET_LOG_ERROR("Decoding tag error");
        return false;
    }
    const bool application = !tag.IsContextSpecific();
    const std::uint8_t found = GetDatatype(objectType, propertyIdentifier, hasArrayIndex, arrayIndex);
    if (found == BACnetStackDatatype::kProprietary) {
        if (!application) {
            BACNET_LOG_ERROR("Writing to proprietary property not implemented yet");
            return false;
        }
        *datatype = tag.GetTagNumber();
        return true;
    }
    *datatype = found;
    // The tag shows what was really sent: a Real (tag 4) written to Present_Value gives datatype 4
    // whatever the profile says. A context tag leaves the profile's datatype in place.
    if (application && propertyIdentifier == BACnetPropertyIdentifier::kPresentValue &&
        found != BACnetStackDatatype::kDateTime && found != BACnetStackDatatype::kXyColor) {
        *datatype = tag.GetTagNumber();
    }
    // Comes last so that NULL also overrides the date-time and colour cases excepted above.
    if (application && tag.GetTagNumber() == BACnetStackDatatype::kNull) {
        *datatype = BACnetStackDatatype::kNull;
    }
    // True also for a property without a profile; the datatype is then kNone unless the tag
    // replaced it.
    return true;
}

}  // namespace ZyrBACnetStack
