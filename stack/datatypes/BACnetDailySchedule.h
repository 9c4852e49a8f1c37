#pragma once

#include "stack/datatypes/BACnetTimeValue.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetDailySchedule: the time values of one day between context tags [0],
// in list order (the list is not sorted). An empty day is a valid value.
// Decoding takes duplicate and unspecific times as they come; insertion
// refuses them, and HasDuplicateTimes and HasInvalidTimeValue report them.
class BACnetDailySchedule : public BACnetValue<BACnetDailySchedule, BACnetStackDatatype::kDailySchedule> {
    BACNET_LOG_CLASS(BACnetDailySchedule)
public:
    static constexpr std::uint8_t kDayScheduleTag = 0;

    // Empty and valid.
    BACnetDailySchedule();
    // A copy of every time value; one that cannot be copied leaves the day
    // not valid.
    BACnetDailySchedule(const BACnetDailySchedule& other);
    BACnetDailySchedule& operator=(const BACnetDailySchedule& other);
    ~BACnetDailySchedule() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // The day's own valid flag is not looked at.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    // Empty and valid.
    void Reset() override;
    // The same time values in the same order.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "BACnetDailySchedule"; }
    // Every time value in list order, without names or tags.
    bool GetElements(RenderableElementList& elements) const override;

    // Appends `timeValue` and takes it over. Refuses (logged), leaving it the
    // caller's, a missing time value, one that is not valid or not at a
    // specific hour and minute, and one at a moment of the day that the day
    // holds already.
    bool InsertTimeValueAndTakeControl(BACnetTimeValue* timeValue);
    std::size_t GetTimeValueCount() const { return timeValues_.GetNumberOfElements(); }
    // Still owned by the day; null past the end.
    const BACnetTimeValue* GetTimeValueAt(std::size_t index) const { return timeValues_.GetElementAtOffset(index); }
    // Whether two time values name the same moment of the day.
    bool HasDuplicateTimes() const;
    // Whether a time value's time is not specific.
    bool HasInvalidTimeValue() const;

private:
    BACnetTimeValueList timeValues_;
};

}  // namespace ZyrBACnetStack
