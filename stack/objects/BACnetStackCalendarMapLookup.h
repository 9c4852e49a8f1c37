#pragma once

#include "stack/db/CalendarDateListLookup.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;

// Answers calendar look-ups from the Calendar states of one device; the
// device must outlive it.
class BACnetStackCalendarMapLookup final : public CalendarDateListLookup {
public:
    explicit BACnetStackCalendarMapLookup(const BACnetDBDevice& device) : device_(device) {}

    // The Date_List of the device's Calendar `calendarInstance` decides;
    // false when the device has no state for it.
    bool IsDateInCalendar(std::uint32_t calendarInstance, std::uint16_t year, std::uint8_t month, std::uint8_t day,
                          std::uint8_t weekdayIndex) const override;

private:
    const BACnetDBDevice& device_;
};

}  // namespace ZyrBACnetStack
