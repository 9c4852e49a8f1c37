/*
 * Converts between a Date and Time pair and a count of seconds since 1970, using integer
 * arithmetic alone. Seconds are shifted to local time, checked against the range a Date can hold,
 * split into days and a second of the day, and stored through SetDateTime; the way back joins the
 * fields and undoes the shift. Encoding and decoding stay in the base class, which reads its log
 * texts from the table defined here. Of the three setters only SetDateTime marks the object valid.
 */
#include "stack/datatypes/BACnetDateTime.h"

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <limits>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;
// The year octet counts from here: 2024 is stored as 124, and 254 stands for 2154.
constexpr std::int64_t kYearBase = 1900;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar. A day
// past the end of its month counts on into the next month.
constexpr std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Years run from March, so that the leap day ends the year.
    const std::int64_t marchYear = month <= 2 ? year - 1 : year;
    // Division truncates toward zero, so 399 is taken off a negative year to round down. Year -1
    // gives era -1 and year 399 of that era, which keeps yearOfEra within 0 to 399.
    const std::int64_t era = (marchYear >= 0 ? marchYear : marchYear - 399) / 400;
    const std::int64_t yearOfEra = marchYear - era * 400;
    const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    // The fraction yields the days before a month in a year that starts in March: April (1) gives
    // 155 / 5 = 31, May (2) gives 308 / 5 = 61.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 2000-03-01 the era is 5 and dayOfEra 0, so the result is 730485 - 719468 = 11017.
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    std::int64_t year;
    std::uint8_t month;
    std::uint8_t day;
};

// The date of a day counted from 1970-01-01; `days` is not negative.
constexpr CivilDate CivilFromDays(std::int64_t days) {
    const std::int64_t shifted = days + 719468;
    const std::int64_t era = shifted / 146097;
    const std::int64_t dayOfEra = shifted - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year outside
    // the era.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverse of the month formula in DaysFromCivil: day 31 of the March year gives 157 / 153 = 1,
    // which is April, and the next line then makes it the 1st.
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const std::int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    // January and February belong to the March year that began in the year before, hence the added
    // 1.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), static_cast<std::uint8_t>(month),
            static_cast<std::uint8_t>(day)};
}

// These checks fail the build if either conversion is changed wrongly. 11017 is the day after a
// leap day in a century year, where the leap rules meet.
static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(2000, 3, 1) == 11017);
static_assert(CivilFromDays(11017).year == 2000 && CivilFromDays(11017).month == 3);

// The first second after the last day a Date can hold.
constexpr std::int64_t kEndOfLastYear = DaysFromCivil(BACnetDateTime::kLastYear + 1, 1, 1) * kSecondsPerDay;

}  // namespace

// The entries are matched by position, so they must keep the order of the fields in Texts.
const BACnetDateAndTime::Texts BACnetDateTime::kTexts = {
    kLogScope,
    "Invalid parameters",
    "Failed to decode date",
    "Failed to decode time",
    BACnetMemberEncoder::ArgumentLog::kAll,
    "Invalid DateTime object",
    "Failed to encode date",
    "Failed to encode time",
    "",
    "",
};

BACnetDateTime::BACnetDateTime() : BACnetValue(kTexts) {
    BACnetDateAndTime::Reset();
}

BACnetDateTime::BACnetDateTime(const BACnetDateTime& other) = default;

BACnetDateTime& BACnetDateTime::operator=(const BACnetDateTime& other) {
    BACnetDateAndTime::operator=(other);
    return *this;
}

BACnetDateTime::BACnetDateTime(const BACnetPrimitiveDATE& date, const BACnetPrimitiveTIME& time) : BACnetDateTime() {
    if (!SetDateTime(date, time)) {
        BACNET_LOG_ERROR("Failed to set datetime");
    }
}

BACnetDateTime::BACnetDateTime(std::time_t seconds, std::int32_t offsetMinutes) : BACnetDateTime() {
    if (!DateTimeFromTimeT(seconds, offsetMinutes)) {
        BACNET_LOG_ERROR("Failed to set datetime");
    }
}

BACnetDateTime BACnetDateTime::Unspecified() {
    constexpr std::uint8_t kAny = BACnetPrimitiveTIME::kUnspecified;
    return BACnetDateTime(BACnetPrimitiveDATE(kAny, kAny, kAny, kAny), BACnetPrimitiveTIME(kAny, kAny, kAny, kAny));
}

bool BACnetDateTime::DateTimeFromTimeT(std::time_t seconds, std::int32_t offsetMinutes) {
    using Limits = std::numeric_limits<std::int64_t>;
    const std::int64_t utc = seconds;
    // Widened before multiplying, as a large offset times 60 would overflow 32 bits. An offset of
    // 300 gives 18000 seconds, so UTC second 18000 becomes local second 0, and 17999 is refused
    // below as a time before 1970.
    const std::int64_t shift = std::int64_t{offsetMinutes} * kSecondsPerMinute;
    // local = utc - shift, taken only where it cannot overflow.
    if (shift > 0 && utc < Limits::min() + shift) {
        BACNET_LOG_ERROR("Failed to get the timeinfo");
        return false;
    }
    // With a negative shift the subtraction adds to the time, so the upper limit is lowered by
    // that amount before comparing.
    if (shift < 0 && utc > Limits::max() + shift) {
        BACNET_LOG_ERROR("Failed to get the timeinfo: the year is after %lld", static_cast<long long>(kLastYear));
        return false;
    }
    const std::int64_t local = utc - shift;
    // CivilFromDays needs days that are not negative, and truncating division would put second -1
    // on day 0 with a negative second of the day.
    if (local < 0) {
        BACNET_LOG_ERROR("Failed to get the timeinfo");
        return false;
    }
    // The year 2155 would be stored as octet 255, which means unspecified.
    if (local >= kEndOfLastYear) {
        BACNET_LOG_ERROR("Failed to get the timeinfo: the year is after %lld", static_cast<long long>(kLastYear));
        return false;
    }

    // Local second 90061 gives day 1 and second 3661 of that day: 1970-01-02, 01:01:01, weekday (1
    // + 3) % 7 + 1 = 5, a Friday.
    const std::int64_t days = local / kSecondsPerDay;
    const std::int64_t secondOfDay = local % kSecondsPerDay;
    const CivilDate civil = CivilFromDays(days);
    // 1970-01-01 was a Thursday; the Date counts Monday as 1 and Sunday as 7.
    const auto weekday = static_cast<std::uint8_t>((days + 3) % 7 + 1);

    const BACnetPrimitiveDATE date(static_cast<std::uint8_t>(civil.year - kYearBase), civil.month, civil.day, weekday);
    const BACnetPrimitiveTIME time(static_cast<std::uint8_t>(secondOfDay / kSecondsPerHour),
                                   static_cast<std::uint8_t>(secondOfDay % kSecondsPerHour / kSecondsPerMinute),
                                   static_cast<std::uint8_t>(secondOfDay % kSecondsPerMinute), 0);
    SetDateTime(date, time);
    return IsValid();
}

bool BACnetDateTime::TimeTFromDateTime(std::time_t* out, std::int32_t offsetMinutes) const {
    // A wildcard has to be refused here, because its octet would enter the arithmetic below as an
    // ordinary number.
    if (out == nullptr || !IsValid() || HasWildcard()) {
        return false;
    }
    // A day past the end of its month runs on: 30 February 2023 would count as 2 March.
    const std::int64_t days = DaysFromCivil(kYearBase + date_.GetYear(), date_.GetMonth(), date_.GetDay());
    // The offset is added here and subtracted in DateTimeFromTimeT, so the two undo each other:
    // local second 0 with offset 300 gives 18000.
    const std::int64_t local = days * kSecondsPerDay + time_.GetHour() * kSecondsPerHour +
                               time_.GetMinute() * kSecondsPerMinute + time_.GetSecond();
    *out = static_cast<std::time_t>(local + std::int64_t{offsetMinutes} * kSecondsPerMinute);
    return true;
}

bool BACnetDateTime::SetDateTime(const BACnetPrimitiveDATE& date, const BACnetPrimitiveTIME& time) {
    // Both are checked before either is copied, so a refusal cannot leave a new date beside an old
    // time.
    if (!date.IsValid() || !time.IsValid()) {
        return false;
    }
    CopyDate(date);
    CopyTime(time);
    SetValid(true);
    return true;
}

bool BACnetDateTime::SetDate(const BACnetPrimitiveDATE& date) {
    // Copies first and reports afterwards, unlike SetDateTime, so a date that is not valid still
    // replaces the stored one.
    CopyDate(date);
    return date.IsValid();
}

bool BACnetDateTime::SetTime(const BACnetPrimitiveTIME& time) {
    CopyTime(time);
    return time.IsValid();
}

bool BACnetDateTime::HasWildcard() const {
    // The Date's pattern test looks at the year, month and day, never the weekday.
    return date_.IsPattern() || time_.IsPattern();
}

bool BACnetDateTime::operator<(const BACnetDateTime& other) const {
    if (date_ < other.date_) {
        return true;
    }
    // The time decides only when neither date is less than the other.
    if (other.date_ < date_) {
        return false;
    }
    return time_ < other.time_;
}

}  // namespace ZyrBACnetStack
