#pragma once

#include "stack/datatypes/BACnetChosenArm.h"
#include "stack/datatypes/BACnetDateRange.h"
#include "stack/datatypes/BACnetWeekNDay.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetCalendarEntry: a CHOICE of a date [0], a date range [1] or a
// week-n-day [2], the days a Calendar's Date_List and a special event name.
// The choice number is the arm's context tag (255: none). Only the chosen arm
// counts: the setters leave the other arms as they were, and comparing,
// encoding and rendering look at the chosen one alone.
class BACnetCalendarEntry : public BACnetValue<BACnetCalendarEntry, BACnetStackDatatype::kCalendarEntry> {
    BACNET_LOG_CLASS(BACnetCalendarEntry)
public:
    enum Choice : std::uint8_t { kDate = 0, kDateRange = 1, kWeekNDay = 2, kNoChoice = 255 };

    BACnetCalendarEntry();
    BACnetCalendarEntry(const BACnetCalendarEntry& other);
    BACnetCalendarEntry& operator=(const BACnetCalendarEntry& other);
    ~BACnetCalendarEntry() override = default;

    // The week-n-day arm is taken as it comes, whatever its length and codes.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The chosen arm's encoding, its tags included; 0 without a choice.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same choice and equal chosen arms; never without a choice.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "CalendarEntry"; }
    // "Date", "DateRange" or "WeekNDay" for the chosen arm, without a context
    // tag; nothing without a choice.
    bool GetElements(RenderableElementList& elements) const override;

    // Each selects its arm. The date and the range make the entry as valid
    // as they are; the week-n-day refuses fields outside their values and
    // then changes nothing.
    bool SetDate(const BACnetPrimitiveDATE& date);
    bool SetDateRange(const BACnetDateRange& range);
    bool SetWeekNDay(std::uint8_t month, std::uint8_t weekOfMonth, std::uint8_t dayOfWeek);

    std::uint8_t GetChoice() const { return choice_; }
    const BACnetPrimitiveDATE& GetDate() const { return date_; }
    const BACnetDateRange& GetDateRange() const { return dateRange_; }
    const BACnetWeekNDay& GetWeekNDay() const { return weekNDay_; }

private:
    BACnetChosenArm ChosenArm() const;

    std::uint8_t choice_ = kNoChoice;
    BACnetPrimitiveDATE date_;
    BACnetDateRange dateRange_;
    BACnetWeekNDay weekNDay_;
};

}  // namespace ZyrBACnetStack
