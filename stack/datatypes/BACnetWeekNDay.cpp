#include "stack/datatypes/BACnetWeekNDay.h"

namespace ZyrBACnetStack {

namespace {

// 1 to `last`, or any.
bool IsFieldValid(std::uint8_t value, std::uint8_t last) {
    return value == BACnetWeekNDay::kAny || (value >= 1 && value <= last);
}

}  // namespace

bool BACnetWeekNDay::AreFieldsValid(std::uint8_t month, std::uint8_t weekOfMonth, std::uint8_t dayOfWeek) {
    return IsFieldValid(month, kLastMonth) && IsFieldValid(weekOfMonth, kLastWeekOfMonth) &&
           IsFieldValid(dayOfWeek, kLastDayOfWeek);
}

bool BACnetWeekNDay::SetValue(std::uint8_t month, std::uint8_t weekOfMonth, std::uint8_t dayOfWeek) {
    if (!AreFieldsValid(month, weekOfMonth, dayOfWeek)) {
        return false;
    }
    const std::uint8_t octets[kLength] = {month, weekOfMonth, dayOfWeek};
    return BACnetPrimitiveOctSTRING::SetValue(octets, kLength);
}

std::uint8_t BACnetWeekNDay::GetField(std::uint32_t index) const {
    return GetLength() == kLength ? GetValue()[index] : kAny;
}

bool BACnetWeekNDay::IsWeekNDayValid() const {
    return GetLength() == kLength && AreFieldsValid(GetMonth(), GetWeekOfMonth(), GetDayOfWeek());
}

}  // namespace ZyrBACnetStack
