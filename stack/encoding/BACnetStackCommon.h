#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// Conversions between the compact value texts of the function API and the
// fields of the values they stand for, and two small octet helpers. Outputs
// are written only on success unless a function says otherwise; every
// refusal is one log line (except a character the date or time form does not
// allow, which is refused silently) and a false or 0 result.
namespace BACnetStackCommon {

BACNET_LOG_NAMESPACE(BACnetStackCommon);

// "x" and an even number of hexadecimal digits (either case), "x" alone for
// no octets. Writes the octets to `octets` (room for `capacity`) and their
// number to `length`.
bool StringToOctstring(std::string_view text, std::uint8_t* octets, std::uint32_t* length, std::uint32_t capacity);

// "b" and one "0" or "1" per bit, bit 0 first, at least one. Writes one bool
// per bit to `bits` (room for `capacity`) and their number to `count`.
bool StringToBitstring(std::string_view text, bool* bits, std::uint32_t* count, std::uint32_t capacity);

// year "-" month "-" day " " "(" weekday ")": a four-digit year from 1900 to
// 2154 or 255 (unspecified); month 1 to 12, day 1 to 31, weekday 1 (Monday)
// to 7, each or 255; leading zeros allowed. The year is written as year -
// 1900. Fields are written one by one as each passes, so a refused later
// field leaves the earlier ones written.
bool StringToDate(std::string_view text, std::uint8_t* year, std::uint8_t* month, std::uint8_t* day,
                  std::uint8_t* weekday);

// hour ":" minute ":" second "." hundredths, 1 to 3 digits each: 0 to 23, 0
// to 59, 0 to 59, 0 to 99, each or 255 (unspecified). Fields are written as
// for the date.
bool StringToTime(std::string_view text, std::uint8_t* hour, std::uint8_t* minute, std::uint8_t* second,
                  std::uint8_t* hundredths);

// "x" and two lower-case hexadecimal digits per octet, the form that
// StringToOctstring reads back. No octets leave `text` as it was.
bool OctstringToString(const std::uint8_t* octets, std::uint32_t length, std::string& text);

// The value in its shortest big-endian form (1 to 4 octets); the number of
// octets written, 0 when `octets` is missing or has too little room.
std::uint8_t ConvertUIntToByteArray(std::uint32_t value, std::uint8_t* octets, std::uint8_t capacity);

// Copies `count` octets (the areas may overlap) and returns 1; -1, copying
// nothing, when either side is missing or `count` exceeds `destinationSize`.
std::int32_t BoundedCopy(void* destination, std::size_t destinationSize, const void* source, std::size_t count);

}  // namespace BACnetStackCommon

}  // namespace ZyrBACnetStack
