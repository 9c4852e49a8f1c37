#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetEventLogDatum.h"
#include "stack/datatypes/BACnetEventLogRecord.h"
#include "stack/db/BACnetStackEventNotificationListener.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/objects/BACnetStackLogBuffer.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetReadRangeACK;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The run-time state of an Event Log object: the ring of event-log records
// that is its Log_Buffer (capacity Buffer_Size, fixed when the object is
// made), Enable and Stop_When_Full, the record counters, the log status and
// the Start_Time and Stop_Time window.
//
// Every record written counts in Total_Record_Count (a plain 32-bit count
// that wraps) and Records_Since_Notification, log-status records included.
// With Stop_When_Full the log stops itself: the record that takes the
// second-to-last slot is followed by a log-disabled status record in the
// last slot and Enable becomes FALSE; an attempt when one slot is left
// writes only that status record; a full buffer refuses further records.
//
// Record i, counted from 0 at the oldest, has sequence number
// Total_Record_Count - Record_Count + 1 + i.
//
// As a listener it records every event notification its device sends or
// receives while Enable is TRUE and the notification's time lies in the
// window (a Start_Time or Stop_Time with a wildcard sets no bound).
class BACnetStackEventLog : public BACnetStackEventNotificationListener {
    BACNET_LOG_CLASS(BACnetStackEventLog)
public:
    // An empty, enabled log of `bufferSize` slots, Stop_When_Full FALSE, the
    // window open on both sides.
    explicit BACnetStackEventLog(std::uint64_t bufferSize);
    ~BACnetStackEventLog() override = default;

    // Buffer_Size, Enable, Notification_Threshold, Records_Since_Notification,
    // Record_Count, Start_Time, Stop_Time, Stop_When_Full,
    // Total_Record_Count and Last_Notify_Record. True with the value
    // appended; false with the refusal recorded; false with nothing
    // recorded for any other property (Log_Buffer is read with ReadRange).
    bool GetEventLogProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                             BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Writes Enable, Notification_Threshold, Record_Count (0 only: purges
    // the buffer), Start_Time, Stop_Time and Stop_When_Full, answered as
    // GetEventLogProperty. The status records a write makes are stamped
    // with the host's system time (the C library's clock without one) at
    // `utcOffset` minutes.
    bool SetEventLogProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                             const BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                             std::int32_t utcOffset);

    // Writes one record under the Stop_When_Full rules; false when it is
    // not logged (the counters then stay as they were, but for a status
    // record that stopped the log).
    bool InsertLogRecord(const BACnetDateTime& timestamp, const BACnetEventLogDatum& datum);
    // InsertLogRecord stamped with `time` (host seconds) at `utcOffset`.
    bool InsertLogRecordAtTime(std::uint64_t time, const BACnetEventLogDatum& datum, std::int32_t utcOffset);
    // A record of the three log-status flags.
    bool InsertLogStatusRecord(std::uint64_t time, std::int32_t utcOffset);

    // Fills `ack` with the records a ReadRange of Log_Buffer asks for: by
    // position (3), by sequence number (6), by time (7, `referenceTime`) or
    // the whole buffer (255), as BACnetStackLogBufferReadRange answers a
    // log's buffer.
    bool HandleReadRangeRequest(std::uint8_t rangeType, std::uint32_t reference, const BACnetDateTime* referenceTime,
                                std::int16_t count, BACnetStackErrorContainer* errorContainer,
                                BACnetReadRangeACK* ack) const;

    void OfferEventNotification(bool received, const BACnetEventNotificationRequest& notification,
                                const BACnetNetworkParameters* source, std::uint64_t currentTime,
                                std::int32_t utcOffset) override;

    std::uint32_t GetTotalRecordCount() const { return totalRecordCount_; }
    // The count a log restored goes on from.
    void SetTotalRecordCount(std::uint32_t count) { totalRecordCount_ = count; }
    // Total_Record_Count as the device loop last reported it.
    std::uint32_t GetLastReportedRecordCount() const { return lastReportedRecordCount_; }
    void SetLastReportedRecordCount(std::uint32_t count) { lastReportedRecordCount_ = count; }
    std::uint64_t GetRecordCount() const { return buffer_.GetCount(); }
    std::uint64_t GetBufferSize() const { return buffer_.GetCapacity(); }
    // Record i from the oldest; i must be below GetRecordCount().
    const BACnetEventLogRecord& GetRecord(std::uint64_t i) const { return buffer_.At(i); }
    bool IsEnabled() const { return enable_; }
    bool GetStopWhenFull() const { return stopWhenFull_; }
    bool IsLogDisabled() const { return logDisabled_; }

    // The configuration the object is made with. Enable sets log-disabled
    // to its opposite; neither writes a record.
    void SetEnable(bool enable);
    void SetStopWhenFull(bool stopWhenFull) { stopWhenFull_ = stopWhenFull; }

private:
    // The window of Start_Time and Stop_Time holds `timestamp`.
    bool IsInLoggingWindow(const BACnetDateTime& timestamp) const;
    // A record into the ring with both counters counted; false (logged as
    // `failureText`) without a slot.
    bool Place(const BACnetDateTime& timestamp, const BACnetEventLogDatum& datum, const char* failureText);
    // Sets log-disabled, writes the status record into the last slot and
    // disables the log.
    bool StopFull(const BACnetDateTime& timestamp);
    // Host seconds for a status record a write makes.
    static std::uint64_t CurrentTime(const BACnetStackCallbackTable* callbacks);

    BACnetStackLogBuffer<BACnetEventLogRecord> buffer_;
    bool enable_ = true;
    bool stopWhenFull_ = false;
    std::uint32_t totalRecordCount_ = 0;
    std::uint32_t notificationThreshold_ = 0;
    std::uint32_t recordsSinceNotification_ = 0;
    std::uint32_t lastNotifyRecord_ = 0;
    bool logDisabled_ = false;
    bool bufferPurged_ = false;
    bool logInterrupted_ = false;
    BACnetDateTime startTime_;
    BACnetDateTime stopTime_;
    std::uint32_t lastReportedRecordCount_ = 0;
};

}  // namespace ZyrBACnetStack
