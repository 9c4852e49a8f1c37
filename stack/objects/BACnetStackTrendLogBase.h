#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetPrimitiveBitSTRING;
class BACnetReadRangeACK;
class BACnetStackErrorContainer;

// What a Trend Log and a Trend Log Multiple share: Enable, Stop_When_Full,
// Total_Record_Count, Logging_Type, the last log time, the log status, the
// sampling schedule (Log_Interval, Align_Intervals, Interval_Offset,
// Start_Time, Stop_Time, Trigger) and the insertion of a record under the
// Stop_When_Full rules with its log-status records. The ring itself, and
// what a record holds, belong to the kind of log.
//
// Times are system-time seconds; a UTC offset is in minutes, added to local
// time to give UTC. Log_Interval and Interval_Offset are in hundredths of a
// second and sample on whole seconds.
class BACnetStackTrendLogBase : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackTrendLogBase)
public:
    enum LoggingType : std::uint32_t { kPolled = 0, kCov = 1, kTriggered = 2 };

    // Buffer_Size of a log the host gives none.
    static constexpr std::uint32_t kDefaultBufferSize = 1000;

    // What the host gives a new log.
    struct Settings {
        bool enable = false;
        bool stopWhenFull = false;
        std::uint32_t bufferSize = kDefaultBufferSize;
        std::uint32_t loggingType = kPolled;
        std::uint32_t logInterval = 0;
        bool alignIntervals = false;
        std::uint32_t intervalOffset = 0;
    };

    ~BACnetStackTrendLogBase() override = default;

    // Record_Count and Buffer_Size.
    virtual std::uint64_t GetRecordCount() const = 0;
    virtual std::uint64_t GetBufferSize() const = 0;
    // ReadRange of Log_Buffer: range type 3 by position, 6 by sequence
    // number, 7 by time, 255 the whole buffer; see BACnetStackLogBufferReadRange.
    virtual bool HandleReadRangeRequest(std::uint8_t rangeType, std::uint32_t reference,
                                        const BACnetDateTime* referenceTime, std::int16_t count,
                                        BACnetStackErrorContainer* errorContainer, BACnetReadRangeACK* ack) const = 0;

    // Reads a property the log holds: true answered; false with the error
    // set refused; false with it clear not held.
    virtual bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                             BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Writes a property the log holds, with the same three outcomes; log-
    // status records take the time `currentTime`.
    virtual bool SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                             std::uint64_t currentTime, std::int32_t utcOffset,
                             BACnetStackErrorContainer* errorContainer);

    // Whether a record is to be taken at `time`: the log is enabled and
    // within Start_Time and Stop_Time, and a trigger is pending or a polled
    // log has reached its next sample time.
    bool IsLogDue(std::uint64_t time, std::int32_t utcOffset) const;
    // The earliest time at or after `time` at which the log, left alone,
    // becomes due; none when only a trigger, a reported change or a write
    // can make it so.
    std::optional<std::uint64_t> GetNextLogTime(std::uint64_t time, std::int32_t utcOffset) const;
    // Whether `time` lies within Start_Time and Stop_Time (a bound with a
    // wildcard does not bound).
    bool IsWithinStartAndStop(std::uint64_t time, std::int32_t utcOffset) const;

    std::uint32_t GetLoggingType() const { return loggingType_; }
    // Total_Record_Count: after 4294967295 comes 1; 0 only before the first
    // record.
    std::uint32_t GetTotalRecordCount() const;
    void IncrementTotalRecordCount() { ++recordsWritten_; }
    // The count a log restored goes on from.
    void SetTotalRecordCount(std::uint32_t count) { recordsWritten_ = count; }
    bool GetEnable() const { return enable_; }
    bool SetEnable(bool enable) {
        enable_ = enable;
        return true;
    }
    bool GetStopWhenFull() const { return stopWhenFull_; }
    bool SetLogStatus(bool logDisabled, bool bufferPurged, bool logInterrupted);
    // After a record was taken at `time`: the next sample follows from it,
    // and a pending trigger is done.
    bool SetLastLogTime(std::uint64_t time);
    std::uint64_t GetLastLogTime() const { return lastLogTime_; }
    bool IsTriggerPending() const { return trigger_; }
    // A trigger that could not be served is dropped, not retried.
    void CancelTrigger() { trigger_ = false; }

protected:
    explicit BACnetStackTrendLogBase(const Settings& settings);

    // Inserts one record at `time` into the ring, under the Stop_When_Full
    // rules: `insert` places the record itself; a log-status record goes in
    // through InsertStatusRecord. `insertFailedText` is logged when the
    // record itself cannot be placed.
    template <typename Insert>
    bool InsertUnderStopWhenFull(std::uint64_t time, std::int32_t utcOffset,
                                 const BACnetPrimitiveBitSTRING* statusFlags, const char* insertFailedText,
                                 Insert insert);
    // A log-status record of the three flags at `time`.
    virtual bool InsertStatusRecord(std::uint64_t time, std::int32_t utcOffset,
                                    const BACnetPrimitiveBitSTRING* statusFlags) = 0;
    // Empties the ring.
    virtual void ClearBuffer() = 0;
    // The three log-status flags as BACnetLogStatus bits.
    static constexpr std::uint32_t kLogStatusBitCount = 3;
    void GetLogStatusBits(bool (&bits)[kLogStatusBitCount]) const;

private:
    static std::optional<std::uint64_t> BoundSeconds(const BACnetDateTime& bound, std::int32_t utcOffset);
    // The next aligned sample time strictly after `after`.
    std::uint64_t NextAlignedTime(std::uint64_t after, std::int32_t utcOffset) const;
    std::uint64_t IntervalSeconds() const;
    // The records of Enable and Stop_When_Full writes.
    bool WriteEnable(bool enable, std::uint64_t time, std::int32_t utcOffset, BACnetStackErrorContainer* error);
    bool WriteStopWhenFull(bool stopWhenFull, std::uint64_t time, std::int32_t utcOffset);
    bool PurgeBuffer(std::uint64_t time, std::int32_t utcOffset);
    // Sets log-disabled, writes a status record and disables the log; the
    // record's result.
    bool StopLog(std::uint64_t time, std::int32_t utcOffset, const BACnetPrimitiveBitSTRING* statusFlags);

    bool enable_;
    bool stopWhenFull_;
    // Every record written, never wrapping; Total_Record_Count follows it.
    std::uint64_t recordsWritten_ = 0;
    std::uint32_t loggingType_;
    std::uint64_t lastLogTime_ = 0;
    // When the next unaligned sample is due; 0 for at once.
    std::uint64_t nextLogTime_ = 0;
    bool logDisabled_;
    bool bufferPurged_ = false;
    bool logInterrupted_ = false;
    std::uint32_t logInterval_;
    bool alignIntervals_;
    std::uint32_t intervalOffset_;
    bool trigger_ = false;
    BACnetDateTime startTime_;
    BACnetDateTime stopTime_;
};

template <typename Insert>
bool BACnetStackTrendLogBase::InsertUnderStopWhenFull(std::uint64_t time, std::int32_t utcOffset,
                                                      const BACnetPrimitiveBitSTRING* statusFlags,
                                                      const char* insertFailedText, Insert insert) {
    if (stopWhenFull_) {
        const std::uint64_t count = GetRecordCount();
        const std::uint64_t size = GetBufferSize();
        if (count >= size) {
            BACNET_LOG_FYI_IN("InsertLogRecord",
                              "the log buffer is full and Stop_When_Full is TRUE - the record is not logged");
            return false;
        }
        if (count + 1 == size) {
            StopLog(time, utcOffset, statusFlags);
            return false;
        }
        if (count + 2 == size) {
            if (!insert()) {
                BACNET_LOG_ERROR_IN("InsertLogRecord", "%s", insertFailedText);
                return false;
            }
            IncrementTotalRecordCount();
            return StopLog(time, utcOffset, statusFlags);
        }
    }
    if (!insert()) {
        BACNET_LOG_ERROR_IN("InsertLogRecord", "%s", insertFailedText);
        return false;
    }
    IncrementTotalRecordCount();
    return true;
}

}  // namespace ZyrBACnetStack
