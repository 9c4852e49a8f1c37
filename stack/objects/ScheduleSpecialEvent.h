#pragma once

#include "stack/datatypes/BACnetDailySchedule.h"
#include "stack/objects/CalendarEntryRecord.h"

#include <cstdint>

namespace ZyrBACnetStack {

// One entry of a schedule's Exception_Schedule: the days it applies to (a
// calendar entry, or a Calendar object by instance for kind
// kCalendarReference), its priority (1 highest to 16 lowest) and the time
// values it holds. A new entry applies every day and holds no time value.
struct ScheduleSpecialEvent {
    static constexpr std::uint8_t kLowestPriority = 16;

    CalendarEntryRecord period;
    std::uint8_t eventPriority = kLowestPriority;
    std::uint32_t calendarInstance = 0;
    BACnetDailySchedule timeValues;
};

}  // namespace ZyrBACnetStack
