#include "stack/db/BACnetDBPropertyProfile.h"

#include "stack/encoding/BACnetPropertyProfileRegistry.h"

#include <cstddef>
#include <unordered_map>

namespace ZyrBACnetStack {

namespace {

// The table in use and, by object type and property, the position of the
// first of its rows for that property; rebuilt whenever the table changes.
struct ProfileTable {
    std::span<const BACnetDBPropertyProfile::Entry> entries;
    std::unordered_map<std::uint64_t, std::size_t> rows;
};

std::uint64_t RowKey(std::uint16_t objectType, std::uint32_t propertyIdentifier) {
    return std::uint64_t{objectType} << 32 | propertyIdentifier;
}

ProfileTable& Table() {
    static ProfileTable table;
    return table;
}

const BACnetDBPropertyProfile::Entry* FindEntry(std::uint16_t objectType, std::uint32_t propertyIdentifier) {
    const ProfileTable& table = Table();
    const auto found = table.rows.find(RowKey(objectType, propertyIdentifier));
    return found != table.rows.end() ? &table.entries[found->second] : nullptr;
}

// The value classes decode property values by these profiles.
bool FindValueProfile(std::uint16_t objectType, std::uint32_t propertyIdentifier, BACnetPropertyValueProfile& profile) {
    const BACnetDBPropertyProfile::Entry* entry = FindEntry(objectType, propertyIdentifier);
    if (entry == nullptr) {
        return false;
    }
    profile = BACnetPropertyValueProfile{entry->datatype, entry->array, entry->list};
    return true;
}

[[maybe_unused]] const bool kValueProfilesRegistered = BACnetPropertyProfileRegistry::Register(&FindValueProfile);

}  // namespace

BACnetDBPropertyProfile::BACnetDBPropertyProfile(bool required, bool writable, std::uint8_t datatype, bool array,
                                                 bool list, bool subscribable)
    : required_(required),
      writable_(writable),
      subscribable_(subscribable),
      array_(array),
      list_(list),
      datatype_(datatype) {}

bool BACnetDBPropertyProfile::GetPropertyProfile(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                                 BACnetDBPropertyProfile& profile) {
    profile.Clear();
    const Entry* entry = FindEntry(objectType, propertyIdentifier);
    if (entry == nullptr) {
        return false;
    }
    profile =
        BACnetDBPropertyProfile(entry->required, entry->writable, entry->datatype, entry->array, entry->list, false);
    return true;
}

std::span<const BACnetDBPropertyProfile::Entry> BACnetDBPropertyProfile::UseProfileTable(
    std::span<const Entry> entries) {
    ProfileTable& table = Table();
    const std::span<const Entry> previous = table.entries;
    table.entries = entries;
    table.rows.clear();
    table.rows.reserve(entries.size());
    for (std::size_t row = 0; row < entries.size(); ++row) {
        // The first row of a property stands; emplace keeps it.
        table.rows.emplace(RowKey(entries[row].objectType, entries[row].propertyIdentifier), row);
    }
    return previous;
}

}  // namespace ZyrBACnetStack
