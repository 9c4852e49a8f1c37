/*
 * Looks up property profiles by object type and property, either in rows built into the program or
 * in a table supplied at run time. The built-in rows are ordered, grouped by type and hashed
 * during compilation, and static assertions stop a build that breaks their order or size limits.
 * Find uses the supplied table whenever it is not empty, and FindValueProfile goes through Find.
 * The supplied table is one shared object without a lock, so UseProfileTable must not run while
 * another thread looks something up.
 */
#include "stack/datatypes/BACnetPropertyProfileTable.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <unordered_map>

namespace ZyrBACnetStack {

namespace {

// --- the built-in profiles ---------------------------------------------------

enum class Need : std::uint8_t { Optional, Required };
enum class Access : std::uint8_t { ReadOnly, Writable };
enum class Shape : std::uint8_t { Scalar, Array, List };

struct BuiltInRow {
    std::uint16_t objectType;
    std::uint32_t propertyIdentifier;
    std::uint8_t datatype;
    Need need;
    Access access;
    Shape shape;
};

// The list is included twice with different macro meanings. In this pass the sharing entries
// expand to nothing and each profile entry becomes a row, its columns in the order of BuiltInRow.
constexpr BuiltInRow kBuiltInRows[] = {
#define BACNET_PROPERTY_PROFILE(objectType, property, datatype, need, access, shape) \
    {static_cast<std::uint16_t>(BACnetObjectType::objectType),                       \
     BACnetPropertyIdentifier::property,                                             \
     BACnetStackDatatype::datatype,                                                  \
     Need::need,                                                                     \
     Access::access,                                                                 \
     Shape::shape},
#define BACNET_SHARED_PROPERTY_PROFILES(objectType, owner)
#include "stack/datatypes/BACnetPropertyProfileTable.def"
#undef BACNET_SHARED_PROPERTY_PROFILES
#undef BACNET_PROPERTY_PROFILE
};

struct SharedRows {
    std::uint16_t objectType;
    std::uint16_t owner;
};

// The second pass does the reverse: profile entries vanish and each sharing entry becomes a pair.
constexpr SharedRows kSharedRows[] = {
#define BACNET_PROPERTY_PROFILE(objectType, property, datatype, need, access, shape)
#define BACNET_SHARED_PROPERTY_PROFILES(objectType, owner) \
    {static_cast<std::uint16_t>(BACnetObjectType::objectType), static_cast<std::uint16_t>(BACnetObjectType::owner)},
#include "stack/datatypes/BACnetPropertyProfileTable.def"
#undef BACNET_SHARED_PROPERTY_PROFILES
#undef BACNET_PROPERTY_PROFILE
};

constexpr std::size_t kRowCount = std::size(kBuiltInRows);
// Marks a free slot in the index, so no row may have this number.
constexpr std::uint16_t kNoRow = 0xFFFF;
static_assert(kRowCount < kNoRow, "row numbers are 16 bits");

// Each type's rows stand together and in ascending order of property, so
// a type's rows are one range and no property has two rows.
constexpr bool RowsAreOrdered() {
    for (std::size_t row = 1; row < kRowCount; ++row) {
        const BuiltInRow& before = kBuiltInRows[row - 1];
        const BuiltInRow& here = kBuiltInRows[row];
        // Equal properties within a type fail as well: (0, 28) followed by (0, 28) is refused,
        // while (0, 85) followed by (1, 28) passes.
        if (here.objectType < before.objectType ||
            (here.objectType == before.objectType && here.propertyIdentifier <= before.propertyIdentifier)) {
            return false;
        }
    }
    return true;
}
static_assert(RowsAreOrdered(), "profile rows out of order or repeated");

// The object types that may have profiles: the standard ones.
constexpr std::size_t kObjectTypeCount = BACnetObjectType::kColorTemperature + 1;

// The rows of one object type: those of `rowsType` (itself, or the owner of
// the rows it shares), from `first`, `count` of them.
struct TypeRows {
    std::uint16_t rowsType = 0;
    std::uint16_t first = 0;
    // Zero marks a type without rows; the zeros in the other two fields cannot, as type 0 and row
    // 0 are real.
    std::uint16_t count = 0;
};

constexpr std::array<TypeRows, kObjectTypeCount> kTypeRows = [] {
    std::array<TypeRows, kObjectTypeCount> types{};
    for (std::size_t row = 0; row < kRowCount; ++row) {
        TypeRows& rows = types[kBuiltInRows[row].objectType];
        // The first row met of a type opens its range and later ones just add to the count. If
        // rows 3 and 4 are those of type 1, its entry ends as {1, 3, 2}.
        if (rows.count == 0) {
            rows = {kBuiltInRows[row].objectType, static_cast<std::uint16_t>(row), 0};
        }
        ++rows.count;
    }
    // Runs after the owners' ranges are complete. The copy keeps the owner's rowsType, which is
    // the type the index knows the rows by. An owner that itself shares rows would have to be
    // listed before those that share from it.
    for (const SharedRows& shared : kSharedRows) {
        types[shared.objectType] = types[shared.owner];
    }
    return types;
}();

// The hash index: open addressing with linear probing over twice as many
// slots as rows, each slot the number of a row or kNoRow.
constexpr std::size_t kSlotBits = 13;
// 8192 slots, which allows at most 4096 rows.
constexpr std::size_t kSlotCount = std::size_t{1} << kSlotBits;
static_assert(kSlotCount >= 2 * kRowCount, "the index keeps at most half its slots in use");

constexpr std::size_t Slot(std::uint16_t objectType, std::uint32_t propertyIdentifier) {
    // The type goes above the 32 bits of the property, so distinct pairs have distinct keys. The
    // multiplication wraps at 64 bits and spreads the key, and the shift by 51 keeps the top 13
    // bits, a slot from 0 to 8191.
    const std::uint64_t key = (std::uint64_t{objectType} << 32 | propertyIdentifier) * 0x9E3779B97F4A7C15u;
    return static_cast<std::size_t>(key >> (64 - kSlotBits));
}

constexpr std::size_t NextSlot(std::size_t slot) {
    // The mask replaces a remainder because the slot count is a power of two: 8191 is followed by
    // 0.
    return (slot + 1) & (kSlotCount - 1);
}

constexpr std::array<std::uint16_t, kSlotCount> kIndex = [] {
    std::array<std::uint16_t, kSlotCount> slots{};
    slots.fill(kNoRow);
    for (std::size_t row = 0; row < kRowCount; ++row) {
        std::size_t slot = Slot(kBuiltInRows[row].objectType, kBuiltInRows[row].propertyIdentifier);
        // A taken slot sends the row on to the next free one. At least half the slots stay free,
        // so this loop and the search in FindBuiltIn come to an end.
        while (slots[slot] != kNoRow) {
            slot = NextSlot(slot);
        }
        slots[slot] = static_cast<std::uint16_t>(row);
    }
    return slots;
}();

const BuiltInRow* FindBuiltIn(std::uint16_t objectType, std::uint32_t propertyIdentifier) {
    // The range is tested first, as the type is used as an index right after.
    if (objectType >= kObjectTypeCount || kTypeRows[objectType].count == 0) {
        return nullptr;
    }
    const std::uint16_t rowsType = kTypeRows[objectType].rowsType;
    // Follows the same path that placed the row, so reaching a free slot proves that there is no
    // such row. A type that shares rows is looked up under its owner.
    for (std::size_t slot = Slot(rowsType, propertyIdentifier); kIndex[slot] != kNoRow; slot = NextSlot(slot)) {
        const BuiltInRow& row = kBuiltInRows[kIndex[slot]];
        // Rows of other properties can lie on the same path, so both parts of the key are
        // compared.
        if (row.objectType == rowsType && row.propertyIdentifier == propertyIdentifier) {
            return &row;
        }
    }
    return nullptr;
}

// --- a table put in place of them --------------------------------------------

// The rows in use and, by object type and property, the position of the
// first of them for that property; rebuilt whenever the rows change.
struct ProfileTable {
    // A view and not a copy: the caller's rows must stay in place and unchanged for as long as the
    // table is in use.
    std::span<const BACnetPropertyProfileTable::Entry> entries;
    std::unordered_map<std::uint64_t, std::size_t> rows;
};

std::uint64_t RowKey(std::uint16_t objectType, std::uint32_t propertyIdentifier) {
    // Type 2 and property 85 give 0x200000055.
    return std::uint64_t{objectType} << 32 | propertyIdentifier;
}

ProfileTable& Table() {
    // Created at the first call, so it is ready even for code that runs during static
    // initialization.
    static ProfileTable table;
    return table;
}

}  // namespace

bool BACnetPropertyProfileTable::Find(std::uint16_t objectType, std::uint32_t propertyIdentifier, Entry& entry) {
    const ProfileTable& table = Table();
    if (!table.entries.empty()) {
        const auto found = table.rows.find(RowKey(objectType, propertyIdentifier));
        // A supplied table replaces the built-in rows entirely; a property missing from it is not
        // sought there.
        if (found == table.rows.end()) {
            return false;
        }
        entry = table.entries[found->second];
        return true;
    }
    const BuiltInRow* row = FindBuiltIn(objectType, propertyIdentifier);
    if (row == nullptr) {
        return false;
    }
    // For a type that shares rows, the entry carries the owner's object type and not the one asked
    // for.
    entry =
        Entry{row->objectType, row->propertyIdentifier,    row->need == Need::Required, row->access == Access::Writable,
              row->datatype,   row->shape == Shape::Array, row->shape == Shape::List};
    return true;
}

bool BACnetPropertyProfileTable::FindValueProfile(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                                  BACnetPropertyValueProfile& profile) {
    Entry found{};
    // A failed lookup leaves the caller's profile as it was.
    if (!Find(objectType, propertyIdentifier, found)) {
        return false;
    }
    profile = BACnetPropertyValueProfile{found.datatype, found.array, found.list};
    return true;
}

bool BACnetPropertyProfileTable::AddRequiredProperties(std::uint16_t objectType, std::set<std::uint32_t>& properties) {
    // Reads the built-in rows even while a supplied table is in use.
    if (objectType >= kObjectTypeCount || kTypeRows[objectType].count == 0) {
        return false;
    }
    const TypeRows& rows = kTypeRows[objectType];
    // The required properties are added to what the set already holds.
    for (std::size_t row = rows.first; row < std::size_t{rows.first} + rows.count; ++row) {
        if (kBuiltInRows[row].need == Need::Required) {
            properties.insert(kBuiltInRows[row].propertyIdentifier);
        }
    }
    return true;
}

std::span<const BACnetPropertyProfileTable::Entry> BACnetPropertyProfileTable::UseProfileTable(
    std::span<const Entry> entries) {
    ProfileTable& table = Table();
    // Handing this span back to UseProfileTable later restores the earlier table; an empty one
    // brings back the built-in rows.
    const std::span<const Entry> previous = table.entries;
    table.entries = entries;
    // The positions stored here refer to the old rows and would be wrong for the new ones.
    table.rows.clear();
    table.rows.reserve(entries.size());
    for (std::size_t row = 0; row < entries.size(); ++row) {
        // The first row of a property stands; emplace keeps it.
        table.rows.emplace(RowKey(entries[row].objectType, entries[row].propertyIdentifier), row);
    }
    return previous;
}

}  // namespace ZyrBACnetStack
