#pragma once

#include "stack/encoding/BACnetPropertyProfileRegistry.h"

#include <cstdint>
#include <set>
#include <span>

namespace ZyrBACnetStack {

// The built-in property profiles of the standard object types
// (BACnetPropertyProfileTable.def): for each object type, the properties its
// objects can have, with the datatype of the value and whether the property
// is required, writable, an array or a list. They are constant data, indexed
// when the program is compiled; a lookup allocates nothing and keeps no
// state. The database answers them through BACnetDBPropertyProfile; the value
// classes through BACnetPropertyProfileRegistry, to which the value library's
// registration (BACnetObjectFactoryClasses::RegisterValueClasses) hands
// FindValueProfile.
class BACnetPropertyProfileTable {
public:
    // One profile: that of a built-in row, or one row of a table put in place
    // of the built-in profiles (UseProfileTable).
    struct Entry {
        std::uint16_t objectType;
        std::uint32_t propertyIdentifier;
        bool required;
        bool writable;
        std::uint8_t datatype;
        bool array;
        bool list;
    };

    BACnetPropertyProfileTable() = delete;

    // Fills `entry` from the profile of that property of that object type in
    // the rows in use; false, leaving it as it was, when there is none: for
    // an object type without profiles (proprietary ones included) and a
    // property the type's profiles do not name. Found by a hash index, not by
    // scanning.
    static bool Find(std::uint16_t objectType, std::uint32_t propertyIdentifier, Entry& entry);

    // The same profile as the value classes see it: the lookup the value
    // library registers with BACnetPropertyProfileRegistry.
    static bool FindValueProfile(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                 BACnetPropertyValueProfile& profile);

    // Adds the required properties of a standard object type to
    // `properties`, which keeps what it held; false, leaving it unchanged and
    // without a log line, for an object type without profiles. Always the
    // built-in lists, whatever UseProfileTable put in place.
    static bool AddRequiredProperties(std::uint16_t objectType, std::set<std::uint32_t>& properties);

    // For tests: Find, and through it the database and the value classes,
    // read these rows in place of the built-in profiles, until an empty table
    // puts the built-in ones back. Of two rows for one property the first
    // stands. The rows must outlive their use; they are indexed here, so a
    // change to them needs another call. Returns the rows used before, empty
    // for the built-in profiles.
    static std::span<const Entry> UseProfileTable(std::span<const Entry> entries);
};

}  // namespace ZyrBACnetStack
