#pragma once

#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/encoding/DebugMessage.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetPriorityArray;
class BACnetStackErrorContainer;

// The number (1 to 16) of the first slot of a commandable object's priority
// array that holds a value other than NULL; 0 when every slot is empty or
// relinquished.
std::uint8_t GetCurrentCommandPriority(const BACnetPriorityArray& priorityArray);

// Who commanded each priority of a commandable object and when: per priority
// 1 to 16 the value source that Value_Source_Array shows, the time stamp
// that Command_Time_Array shows, and the source of the write that set the
// slot, which alone may later change what Value_Source shows. A priority
// outside 1 to 16 is refused (false or null) and changes nothing.
class CommandTrackingRecord {
    BACNET_LOG_CLASS(CommandTrackingRecord)
public:
    static constexpr std::uint8_t kPriorityCount = 16;

    // Every priority reset.
    CommandTrackingRecord();

    // A command at `priority` from `source` at system time `seconds`: with a
    // source of the object or address arm both value sources take a copy
    // and the command time becomes the UTC date-time of `seconds`; any other
    // source (the none arm, or none chosen) resets the priority.
    bool RecordCommand(std::uint8_t priority, const BACnetValueSource& source, std::uint64_t seconds);
    // Both value sources the none arm, the command time not valid.
    bool ResetPriority(std::uint8_t priority);
    void ResetAll();

    const BACnetValueSource* GetValueSource(std::uint8_t priority) const;
    const BACnetTimeStamp* GetCommandTime(std::uint8_t priority) const;
    // Value_Source of `priority` becomes a copy of `newSource`, only for the
    // writer that commanded it: false, changing nothing, when the writer's
    // source or the commanding source is the none arm, or the two differ.
    bool UpdateValueSource(std::uint8_t priority, const BACnetValueSource& writerSource,
                           const BACnetValueSource& newSource);

    // The reads of the command tracking properties, for an object whose
    // current command priority is `currentPriority` (0 when no slot is
    // commanded): Command_Time_Array and Value_Source_Array (arrays of 16,
    // priority 1 first; a command time never recorded reads as the time
    // stamp of 1970-01-01 00:00:00.00), Last_Command_Time (the current
    // priority's command time, else that of 1970) and Value_Source (the
    // current priority's value source, else the none arm). True with the
    // value appended; false with the refusal recorded; false with nothing
    // recorded for any other property.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     std::uint8_t currentPriority, BACnetStackErrorContainer* errorContainer,
                     BACnetAbstractSyntaxType* value) const;

private:
    static bool IsPriority(std::uint8_t priority) { return priority >= 1 && priority <= kPriorityCount; }
    // A recorded command time as the properties show it.
    const BACnetTimeStamp& ShownCommandTime(const BACnetTimeStamp& recorded) const;

    std::array<BACnetValueSource, kPriorityCount> valueSources_;
    std::array<BACnetTimeStamp, kPriorityCount> commandTimes_;
    std::array<BACnetValueSource, kPriorityCount> commandSources_;
    // The time stamp of system time 0, shown for a priority never commanded.
    BACnetTimeStamp epoch_;
};

}  // namespace ZyrBACnetStack
