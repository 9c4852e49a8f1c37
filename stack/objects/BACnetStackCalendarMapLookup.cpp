/*
 * Answers whether a date falls in a calendar by looking up the Calendar state of the held device
 * and passing the date to it.
 */
#include "stack/objects/BACnetStackCalendarMapLookup.h"

#include "stack/db/BACnetDBDevice.h"
#include "stack/objects/BACnetScheduleObjects.h"
#include "stack/objects/BACnetStackCalendar.h"

namespace ZyrBACnetStack {

bool BACnetStackCalendarMapLookup::IsDateInCalendar(std::uint32_t calendarInstance, std::uint16_t year,
                                                    std::uint8_t month, std::uint8_t day,
                                                    std::uint8_t weekdayIndex) const {
    // The state is looked up on each call, so no calendar pointer is kept.
    const BACnetStackCalendar* calendar = BACnetScheduleObjects::GetCalendar(device_, calendarInstance);
    return calendar != nullptr && calendar->IsDateInDateList(year, month, day, weekdayIndex);
}

}  // namespace ZyrBACnetStack
