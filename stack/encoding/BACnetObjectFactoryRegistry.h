#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <new>
#include <type_traits>

namespace ZyrBACnetStack {

class BACnetPrimitiveENUM;

// The classes that the object factory (BACnetAbstractSyntaxType::ObjectFactory)
// builds, by datatype number. The table is filled once, by the stack's
// initialisation (BACnetObjectFactoryClasses::RegisterAll), from the lists of
// each layer, and only read afterwards. The registration names each class,
// so a program linking the stack's archives the ordinary way, which leaves
// out an object file nothing refers to, still has every class. Only the
// numbers that BACnetStackDatatype.def marks BACNET_FACTORY_DATATYPE can be
// registered, each one once. Beside them it holds the enumeration factory
// (BACnetPrimitiveENUM::EnumerationFactory), which the enumeration classes'
// folder hands in with the value library's classes.
class BACnetObjectFactoryRegistry {
    BACNET_LOG_CLASS(BACnetObjectFactoryRegistry)
public:
    // A new default-constructed object, null when memory runs out.
    using Maker = BACnetObjectBase* (*)();

    // Records the maker of `datatype`. Refused (logged, false) for a number
    // for which the factory builds no class, for a missing maker and for a
    // number that has another maker already.
    static bool Register(std::uint8_t datatype, Maker maker);
    // The maker of `datatype`; null when none is registered.
    static Maker Find(std::uint8_t datatype);
    // Whether the factory builds a registered class for `datatype`.
    static bool IsFactoryDatatype(std::uint8_t datatype);
    // How many numbers that BACnetStackDatatype.def marks for the factory
    // have no class registered; each one is logged.
    static unsigned CountMissing();

    // A new object, in its default state, of the enumeration class that a
    // property of an object type holds; null (logged) for one that holds none.
    using EnumerationFactory = BACnetPrimitiveENUM* (*)(std::uint16_t objectType, std::uint32_t propertyIdentifier);

    // Records the enumeration factory. Refused (logged, false) for a missing
    // factory and when another one is registered already.
    static bool RegisterEnumerationFactory(EnumerationFactory factory);
    // The enumeration factory; null when none is registered.
    static EnumerationFactory FindEnumerationFactory();

    // Registers `Value`, built by its default constructor, for `datatype`.
    template <class Value>
    static bool RegisterClass(std::uint8_t datatype) {
        static_assert(std::is_base_of_v<BACnetObjectBase, Value>, "the factory builds value classes only");
        return Register(datatype, &MakeValue<Value>);
    }

private:
    template <class Value>
    static BACnetObjectBase* MakeValue() {
        return new (std::nothrow) Value();
    }
};

}  // namespace ZyrBACnetStack
