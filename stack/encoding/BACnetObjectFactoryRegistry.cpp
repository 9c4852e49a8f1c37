/*
 * Keeps the table from datatype number to maker function, plus one enumeration factory, for the
 * object factory to look up. A second table, computed at compile time from the datatype list, says
 * which numbers may be registered; Register checks against it and CountMissing compares the two.
 * The makers are plain globals without a lock, so registration has to be finished before other
 * threads look anything up.
 */
#include "stack/encoding/BACnetObjectFactoryRegistry.h"

#include "stack/encoding/DebugMessage.h"

#include <array>
#include <cstddef>

namespace ZyrBACnetStack {

namespace {

// One slot for each value of std::uint8_t, so a datatype number can index the tables without a
// range check.
constexpr std::size_t kDatatypeCount = 256;

// Which numbers the factory builds a registered class for.
constexpr std::array<bool, kDatatypeCount> kFactoryDatatypes = [] {
    // Only the factory rows of the list expand to an assignment; the other two kinds expand to
    // nothing and stay false. A row numbered 256 or higher would stop the build, because this runs
    // as a constant expression.
    std::array<bool, kDatatypeCount> built{};
#define BACNET_PRIMITIVE_DATATYPE(identifier, number)
#define BACNET_FACTORY_DATATYPE(identifier, number) built[number] = true;
#define BACNET_DATATYPE(identifier, number)
#include "stack/encoding/BACnetStackDatatype.def"
#undef BACNET_PRIMITIVE_DATATYPE
#undef BACNET_FACTORY_DATATYPE
#undef BACNET_DATATYPE
    return built;
}();

// Constant-initialised, so it is empty before the first registration runs,
// whatever the order in which the program's globals are constructed.
constinit std::array<BACnetObjectFactoryRegistry::Maker, kDatatypeCount> registeredMakers{};
constinit BACnetObjectFactoryRegistry::EnumerationFactory registeredEnumerationFactory = nullptr;

}  // namespace

bool BACnetObjectFactoryRegistry::Register(std::uint8_t datatype, Maker maker) {
    if (!kFactoryDatatypes[datatype]) {
        BACNET_LOG_ERROR("the object factory builds no class for datatype=[%u]", static_cast<unsigned>(datatype));
        return false;
    }
    if (maker == nullptr) {
        BACNET_LOG_ERROR("no maker given for datatype=[%u]", static_cast<unsigned>(datatype));
        return false;
    }
    Maker& slot = registeredMakers[datatype];
    // Registering the same maker again is accepted, so repeating a registration changes nothing. A
    // different maker is refused and the first one stays.
    if (slot != nullptr && slot != maker) {
        BACNET_LOG_ERROR("datatype=[%u] is registered to another class already", static_cast<unsigned>(datatype));
        return false;
    }
    slot = maker;
    return true;
}

// Also null for a number not marked for the factory, since Register never fills such a slot.
BACnetObjectFactoryRegistry::Maker BACnetObjectFactoryRegistry::Find(std::uint8_t datatype) {
    return registeredMakers[datatype];
}

unsigned BACnetObjectFactoryRegistry::CountMissing() {
    unsigned missing = 0;
    // The counter is wider than a datatype number on purpose: a std::uint8_t would wrap from 255
    // to 0 and the loop would never end.
    for (std::size_t datatype = 0; datatype < kDatatypeCount; ++datatype) {
        if (kFactoryDatatypes[datatype] && registeredMakers[datatype] == nullptr) {
            BACNET_LOG_ERROR("the object factory has no class for datatype=[%u]", static_cast<unsigned>(datatype));
            ++missing;
        }
    }
    return missing;
}

bool BACnetObjectFactoryRegistry::RegisterEnumerationFactory(EnumerationFactory factory) {
    if (factory == nullptr) {
        BACNET_LOG_ERROR("no enumeration factory given");
        return false;
    }
    // Same rule as for the makers: the same factory may be given twice, another one may not
    // replace it.
    if (registeredEnumerationFactory != nullptr && registeredEnumerationFactory != factory) {
        BACNET_LOG_ERROR("another enumeration factory is registered already");
        return false;
    }
    registeredEnumerationFactory = factory;
    return true;
}

BACnetObjectFactoryRegistry::EnumerationFactory BACnetObjectFactoryRegistry::FindEnumerationFactory() {
    return registeredEnumerationFactory;
}

bool BACnetObjectFactoryRegistry::IsFactoryDatatype(std::uint8_t datatype) {
    return kFactoryDatatypes[datatype];
}

}  // namespace ZyrBACnetStack
