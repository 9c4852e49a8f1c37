#pragma once

#include "stack/datatypes/BACnetDateAndTime.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace ZyrBACnetStack {

// BACnetDateTime: a Date followed by a Time (both application-tagged). The
// time stamp of log records, the date-time arm of time stamps and priority
// values, and the moment the object types convert to and from time_t.
//
// The conversions take an offset in minutes that, added to the local time
// of the value, gives UTC (the sign of the Device object's UTC_Offset:
// positive west of Greenwich). They are plain Gregorian arithmetic: no time
// zone, daylight-saving rule or C library of the host takes part.
class BACnetDateTime : public BACnetValue<BACnetDateTime, BACnetStackDatatype::kDateTime, BACnetDateAndTime> {
    BACNET_LOG_CLASS(BACnetDateTime)
public:
    // The last year a Date can hold (year octet 254; 255 is unspecified).
    static constexpr std::int64_t kLastYear = 2154;

    BACnetDateTime();
    BACnetDateTime(const BACnetDateTime& other);
    BACnetDateTime& operator=(const BACnetDateTime& other);
    ~BACnetDateTime() override = default;
    // Runs SetDateTime; when it refuses, logs and stays not valid.
    BACnetDateTime(const BACnetPrimitiveDATE& date, const BACnetPrimitiveTIME& time);
    // Runs DateTimeFromTimeT; when that fails, logs and stays not valid.
    BACnetDateTime(std::time_t seconds, std::int32_t offsetMinutes);

    std::string GetName() const override { return "DateTime"; }

    // A date and time with every field unspecified (255): "no time".
    static BACnetDateTime Unspecified();

    // The local date and time of `seconds` (whole seconds, hundredths 0).
    // Refuses a local time before 1970 or after the year 2154 and then leaves
    // the object as it was; otherwise returns IsValid afterwards.
    bool DateTimeFromTimeT(std::time_t seconds, std::int32_t offsetMinutes);
    // The time_t of a valid, fully specified value (the weekday and the
    // hundredths are not looked at); false, with `out` untouched, otherwise.
    bool TimeTFromDateTime(std::time_t* out, std::int32_t offsetMinutes) const;

    // Both must be valid, else nothing changes and the answer is false.
    bool SetDateTime(const BACnetPrimitiveDATE& date, const BACnetPrimitiveTIME& time);
    // Copy one member with the source's valid flag and return that flag; the
    // object's own valid flag stays as it was.
    bool SetDate(const BACnetPrimitiveDATE& date);
    bool SetTime(const BACnetPrimitiveTIME& time);

    // Whether the year, month or day, or any field of the time, is a wildcard
    // (255, the odd and even months, the last, odd and even days). The
    // weekday is not looked at.
    bool HasWildcard() const;
    // Chronological order by year, month, day, then hour, minute, second and
    // hundredths, each as a plain octet: wildcards sort after every value.
    bool operator<(const BACnetDateTime& other) const;

private:
    static const Texts kTexts;
};

}  // namespace ZyrBACnetStack
