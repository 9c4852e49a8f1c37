#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// The stack's numbering of its value classes, the number each class answers
// from GetDatatype. 0 to 12 are the BACnet application tag numbers; the
// numbers above 12 are the stack's own. Several classes may share a number.
namespace BACnetStackDatatype {

inline constexpr std::uint8_t kNull = 0;
inline constexpr std::uint8_t kBoolean = 1;
inline constexpr std::uint8_t kUnsignedInteger = 2;
inline constexpr std::uint8_t kSignedInteger = 3;
inline constexpr std::uint8_t kReal = 4;
inline constexpr std::uint8_t kDouble = 5;
inline constexpr std::uint8_t kOctetString = 6;
inline constexpr std::uint8_t kCharacterString = 7;
inline constexpr std::uint8_t kBitString = 8;
inline constexpr std::uint8_t kEnumerated = 9;
inline constexpr std::uint8_t kDate = 10;
inline constexpr std::uint8_t kTime = 11;
inline constexpr std::uint8_t kObjectIdentifier = 12;

// Numbers below this one are the primitive application datatypes.
inline constexpr std::uint8_t kPrimitiveCount = 13;

inline constexpr std::uint8_t kAbstractSyntaxType = 16;
inline constexpr std::uint8_t kSequenceOf = 34;
inline constexpr std::uint8_t kUnknownApdu = 191;

// A value of a proprietary object type or proprietary property.
inline constexpr std::uint8_t kProprietary = 254;
// No datatype at all.
inline constexpr std::uint8_t kNone = 255;

}  // namespace BACnetStackDatatype

}  // namespace ZyrBACnetStack
