#pragma once

// Turns a family's .def table into the definitions of its enumeration classes
// and free name maps. Included only by the source file of an enumeration
// family, after the family's header; the .def is then included inside the
// stack's namespace.
//
// For each class the table defines `BuildValueNames` (inserts the table's
// pairs into a map), `ValueNames` (the class's map, built on first use, so
// that static constructors elsewhere may already read it) and a start-up
// initialiser that builds the map before the program's entry runs.

#include <cstdint>
#include <span>

#include "stack/encoding/BACnetValueNameMap.h"

namespace ZyrBACnetStack {

// One row of a value-name table.
struct BACnetValueName {
    std::uint32_t value;
    const char* name;
};

inline BACnetValueNameMap& InsertValueNames(BACnetValueNameMap& map, std::span<const BACnetValueName> names) {
    for (const BACnetValueName& entry : names) {
        map.emplace(entry.value, entry.name);
    }
    return map;
}

inline BACnetValueNameMap BuildNameMap(BACnetValueNameMap& (*build)(BACnetValueNameMap&)) {
    BACnetValueNameMap map;
    build(map);
    return map;
}

}  // namespace ZyrBACnetStack

// A row of a table: its value and name enter the map; a withdrawn value has
// no name in it.
#define BACNET_ENUM_VALUE(identifier, value, name) {value, name},
#define BACNET_ENUM_WITHDRAWN(identifier, value, name)

#define BACNET_ENUMERATION_BEGIN(Class) \
    namespace {                         \
    constexpr BACnetValueName k##Class##Names[] = {

#define BACNET_ENUMERATION_END(Class)                                                         \
    };                                                                                        \
    [[maybe_unused]] const BACnetValueNameMap& k##Class##NamesAtStartUp = Class::ValueNames(); \
    }                                                                                         \
    BACnetValueNameMap& Class::BuildValueNames(BACnetValueNameMap& map) {                     \
        return InsertValueNames(map, k##Class##Names);                                        \
    }                                                                                         \
    const BACnetValueNameMap& Class::ValueNames() {                                           \
        static const BACnetValueNameMap names = BuildNameMap(&Class::BuildValueNames);        \
        return names;                                                                         \
    }

// A free name map `Name`: `Name(map)` fills a map, `Name()` is the shared one.
// Its constants, in the namespace `Constants`, come from
// stack/encoding/BACnetNameMapConstants.h.
#define BACNET_NAME_MAP_BEGIN(Constants, Name) BACNET_ENUMERATION_BEGIN(Name)

#define BACNET_NAME_MAP_END(Constants, Name)                                              \
    };                                                                                    \
    [[maybe_unused]] const BACnetValueNameMap& k##Name##NamesAtStartUp = Name();           \
    }                                                                                     \
    BACnetValueNameMap& Name(BACnetValueNameMap& map) { return InsertValueNames(map, k##Name##Names); } \
    const BACnetValueNameMap& Name() {                                                    \
        static const BACnetValueNameMap names = BuildNameMap(&Name);                      \
        return names;                                                                     \
    }
