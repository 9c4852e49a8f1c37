/*
 * Gives the shared Date and Time codec a second datatype with log texts and element names of its
 * own; construction and assignment are passed on to the base class.
 */
#include "stack/datatypes/BACnetDateTimePattern.h"

#include "stack/encoding/BACnetStackDatatype.h"

#include <new>

namespace ZyrBACnetStack {

// A pattern's codec stays quiet about missing buffers and failing members.
const BACnetDateAndTime::Texts BACnetDateTimePattern::kTexts = {
    kLogScope,
    nullptr,
    "decode date",
    "decode time",
    BACnetMemberEncoder::ArgumentLog::kInvalidOnly,
    "Invalid BACnetDateTimePattern",
    nullptr,
    nullptr,
    "Date",
    "Time",
};

BACnetDateTimePattern::BACnetDateTimePattern() : BACnetValue(kTexts) {
    BACnetDateAndTime::Reset();
}

BACnetDateTimePattern::BACnetDateTimePattern(const BACnetDateTimePattern& other) = default;

BACnetDateTimePattern& BACnetDateTimePattern::operator=(const BACnetDateTimePattern& other) {
    // The base rebuilds both members in application-tagged form and leaves this object's texts
    // pointer alone.
    BACnetDateAndTime::operator=(other);
    return *this;
}

}  // namespace ZyrBACnetStack
