#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <new>
#include <type_traits>

namespace ZyrBACnetStack {

// The classes that the object factory (BACnetAbstractSyntaxType::ObjectFactory)
// builds, by datatype number. Each value class registers its own number in
// its own source file, so the factory holds no list of the classes:
//
//   // BACnetTimeStamp.cpp
//   const BACnetObjectFactoryRegistration<BACnetTimeStamp> kTimeStampRegistration{BACnetStackDatatype::kTimeStamp};
//
// Registrations run while the program's globals are constructed; afterwards
// the table is only read. Only the numbers that BACnetStackDatatype.def marks
// BACNET_FACTORY_DATATYPE can be registered, each one once. The stack is
// linked whole into every program, so no registration is dropped with an
// object file that nothing else refers to.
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
};

// Registers `Value`, built by its default constructor, for one datatype
// number when it is constructed; meant for a global of the class's source.
template <class Value>
class BACnetObjectFactoryRegistration {
    static_assert(std::is_base_of_v<BACnetObjectBase, Value>, "the factory builds value classes only");

public:
    explicit BACnetObjectFactoryRegistration(std::uint8_t datatype)
        : registered_(BACnetObjectFactoryRegistry::Register(datatype, &Make)) {}

    bool IsRegistered() const { return registered_; }

private:
    static BACnetObjectBase* Make() { return new (std::nothrow) Value(); }

    bool registered_;
};

}  // namespace ZyrBACnetStack
