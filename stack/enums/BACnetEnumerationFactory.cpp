/*
 * Creates the empty enumeration object that fits a property of an object type. A table built at
 * compile time and sorted by property identifier pairs each property with a set of object types
 * and a creator function. Create finds the first row of the property by binary search, then walks
 * its neighbours until a set contains the object type. A failed lookup is logged and gives null.
 */
#include "stack/enums/BACnetEnumerationFactory.h"

#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetAccessControlEnumerations.h"
#include "stack/enums/BACnetAuthenticationEnumerations.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"
#include "stack/enums/BACnetEngineeringUnits.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetLiftEscalatorEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <new>
#include <type_traits>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint16_t kHighestObjectType = BACnetObjectType::kColorTemperature;

// A set of the object types 0 to 64.
class ObjectTypeSet {
public:
    constexpr ObjectTypeSet() = default;
    constexpr ObjectTypeSet(std::initializer_list<std::uint16_t> types) {
        for (const std::uint16_t type : types) {
            Add(type);
        }
    }

    // The object types the factory knows, without the given ones.
    static constexpr ObjectTypeSet AllExcept(std::initializer_list<std::uint16_t> excluded) {
        ObjectTypeSet set{};
        for (std::uint16_t type = 0; type <= kHighestObjectType; ++type) {
            if (IsKnown(type) && std::find(excluded.begin(), excluded.end(), type) == excluded.end()) {
                set.Add(type);
            }
        }
        return set;
    }

    // Whether the factory knows the object type at all.
    static constexpr bool IsKnown(std::uint16_t type) {
        // These three types lie inside the range but count as unknown, so Create refuses them
        // before it looks at the table, even if a row were to list them.
        return type <= kHighestObjectType && type != BACnetObjectType::kNetworkSecurity &&
               type != BACnetObjectType::kAuditLog && type != BACnetObjectType::kAuditReporter;
    }

    constexpr bool Contains(std::uint16_t type) const {
        // The range test comes first because it keeps the index inside the two words: type 65535
        // would otherwise index word 1023.
        return type <= kHighestObjectType && (words_[type / 64] & Bit(type)) != 0;
    }

private:
    static constexpr std::uint64_t Bit(std::uint16_t type) { return std::uint64_t{1} << (type % 64); }
    // Has no range check of its own, so a row must list types up to kHighestObjectType. Type 64
    // sets bit 0 of the second word (64 / 64 = 1, 64 % 64 = 0).
    constexpr void Add(std::uint16_t type) { words_[type / 64] |= Bit(type); }

    std::array<std::uint64_t, 2> words_{};
};

using Creator = BACnetPrimitiveENUM* (*)();

// Gives every enumeration class a creator of the same signature, so that a table row can hold it
// as a plain function pointer. When memory runs out the result is null.
template <class Enumeration>
BACnetPrimitiveENUM* Create() {
    return new (std::nothrow) Enumeration();
}

// One property may have several rows, where its enumeration class depends on the object type. If
// the sets of such rows overlap, the earlier row wins.
struct FactoryRow {
    std::uint32_t propertyIdentifier;
    ObjectTypeSet objectTypes;
    Creator create;
};

#define BACNET_OBJECT_TYPES(...) \
    ObjectTypeSet {              \
        __VA_ARGS__              \
    }
#define BACNET_ALL_OBJECT_TYPES ObjectTypeSet::AllExcept({})
#define BACNET_ALL_OBJECT_TYPES_EXCEPT(...) ObjectTypeSet::AllExcept({__VA_ARGS__})
#define BACNET_FACTORY_ROW(property, Class, types) \
    FactoryRow{BACnetPropertyIdentifier::property, types, &Create<Class>},

// The rows, where the identifiers of the object types resolve.
struct FactoryTable : BACnetEnumerationConstants<BACnetObjectType> {
    static constexpr FactoryRow kRows[] = {
#include "stack/enums/BACnetEnumerationFactory.def"
    };
};
constexpr const auto& kRows = FactoryTable::kRows;

#undef BACNET_FACTORY_ROW
#undef BACNET_ALL_OBJECT_TYPES_EXCEPT
#undef BACNET_ALL_OBJECT_TYPES
#undef BACNET_OBJECT_TYPES

// The binary search in Create relies on this order, so a misplaced row stops the build. Equal
// neighbours pass, which lets a property have more than one row.
static_assert(std::is_sorted(std::begin(kRows), std::end(kRows), [](const FactoryRow& a, const FactoryRow& b) {
    return a.propertyIdentifier < b.propertyIdentifier;
}));

// The factory's lines read as those of the function the value classes call.
constexpr BACnetLogSite kSite{"ZyrBACnetStack::BACnetPrimitiveENUM", "EnumerationFactory"};

}  // namespace

// The caller owns the returned object. Null means a failed lookup, which is logged, or a failed
// allocation, which is not logged here.
BACnetPrimitiveENUM* BACnetEnumerationFactory::Create(std::uint16_t objectType, std::uint32_t propertyIdentifier) {
    // Answered before the object type is checked, so this property works for unknown object types
    // too and needs no row.
    if (propertyIdentifier == BACnetPropertyIdentifier::kPropertyList) {
        return new (std::nothrow) BACnetPropertyIdentifier();
    }
    if (!ObjectTypeSet::IsKnown(objectType)) {
        BACNET_LOG_ERROR_AT(kSite, "Unknown objectType=[%s] for enumerated values",
                            BACnetLogName::ObjectType(objectType).Text());
        return nullptr;
    }
    const FactoryRow* row =
        std::lower_bound(std::begin(kRows), std::end(kRows), propertyIdentifier,
                         [](const FactoryRow& r, std::uint32_t property) { return r.propertyIdentifier < property; });
    // If the first row of a property covers types 0 and 1 and the second covers type 2, a request
    // for type 2 skips the first and uses the second. For a property without rows the search stops
    // at a greater identifier or at the end, and the body never runs.
    for (; row != std::end(kRows) && row->propertyIdentifier == propertyIdentifier; ++row) {
        if (row->objectTypes.Contains(objectType)) {
            return row->create();
        }
    }
    BACNET_LOG_ERROR_AT(kSite, "PropertyIdentifier=[%s] is not an enumeration for objectType=[%s]",
                        BACnetLogName::Property(propertyIdentifier).Text(),
                        BACnetLogName::ObjectType(objectType).Text());
    return nullptr;
}

}  // namespace ZyrBACnetStack
