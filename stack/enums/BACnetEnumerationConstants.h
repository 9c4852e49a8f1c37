// Generates the constants of one family's enumeration classes from the
// family's .def table: each table becomes the specialisation of
// BACnetEnumerationConstants (see BACnetEnumeration.h) for its class, each row
// a constant named by the row's identifier.
//
// A family header defines BACNET_ENUMERATION_TABLE as the path of its table
// and includes this file inside the stack's namespace, after
// BACnetEnumeration.h and before it declares its classes. Without an include
// guard on purpose: every family header includes it for its own table.

#ifndef BACNET_ENUMERATION_TABLE
#error "define BACNET_ENUMERATION_TABLE as the .def table to generate the constants of"
#endif

#define BACNET_ENUMERATION_BEGIN(Class) \
    class Class;                        \
    template <>                         \
    struct BACnetEnumerationConstants<Class> {
#define BACNET_ENUM_VALUE(identifier, value, name) static constexpr std::uint32_t identifier = value;
#define BACNET_ENUM_WITHDRAWN(identifier, value, name) static constexpr std::uint32_t identifier = value;
#define BACNET_ENUMERATION_END(Class) };

#include BACNET_ENUMERATION_TABLE

#undef BACNET_ENUMERATION_END
#undef BACNET_ENUM_WITHDRAWN
#undef BACNET_ENUM_VALUE
#undef BACNET_ENUMERATION_BEGIN
#undef BACNET_ENUMERATION_TABLE
