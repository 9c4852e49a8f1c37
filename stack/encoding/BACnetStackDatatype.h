#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// The stack's numbering of its value classes, the number each class answers
// from GetDatatype. 0 to 12 are the BACnet application tag numbers; the
// numbers above 12 are the stack's own. Several classes may share a number,
// so a number does not always tell the class. The rows, with the classes of
// each number, are in BACnetStackDatatype.def.
namespace BACnetStackDatatype {

#define BACNET_PRIMITIVE_DATATYPE(identifier, number) inline constexpr std::uint8_t identifier = number;
#define BACNET_FACTORY_DATATYPE(identifier, number) inline constexpr std::uint8_t identifier = number;
#define BACNET_DATATYPE(identifier, number) inline constexpr std::uint8_t identifier = number;
#include "stack/encoding/BACnetStackDatatype.def"
#undef BACNET_PRIMITIVE_DATATYPE
#undef BACNET_FACTORY_DATATYPE
#undef BACNET_DATATYPE

// Numbers below this one are the primitive application datatypes.
inline constexpr std::uint8_t kPrimitiveCount = 13;

// A value of a proprietary object type or proprietary property.
inline constexpr std::uint8_t kProprietary = 254;
// No datatype at all.
inline constexpr std::uint8_t kNone = 255;

}  // namespace BACnetStackDatatype

}  // namespace ZyrBACnetStack
