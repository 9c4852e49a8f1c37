#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDateTime;
struct BACnetStackCallbackTable;

// The server side of TimeSynchronization and UTCTimeSynchronization. The
// stack keeps no clock: a specific local date and time goes to the host's
// CallbackSetSystemTime, which may refuse it; without that callback the
// clock is never set. When the host's clock moved across the call, the jump
// is carried over to what runs on the clock. Neither service is answered:
// every refusal is a log line.
class BACnetTimeSynchronizationProcessor {
    BACNET_LOG_CLASS(BACnetTimeSynchronizationProcessor)
public:
    BACnetTimeSynchronizationProcessor() = delete;

    // A local date and time, handed on unchanged.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, const BACnetDateTime* time);
    // A UTC date and time, turned into local time with the device's
    // UTC_Offset and Daylight_Savings_Status first.
    static void ProcessUtc(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, const BACnetDateTime* time);

    // The local calendar of a UTC date and time for `utcOffsetMinutes`
    // (minutes to subtract from UTC, -1440..1440) and daylight saving: year
    // octet, month, day, weekday (1 Monday .. 7 Sunday), hour and minute.
    // False (logged) for an offset out of range or a local year outside
    // 1900..2154.
    struct LocalTime {
        std::uint8_t year, month, day, weekday, hour, minute;
    };
    static bool CalculateTimeUsingUTC(const BACnetDateTime& utc, std::int32_t utcOffsetMinutes, bool daylightSavings,
                                      LocalTime* local);
};

}  // namespace ZyrBACnetStack
