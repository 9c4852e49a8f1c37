#pragma once

#include "stack/datatypes/BACnetCalendarEntry.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of a Calendar object: its Date_List and the
// Present_Value the device loop last found for the local date.
class BACnetStackCalendar final : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackCalendar)
public:
    BACnetStackCalendar() = default;
    ~BACnetStackCalendar() override = default;
    BACnetStackCalendar(const BACnetStackCalendar&) = delete;
    BACnetStackCalendar& operator=(const BACnetStackCalendar&) = delete;

    // Date_List, not an array; false without an error for another property.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Replaces the whole Date_List when every element is a calendar entry
    // with a chosen arm, each date-range end either wholly unspecified or a
    // specific date, and each week-and-day well formed; else nothing
    // changes and the refusal names the first element refused (counted
    // from 1). False without an error for another property.
    bool SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value);
    // Removes the entries equal to the elements of `value`, each element
    // matching a stored entry of its own; when one has no match nothing is
    // removed (services/list-element-not-found at its position from 1).
    bool RemoveProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                        BACnetStackErrorContainer* errorContainer);

    // Whether an entry of the Date_List names the date (full year, weekday
    // 0 Monday to 6 Sunday); entries without a choice and malformed
    // week-and-days name none.
    bool IsDateInDateList(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t weekdayIndex) const;

    bool HasPresentValue() const { return presentValueSet_; }
    bool GetPresentValue() const { return presentValue_; }
    void SetPresentValue(bool value) {
        presentValue_ = value;
        presentValueSet_ = true;
    }
    const std::vector<std::unique_ptr<BACnetCalendarEntry>>& GetDateList() const { return dateList_; }

private:
    std::vector<std::unique_ptr<BACnetCalendarEntry>> dateList_;
    bool presentValueSet_ = false;
    bool presentValue_ = false;
};

}  // namespace ZyrBACnetStack
