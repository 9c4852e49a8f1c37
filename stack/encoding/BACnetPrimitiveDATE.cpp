/*
 * Holds a calendar date, or a pattern of dates, as four octets in a base class that checks each
 * field against the ranges it is given at construction. Values go in through the base's
 * StoreFields, and the other methods read the stored octets back to classify, order or print them.
 * The special month and day codes and the unspecified mark stay in the fields as plain octets, so
 * code that reads a field has to tell them from real dates itself.
 */
#include "stack/encoding/BACnetPrimitiveDATE.h"

#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <new>
#include <tuple>

namespace ZyrBACnetStack {

namespace {

// Month names carry their own separator because more fields follow; the weekday ends the text and
// has none.
constexpr std::array<const char*, 12> kMonthTexts = {
    "January, ", "February, ", "March, ",     "April, ",   "May, ",      "June, ",
    "July, ",    "August, ",   "September, ", "October, ", "November, ", "December, ",
};

constexpr std::array<const char*, 7> kWeekdayTexts = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday",
};

constexpr unsigned kYearBase = 1900;

}  // namespace

// The rows stand in the order of fields_, which the getters index: year, month, day, weekday. The
// upper bounds 14 and 34 admit the odd and even codes beside real months and days.
const BACnetFourOctetPrimitive::Traits BACnetPrimitiveDATE::kTraits = {
    BACnetStackDatatype::kDate,
    {{
        {0, 254},  // year: every octet
        {1, kEvenMonths},
        {1, kEvenDays},
        {1, 7},  // weekday
    }},
    kLogScope,
    "Invalid primitive date object",
};

BACnetPrimitiveDATE::BACnetPrimitiveDATE() : BACnetCloneable(kTraits) {}

BACnetPrimitiveDATE::BACnetPrimitiveDATE(std::uint8_t year, std::uint8_t month, std::uint8_t day,
                                         std::uint8_t weekday)
    : BACnetPrimitiveDATE() {
    // The result is dropped, so after a field out of range the object exists but is not valid.
    SetValue(year, month, day, weekday);
}

bool BACnetPrimitiveDATE::SetValue(std::uint8_t year, std::uint8_t month, std::uint8_t day, std::uint8_t weekday) {
    return StoreFields({year, month, day, weekday});
}

bool BACnetPrimitiveDATE::IsPattern() const {
    const std::uint8_t month = GetMonth();
    const std::uint8_t day = GetDay();
    // The codes 32 to 34 are adjacent, so one range test covers the last, odd and even days.
    return GetYear() == kUnspecified || month == kUnspecified || day == kUnspecified || month == kOddMonths ||
           month == kEvenMonths || (day >= kLastDayOfMonth && day <= kEvenDays);
}

// Special codes sort by their number: odd months (13) come after December. Two dates that differ
// in the weekday alone are equivalent here, so an ordered set would keep one of them.
bool BACnetPrimitiveDATE::operator<(const BACnetPrimitiveDATE& other) const {
    return std::tie(fields_[0], fields_[1], fields_[2]) < std::tie(other.fields_[0], other.fields_[1], other.fields_[2]);
}

std::string BACnetPrimitiveDATE::GetValueText() const {
    std::string text;
    const std::uint8_t month = GetMonth();
    if (month >= 1 && month <= 12) {
        text += kMonthTexts[month - 1U];
    } else if (month == kOddMonths) {
        text += "Odd Months, ";
    } else if (month == kEvenMonths) {
        text += "Even Months, ";
    } else if (month == kUnspecified) {
        text += "Unspecified Month, ";
    } else {
        return "Invalid Month";
    }

    const std::uint8_t day = GetDay();
    // This branch takes 32 as well, so the last-day code is printed as a number.
    if (day < kOddDays) {
        text += UIntToString(day) + ", ";
    } else if (day == kOddDays) {
        text += "Odd days of month, ";
    } else if (day == kEvenDays) {
        text += "Even days of month, ";
    } else if (day == kUnspecified) {
        text += "Unspecified Day, ";
    } else {
        return "Invalid Day";
    }

    if (GetYear() == kUnspecified) {
        text += "Unspecified Year, ";
    } else {
        text += UIntToString(kYearBase + GetYear()) + ", ";
    }

    const std::uint8_t weekday = GetWeekday();
    if (weekday >= 1 && weekday <= 7) {
        text += kWeekdayTexts[weekday - 1U];
    } else if (weekday == kUnspecified) {
        text += "Unspecified Day of Week";
    } else {
        // An invalid field replaces the whole text, including the parts already gathered.
        return "Invalid Day of Week";
    }
    return text;
}

bool BACnetPrimitiveDATE::GetAttributes(RenderableAttributes& attributes) const {
    AddFieldAttributes(attributes, {"year", "month", "day", "weekday"});
    // Left out when unspecified, as 1900 + 255 would show up as the year 2155.
    if (GetYear() != kUnspecified) {
        attributes["yearFull"] = UIntToString(kYearBase + GetYear());
    }
    return true;
}

}  // namespace ZyrBACnetStack
