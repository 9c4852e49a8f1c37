#pragma once

#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetValue.h"

#include <cstdint>

namespace ZyrBACnetStack {

// BACnetWeekNDay: an octet string of three octets, month (1 to 12, 13 odd
// and 14 even months), week of the month (1 to 5 the days 1-7 to 29-31, 6
// the last 7 days, 7 to 9 the 7 days before the last 7, 14 and 21) and day
// of the week (1 Monday to 7 Sunday), each 255 for any. It is an octet
// string in every other respect (datatype 6): a received one is kept as it
// came, whatever its length and codes, and IsWeekNDayValid tells whether it
// is well formed.
class BACnetWeekNDay : public BACnetCloneable<BACnetWeekNDay, BACnetPrimitiveOctSTRING> {
public:
    static constexpr std::uint8_t kAny = 255;
    static constexpr std::uint8_t kLastMonth = 14;
    static constexpr std::uint8_t kLastWeekOfMonth = 9;
    static constexpr std::uint8_t kLastDayOfWeek = 7;

    BACnetWeekNDay() = default;

    // Refuses a field outside its values and then changes nothing.
    bool SetValue(std::uint8_t month, std::uint8_t weekOfMonth, std::uint8_t dayOfWeek);
    using BACnetPrimitiveOctSTRING::SetValue;

    // The field, 255 when the value is not three octets long.
    std::uint8_t GetMonth() const { return GetField(0); }
    std::uint8_t GetWeekOfMonth() const { return GetField(1); }
    std::uint8_t GetDayOfWeek() const { return GetField(2); }
    // Three octets, each within its values.
    bool IsWeekNDayValid() const;

private:
    static constexpr std::uint32_t kLength = 3;

    static bool AreFieldsValid(std::uint8_t month, std::uint8_t weekOfMonth, std::uint8_t dayOfWeek);
    std::uint8_t GetField(std::uint32_t index) const;
};

}  // namespace ZyrBACnetStack
