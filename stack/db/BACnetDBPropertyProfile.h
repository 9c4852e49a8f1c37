#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ZyrBACnetStack {

// The profile of one property of one object type: its flags and the
// BACnetStackDatatype number of its value (of one element for an array or a
// list). A plain value; a cleared record has every flag false and datatype 0.
class BACnetDBPropertyProfile {
public:
    // One row of a profile table.
    struct Entry {
        std::uint16_t objectType;
        std::uint32_t propertyIdentifier;
        bool required;
        bool writable;
        std::uint8_t datatype;
        bool array;
        bool list;
    };

    BACnetDBPropertyProfile() = default;
    BACnetDBPropertyProfile(bool required, bool writable, std::uint8_t datatype, bool array, bool list,
                            bool subscribable);

    void Clear() { *this = BACnetDBPropertyProfile(); }

    bool IsRequired() const { return required_; }
    bool IsWritable() const { return writable_; }
    bool IsSubscribable() const { return subscribable_; }
    bool IsArray() const { return array_; }
    bool IsList() const { return list_; }
    std::uint8_t GetDatatype() const { return datatype_; }

    // Clears `profile`, then fills it from the profile of that property of
    // that object type; false, leaving it cleared, when there is none. Of two
    // rows for one property the first stands. The row is found by hash, not
    // by scanning the table. The same profiles answer the value classes
    // (BACnetPropertyProfileRegistry).
    static bool GetPropertyProfile(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                   BACnetDBPropertyProfile& profile);

    // The table GetPropertyProfile reads until the built-in profiles of the
    // standard object types take its place; it starts empty. The rows must
    // outlive their use; they are indexed here, so a change to them needs
    // another call. Returns the table used before.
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
