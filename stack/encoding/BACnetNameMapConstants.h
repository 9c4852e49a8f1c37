// Generates the constants of the tables that have a free name map instead of
// an enumeration class (the reject and abort reasons, the service choices):
// each table becomes a namespace with one constant for each row, named by the
// row's identifier. The values of these tables are octets on the wire.
//
// The includer defines BACNET_NAME_MAP_TABLE as the path of the table and
// includes this file inside the stack's namespace, after <cstdint>. Without an
// include guard on purpose: each header of such a table includes it for its
// own table.

#ifndef BACNET_NAME_MAP_TABLE
#error "define BACNET_NAME_MAP_TABLE as the .def table to generate the constants of"
#endif

#define BACNET_NAME_MAP_BEGIN(Constants, Names) namespace Constants {
#define BACNET_ENUM_VALUE(identifier, value, name) inline constexpr std::uint8_t identifier = value;
#define BACNET_ENUM_WITHDRAWN(identifier, value, name) inline constexpr std::uint8_t identifier = value;
#define BACNET_NAME_MAP_END(Constants, Names) }

#include BACNET_NAME_MAP_TABLE

#undef BACNET_NAME_MAP_END
#undef BACNET_ENUM_WITHDRAWN
#undef BACNET_ENUM_VALUE
#undef BACNET_NAME_MAP_BEGIN
#undef BACNET_NAME_MAP_TABLE
