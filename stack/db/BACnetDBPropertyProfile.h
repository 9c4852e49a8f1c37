#pragma once

#include "stack/datatypes/BACnetPropertyProfileTable.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>

namespace ZyrBACnetStack {

// The profile of one property of one object type: its flags and the
// BACnetStackDatatype number of its value (of one element for an array or a
// list). A plain value; a cleared record has every flag false and datatype 0.
//
// The class also answers the built-in profiles of the standard object types
// (BACnetPropertyProfileTable): GetPropertyProfile and
// GetListOfRequiredProperties.
class BACnetDBPropertyProfile {
    BACNET_LOG_CLASS(BACnetDBPropertyProfile)
public:
    // One row of a profile table put in place of the built-in profiles
    // (UseProfileTable).
    using Entry = BACnetPropertyProfileTable::Entry;

    BACnetDBPropertyProfile() = default;
    BACnetDBPropertyProfile(bool required, bool writable, std::uint8_t datatype, bool array, bool list,
                            bool subscribable);

    void Clear() { *this = BACnetDBPropertyProfile(); }
    // Overwrites every field; the arguments stand as in the constructor.
    void Set(bool required, bool writable, std::uint8_t datatype, bool array, bool list, bool subscribable) {
        *this = BACnetDBPropertyProfile(required, writable, datatype, array, list, subscribable);
    }

    bool IsRequired() const { return required_; }
    bool IsWritable() const { return writable_; }
    // Opted in for change-of-value subscriptions; no built-in profile is.
    bool IsSubscribable() const { return subscribable_; }
    bool IsArray() const { return array_; }
    bool IsList() const { return list_; }
    std::uint8_t GetDatatype() const { return datatype_; }

    void SetWritable(bool writable) { writable_ = writable; }
    void SetSubscribable(bool subscribable) { subscribable_ = subscribable; }

    // Clears `profile`, then fills it from the built-in profile of that
    // property of that object type, never subscribable; false, leaving it
    // cleared, when there is none: for an object type without profiles
    // (proprietary ones included) and a property the type's profiles do not
    // name. Found by a hash index, not by scanning. The same profiles answer
    // the value classes (BACnetPropertyProfileRegistry, once the value
    // library's classes are registered).
    static bool GetPropertyProfile(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                   BACnetDBPropertyProfile& profile);

    // Adds the required properties of a standard object type to
    // `properties`, which keeps what it held; false, logged and leaving it
    // unchanged, for an object type without profiles. Always the built-in
    // lists, whatever UseProfileTable put in place.
    static bool GetListOfRequiredProperties(std::uint16_t objectType, std::set<std::uint32_t>& properties);

    // For tests: GetPropertyProfile, and through it the value classes, read
    // these rows in place of the built-in profiles, until an empty table puts
    // the built-in ones back. Of two rows for one property the first stands.
    // The rows must outlive their use; they are indexed here, so a change to
    // them needs another call. Returns the rows used before, empty for the
    // built-in profiles.
    static std::span<const Entry> UseProfileTable(std::span<const Entry> entries);

private:
    bool required_ : 1 = false;
    bool writable_ : 1 = false;
    bool subscribable_ : 1 = false;
    bool array_ : 1 = false;
    bool list_ : 1 = false;
    std::uint8_t datatype_ = 0;
};

}  // namespace ZyrBACnetStack
