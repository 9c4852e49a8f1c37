#pragma once

#include "stack/datatypes/BACnetCalendarEntry.h"
#include "stack/datatypes/BACnetChosenArm.h"
#include "stack/datatypes/BACnetTimeValue.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetSpecialEvent: an entry of a Schedule's Exception_Schedule. The
// period is a CHOICE of a calendar entry [0] or a reference to a Calendar
// object [1]; then the time values [2] (in list order) and the event priority
// [3], 1 to 16. Only the chosen period arm counts.
class BACnetSpecialEvent : public BACnetValue<BACnetSpecialEvent, BACnetStackDatatype::kSpecialEvent> {
    BACNET_LOG_CLASS(BACnetSpecialEvent)
public:
    enum Period : std::uint8_t { kCalendarEntry = 0, kCalendarReference = 1 };
    static constexpr std::uint8_t kTimeValuesTag = 2;
    static constexpr std::uint8_t kEventPriorityTag = 3;
    static constexpr std::uint32_t kLowestPriority = 16;

    BACnetSpecialEvent();
    BACnetSpecialEvent(const BACnetSpecialEvent& other);
    // Everything or, when a time value cannot be copied (logged), nothing.
    BACnetSpecialEvent& operator=(const BACnetSpecialEvent& other);
    ~BACnetSpecialEvent() override = default;

    // A calendar reference that names no Calendar and a priority outside 1
    // to 16 are refused with reject reason 0.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The chosen period arm's encoding, the time values and the priority,
    // the tags included.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same period (the chosen arm alone), the same time values in the
    // same order and the same priority.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "SpecialEvent"; }
    // "CalendarEntry" or "CalendarReference", a "TimeValue" per time value,
    // then "EventPriority"; without context tags.
    bool GetElements(RenderableElementList& elements) const override;

    // Each selects its period arm; neither changes the event's valid flag.
    // The reference refuses a type other than Calendar and an instance above
    // 4194303.
    bool SetCalendarEntry(const BACnetCalendarEntry& entry);
    bool SetCalendarReference(std::uint16_t objectType, std::uint32_t instance);
    // Refuses a priority outside 1 to 16; makes the event valid.
    bool SetEventPriority(std::int32_t priority);
    // As BACnetDailySchedule::InsertTimeValueAndTakeControl, for the event's
    // time values.
    bool InsertTimeValueAndTakeControl(BACnetTimeValue* timeValue);

    std::uint8_t GetChoice() const { return choice_; }
    const BACnetCalendarEntry& GetCalendarEntry() const { return calendarEntry_; }
    const BACnetPrimitiveObjectIdentifier& GetCalendarReference() const { return calendarReference_; }
    std::size_t GetTimeValueCount() const { return timeValues_.GetNumberOfElements(); }
    // Still owned by the event; null past the end.
    const BACnetTimeValue* GetTimeValueAt(std::size_t index) const { return timeValues_.GetElementAtOffset(index); }
    const BACnetPrimitiveUINT& GetEventPriority() const { return eventPriority_; }

private:
    BACnetChosenArm ChosenPeriod() const;

    std::uint8_t choice_ = kCalendarEntry;
    BACnetCalendarEntry calendarEntry_;
    BACnetPrimitiveObjectIdentifier calendarReference_;
    BACnetTimeValueList timeValues_;
    BACnetPrimitiveUINT eventPriority_;
};

}  // namespace ZyrBACnetStack
