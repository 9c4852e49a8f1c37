#pragma once

#include <cstdint>
#include <ctime>

namespace ZyrPlatform {

// The calendar time of whole seconds since 1970-01-01 00:00 UTC in the
// computer's time zone; the UTC time when the zone cannot be applied.
std::tm LocalCalendarTime(std::int64_t unixSeconds);

}  // namespace ZyrPlatform
