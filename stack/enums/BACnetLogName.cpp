/*
 * Turns a numeric protocol value into text for a log line by looking it up in the name map that
 * the chosen factory method hands to the private constructor. A hit borrows the map's string, a
 * miss writes decimal digits into the object's own buffer, and Text() picks between the two.
 */
#include "stack/enums/BACnetLogName.h"

#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"

#include <charconv>

namespace ZyrBACnetStack {

BACnetLogName::BACnetLogName(std::uint32_t value, const BACnetValueNameMap& names) {
    const auto found = names.find(value);
    if (found != names.end()) {
        // Borrowed, not copied: the map entry has to stay in place for as long as this object is
        // used.
        name_ = found->second.c_str();
        return;
    }
    // The largest value, 4294967295, fills 10 of the 11 chars; to_chars writes no terminator, so
    // the last char must stay the zero it was initialised to.
    std::to_chars(number_.data(), number_.data() + number_.size() - 1, value);
}

BACnetLogName BACnetLogName::ConfirmedService(std::uint32_t choice) {
    return BACnetLogName(choice, ConfirmedServiceNames());
}

BACnetLogName BACnetLogName::UnconfirmedService(std::uint32_t choice) {
    return BACnetLogName(choice, UnconfirmedServiceNames());
}

BACnetLogName BACnetLogName::ObjectType(std::uint32_t objectType) {
    return BACnetLogName(objectType, BACnetObjectType::ValueNames());
}

BACnetLogName BACnetLogName::Property(std::uint32_t propertyIdentifier) {
    return BACnetLogName(propertyIdentifier, BACnetPropertyIdentifier::ValueNames());
}

BACnetLogName BACnetLogName::ErrorClass(std::uint32_t errorClass) {
    return BACnetLogName(errorClass, BACnetErrorClass::ValueNames());
}

BACnetLogName BACnetLogName::ErrorCode(std::uint32_t errorCode) {
    return BACnetLogName(errorCode, BACnetErrorCode::ValueNames());
}

}  // namespace ZyrBACnetStack
