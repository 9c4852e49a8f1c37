#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetStackEventLog;

// The behaviour of Event Log objects: the state an Event Log starts with,
// the reads and writes the state answers, the time-change records of a
// clock change, and the logs' step in the device loop, which reports a log
// whose Total_Record_Count moved. A log is due for that step only when a
// record was added to it.
class BACnetEventLogObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetEventLogObjects)
public:
    // The Buffer_Size of a log whose host gives none.
    static constexpr std::uint32_t kDefaultBufferSize = 1000;

    // The state of Event Log `instance` of the device, or null.
    static BACnetStackEventLog* Get(const BACnetDBDevice& device, std::uint32_t instance);
    // After the host's clock was set: a time-change record of `change`
    // seconds in every Event Log of the device, stamped `now` (host seconds)
    // at `utcOffset` minutes; an Event Log that refuses it is logged.
    static void LogTimeChange(BACnetDBDevice& device, std::uint64_t now, float change, std::int32_t utcOffset);
    // Every Event Log of the device whose Total_Record_Count moved since the
    // loop last reported it is due, so that the next pass reports it.
    static void ArmLogsWithNewRecords(BACnetDBDevice& device);

    // An empty log of the Buffer_Size the host's get callback gives
    // (kDefaultBufferSize without one), with Enable and Stop_When_Full as
    // the host gives them (TRUE and FALSE without).
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    // What the log's state answers; nullopt for the properties its
    // buffer-ready event algorithm holds when it has one. A missing state is
    // refused with an abort.
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override;

private:
    // Notification_Threshold, Records_Since_Notification and
    // Last_Notify_Record of an object whose intrinsic-reporting record runs
    // a BUFFER_READY event algorithm belong to that algorithm.
    static bool IsBufferReadyProperty(const BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                      std::uint32_t propertyIdentifier);
    // The log is due when its Total_Record_Count moved since the loop last
    // reported it.
    static void ArmIfCounted(BACnetDBDevice& device, std::uint32_t objectIdentifier, const BACnetStackEventLog& log);
};

}  // namespace ZyrBACnetStack
