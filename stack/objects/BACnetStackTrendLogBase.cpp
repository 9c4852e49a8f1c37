/*
 * Decides when a log takes its next record, answers reads and writes of the log's settings, and
 * adds a log-status record when logging is switched on or off or the buffer is emptied. Sampling
 * runs as a cycle: `IsLogDue` consults the schedule, a record is inserted, and `SetLastLogTime`
 * then moves the schedule on and ends a pending trigger. Writes arrive through `SetProperty`,
 * which checks the datatype and passes the ones that can produce status records to helpers. Those
 * helpers set the status flags first, then call the derived log's `InsertStatusRecord`, and count
 * the record only if it went in.
 */
#include "stack/objects/BACnetStackTrendLogBase.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <ctime>
#include <limits>
#include <new>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

constexpr std::uint64_t kHundredthsPerSecond = 100;
constexpr std::uint8_t kUnspecified = 255;
constexpr std::int64_t kSecondsPerMinute = 60;

BACnetDateTime Unspecified() {
    return BACnetDateTime(BACnetPrimitiveDATE(kUnspecified, kUnspecified, kUnspecified, kUnspecified),
                          BACnetPrimitiveTIME(kUnspecified, kUnspecified, kUnspecified, kUnspecified));
}

// Hands a freshly allocated object to `value`. The callers allocate with nothrow `new`, so an
// allocation failure arrives here as null and ends in the same abort as a failed insertion.
// `value` owns the object only when the insertion succeeds, so it is deleted here otherwise.
bool Answer(BACnetAbstractSyntaxType* value, BACnetObjectBase* object, BACnetStackErrorContainer* errorContainer) {
    if (object == nullptr || !value->InsertObjectAndTakeOwnership(object)) {
        delete object;
        errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return false;
    }
    return true;
}

// The ring counts in 64 bits but the property is a 32-bit unsigned, so a larger count reads as
// 4294967295 instead of being cut to its low bits.
std::uint32_t Clamped(std::uint64_t count) {
    return count > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                             : static_cast<std::uint32_t>(count);
}

// The result is false in every case, so that a caller can return it directly as its own refusal.
bool Refuse(BACnetStackErrorContainer* errorContainer, std::uint16_t errorClass, std::uint16_t errorCode) {
    if (errorContainer != nullptr) {
        errorContainer->SetError(errorClass, errorCode);
    }
    return false;
}

// The first value of a write as `Primitive` of `datatype`; null for
// another datatype.
template <typename Primitive>
const Primitive* Written(const BACnetAbstractSyntaxType& value, std::uint8_t datatype,
                         BACnetAbstractSyntaxType& scratch) {
    return dynamic_cast<const Primitive*>(value.GetOrDecodePrimitiveByDatatype(datatype, &scratch));
}

}  // namespace

// `logDisabled_` starts as the opposite of `enable_`. `WriteEnable` compares against that flag, so
// a first write of the value the log already has adds no status record. Both time bounds start
// unspecified, which leaves the new log unbounded in time.
BACnetStackTrendLogBase::BACnetStackTrendLogBase(const Settings& settings)
    : enable_(settings.enable),
      stopWhenFull_(settings.stopWhenFull),
      loggingType_(settings.loggingType),
      logDisabled_(!settings.enable),
      logInterval_(settings.logInterval),
      alignIntervals_(settings.alignIntervals),
      intervalOffset_(settings.intervalOffset),
      startTime_(Unspecified()),
      stopTime_(Unspecified()) {}

// Folds the 64-bit count into 1 to 4294967295, keeping 0 for a log without records. Subtracting 1
// before the modulo and adding it back is what skips 0 at the wrap: 4294967295 written gives
// 4294967295, and one more gives 4294967295 % 4294967295 + 1 = 1.
std::uint32_t BACnetStackTrendLogBase::GetTotalRecordCount() const {
    constexpr std::uint64_t kModulus = std::numeric_limits<std::uint32_t>::max();
    return recordsWritten_ == 0 ? 0 : static_cast<std::uint32_t>((recordsWritten_ - 1) % kModulus + 1);
}

bool BACnetStackTrendLogBase::SetLogStatus(bool logDisabled, bool bufferPurged, bool logInterrupted) {
    logDisabled_ = logDisabled;
    bufferPurged_ = bufferPurged;
    logInterrupted_ = logInterrupted;
    return true;
}

bool BACnetStackTrendLogBase::SetLastLogTime(std::uint64_t time) {
    // A triggered record leaves `nextLogTime_` alone, so an extra sample does not shift the polled
    // schedule. The flag has to be tested before it is cleared below.
    if (!trigger_) {
        // Unaligned samples keep their period: the next follows the one that
        // was due, unless the log fell a whole interval behind or the clock
        // was set back.
        const std::uint64_t interval = IntervalSeconds();
        // With an interval of 10 and a sample due at 100, one taken at 103 is on time and the next
        // is due at 110, so small delays do not add up. One taken at 115 is a whole interval late,
        // and the schedule restarts at 125.
        const bool onTime = nextLogTime_ != 0 && nextLogTime_ <= time && nextLogTime_ + interval > time;
        nextLogTime_ = onTime ? nextLogTime_ + interval : time + interval;
    }
    trigger_ = false;
    lastLogTime_ = time;
    return true;
}

void BACnetStackTrendLogBase::GetLogStatusBits(bool (&bits)[kLogStatusBitCount]) const {
    bits[0] = logDisabled_;
    bits[1] = bufferPurged_;
    bits[2] = logInterrupted_;
}

// Rounds hundredths up to whole seconds: 150 becomes (150 + 99) / 100 = 2, and 1 becomes 1, so
// only an interval of 0 yields 0. The sum is made in 64 bits because adding 99 could overflow 32.
std::uint64_t BACnetStackTrendLogBase::IntervalSeconds() const {
    return (std::uint64_t{logInterval_} + kHundredthsPerSecond - 1) / kHundredthsPerSecond;
}

std::optional<std::uint64_t> BACnetStackTrendLogBase::BoundSeconds(const BACnetDateTime& bound,
                                                                   std::int32_t utcOffset) {
    std::time_t seconds = 0;
    // An invalid time, one with a wildcard, one that cannot be converted and one before the epoch
    // all give no bound. The sign is checked before the cast below, which would turn a negative
    // time into a huge unsigned one.
    if (!bound.IsValid() || bound.HasWildcard() || !bound.TimeTFromDateTime(&seconds, utcOffset) || seconds < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(seconds);
}

// Both ends are inclusive: a record at exactly the start or the stop second is allowed. A missing
// bound leaves its side open.
bool BACnetStackTrendLogBase::IsWithinStartAndStop(std::uint64_t time, std::int32_t utcOffset) const {
    const std::optional<std::uint64_t> start = BoundSeconds(startTime_, utcOffset);
    const std::optional<std::uint64_t> stop = BoundSeconds(stopTime_, utcOffset);
    return (!start.has_value() || time >= *start) && (!stop.has_value() || time <= *stop);
}

// Works on a shifted clock on which the sample times are exact multiples of the interval, then
// shifts the result back. The interval must not be 0, since it is the divisor below;
// `GetNextLogTime` returns before calling this in that case.
std::uint64_t BACnetStackTrendLogBase::NextAlignedTime(std::uint64_t after, std::int32_t utcOffset) const {
    // Samples fall on local time (midnight-based) plus Interval_Offset, every
    // interval.
    const std::uint64_t interval = IntervalSeconds();
    // With a UTC offset of 300 minutes, an Interval_Offset of 90000 (900 s) and an interval of
    // 3600 s, the shift is -18000 - 900 = -18900. For `after` = 100000 the shifted time is 81100
    // and the remainder 1900, so the result is 81100 - 1900 + 3600 + 18900 = 101700, a quarter
    // past a local hour.
    const std::int64_t shift = -static_cast<std::int64_t>(utcOffset) * kSecondsPerMinute -
                               static_cast<std::int64_t>(intervalOffset_ / kHundredthsPerSecond);
    const std::int64_t local = static_cast<std::int64_t>(after) + shift;
    const auto period = static_cast<std::int64_t>(interval);
    std::int64_t remainder = local % period;
    // `%` takes the sign of the dividend, and the shifted time is negative for times close to the
    // epoch. Without this correction the result would land one interval too late.
    if (remainder < 0) {
        remainder += period;
    }
    return static_cast<std::uint64_t>(local - remainder + period - shift);
}

// Picks a candidate time from the trigger or the polling schedule, then fits it between the start
// and stop bounds. It changes no state, so it can be asked repeatedly, and `IsLogDue` uses the
// same answer.
std::optional<std::uint64_t> BACnetStackTrendLogBase::GetNextLogTime(std::uint64_t time, std::int32_t utcOffset) const {
    if (!enable_) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> start = BoundSeconds(startTime_, utcOffset);
    const std::optional<std::uint64_t> stop = BoundSeconds(stopTime_, utcOffset);
    std::uint64_t next = time;
    if (!trigger_) {
        // Without a pending trigger only a polled log has a schedule, and an interval of 0 gives
        // it none. This return also keeps the zero interval away from the division in
        // `NextAlignedTime`.
        if (loggingType_ != kPolled || IntervalSeconds() == 0) {
            return std::nullopt;
        }
        // A last sample or a next one that lies ahead by more than an
        // interval is from before the clock was set back.
        if (alignIntervals_) {
            const std::uint64_t from = start.has_value() && *start > time ? *start : time;
            // The aligned time at or after `from`, and none twice.
            next = NextAlignedTime(from > 0 ? from - 1 : 0, utcOffset);
            // With an interval of 60 and samples on full minutes, a call at 120 first finds 120.
            // If the last record was taken at 120, the search moves on to 180, so the same second
            // is not sampled again.
            if (lastLogTime_ != 0 && lastLogTime_ <= time && next <= lastLogTime_) {
                next = NextAlignedTime(lastLogTime_, utcOffset);
            }
        } else {
            // A next time within one interval ahead is waited for. Anything else, including the 0
            // that asks for an immediate sample and a time already passed, makes the log due now.
            next = nextLogTime_ > time && nextLogTime_ <= time + IntervalSeconds() ? nextLogTime_ : time;
        }
    }
    // Moves an unaligned or triggered candidate up to the start. An aligned one was already
    // searched from the start, so it keeps its alignment.
    if (start.has_value() && next < *start) {
        next = *start;
    }
    if (stop.has_value() && next > *stop) {
        return std::nullopt;
    }
    return next;
}

bool BACnetStackTrendLogBase::IsLogDue(std::uint64_t time, std::int32_t utcOffset) const {
    if (!enable_ || !IsWithinStartAndStop(time, utcOffset)) {
        return false;
    }
    // A pending trigger makes the log due whatever its logging type, but only after the enable and
    // time-window checks above.
    if (trigger_) {
        return true;
    }
    const std::optional<std::uint64_t> next = GetNextLogTime(time, utcOffset);
    return next.has_value() && *next <= time;
}

bool BACnetStackTrendLogBase::StopLog(std::uint64_t time, std::int32_t utcOffset,
                                      const BACnetPrimitiveBitSTRING* statusFlags) {
    // The flags have to be set before the insertion, because the status record is built from them.
    SetLogStatus(true, false, false);
    if (!InsertStatusRecord(time, utcOffset, statusFlags)) {
        BACNET_LOG_ERROR_IN("InsertLogRecord", "failed to log status for full buffer");
        return false;
    }
    IncrementTotalRecordCount();
    enable_ = false;
    return true;
}

bool BACnetStackTrendLogBase::GetProperty(std::uint32_t propertyIdentifier, bool /*useArrayIndex*/,
                                          std::uint32_t /*arrayIndex*/, BACnetStackErrorContainer* errorContainer,
                                          BACnetAbstractSyntaxType* value) const {
    // Without an error container there is nowhere to report a refusal, so the call only logs and
    // returns false.
    if (errorContainer == nullptr || value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    switch (propertyIdentifier) {
        case Property::kEnable:
            return Answer(value, new (std::nothrow) BACnetPrimitiveBOOL(enable_), errorContainer);
        case Property::kStopWhenFull:
            return Answer(value, new (std::nothrow) BACnetPrimitiveBOOL(stopWhenFull_), errorContainer);
        case Property::kBufferSize:
            return Answer(value, new (std::nothrow) BACnetPrimitiveUINT(Clamped(GetBufferSize())), errorContainer);
        case Property::kRecordCount:
            return Answer(value, new (std::nothrow) BACnetPrimitiveUINT(Clamped(GetRecordCount())), errorContainer);
        case Property::kTotalRecordCount:
            return Answer(value, new (std::nothrow) BACnetPrimitiveUINT(GetTotalRecordCount()), errorContainer);
        case Property::kLoggingType:
            return Answer(value, new (std::nothrow) BACnetPrimitiveENUM(loggingType_), errorContainer);
        case Property::kLogInterval:
            return Answer(value, new (std::nothrow) BACnetPrimitiveUINT(logInterval_), errorContainer);
        case Property::kAlignIntervals:
            return Answer(value, new (std::nothrow) BACnetPrimitiveBOOL(alignIntervals_), errorContainer);
        case Property::kIntervalOffset:
            return Answer(value, new (std::nothrow) BACnetPrimitiveUINT(intervalOffset_), errorContainer);
        case Property::kTrigger:
            return Answer(value, new (std::nothrow) BACnetPrimitiveBOOL(trigger_), errorContainer);
        case Property::kStartTime:
            return Answer(value, new (std::nothrow) BACnetDateTime(startTime_), errorContainer);
        case Property::kStopTime:
            return Answer(value, new (std::nothrow) BACnetDateTime(stopTime_), errorContainer);
        // A property without a case leaves the error container untouched. That is how a caller
        // tells a property not held here from a refused one.
        default:
            return false;
    }
}

bool BACnetStackTrendLogBase::SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                          std::uint64_t currentTime, std::int32_t utcOffset,
                                          BACnetStackErrorContainer* errorContainer) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("value does not exist");
        if (errorContainer != nullptr) {
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        }
        return false;
    }
    // Holds a value decoded on demand by `Written`. The pointers returned by the two lambdas may
    // refer to it, so it has to live until the end of the function.
    BACnetAbstractSyntaxType scratch;
    const auto boolean = [&](const char* name) -> const BACnetPrimitiveBOOL* {
        const auto* written = Written<BACnetPrimitiveBOOL>(*value, BACnetStackDatatype::kBoolean, scratch);
        if (written == nullptr) {
            BACNET_LOG_ERROR("not a valid value for %s", name);
        }
        return written;
    };
    const auto unsignedValue = [&](const char* name) -> const BACnetPrimitiveUINT* {
        const auto* written = Written<BACnetPrimitiveUINT>(*value, BACnetStackDatatype::kUnsignedInteger, scratch);
        if (written == nullptr) {
            BACNET_LOG_ERROR("not a valid value for %s", name);
        }
        return written;
    };
    const auto invalidType = [&] {
        return Refuse(errorContainer, BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
    };
    switch (propertyIdentifier) {
        case Property::kEnable: {
            const auto* written = boolean("enable");
            return written == nullptr ? invalidType()
                                      : WriteEnable(written->GetValue(), currentTime, utcOffset, errorContainer);
        }
        case Property::kStopWhenFull: {
            const auto* written = boolean("stopWhenFull");
            return written == nullptr ? invalidType() : WriteStopWhenFull(written->GetValue(), currentTime, utcOffset);
        }
        case Property::kRecordCount: {
            const auto* written = unsignedValue("recordCount");
            if (written == nullptr) {
                return invalidType();
            }
            if (written->GetValue() != 0) {
                BACNET_LOG_ERROR("if writing to the record count, value must be a 0 to clear the buffer");
                return Refuse(errorContainer, BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidValueInThisState);
            }
            // The ring does not stay empty: the purge itself is recorded, so Record_Count reads 1
            // once that record is in.
            return PurgeBuffer(currentTime, utcOffset);
        }
        case Property::kLogInterval: {
            const auto* written = unsignedValue("logInterval");
            if (written == nullptr) {
                return invalidType();
            }
            logInterval_ = written->GetValue();
            // The old due time was computed with the previous interval. Clearing it makes an
            // unaligned log sample at once and count the new interval from there.
            nextLogTime_ = 0;
            return true;
        }
        case Property::kIntervalOffset: {
            const auto* written = unsignedValue("intervalOffset");
            if (written == nullptr) {
                return invalidType();
            }
            // No due time needs resetting here: aligned times are computed afresh from this value
            // at each query, and unaligned ones do not use it.
            intervalOffset_ = written->GetValue();
            return true;
        }
        case Property::kAlignIntervals: {
            const auto* written = boolean("alignIntervals");
            if (written == nullptr) {
                return invalidType();
            }
            alignIntervals_ = written->GetValue();
            return true;
        }
        case Property::kTrigger: {
            const auto* written = boolean("trigger");
            if (written == nullptr) {
                return invalidType();
            }
            // A trigger acquires one record; while the log is not logging
            // it has no effect.
            trigger_ = written->GetValue() && enable_ && IsWithinStartAndStop(currentTime, utcOffset);
            // The write succeeds even when the trigger was ignored.
            return true;
        }
        case Property::kStartTime:
        case Property::kStopTime: {
            // A date and time is a constructed value, so it is taken as an object instead of being
            // decoded through `Written`.
            const auto* written = dynamic_cast<const BACnetDateTime*>(value->GetObjectAtOffset(0));
            if (written == nullptr || !written->IsValid()) {
                BACNET_LOG_ERROR("not a valid value for %s",
                                 propertyIdentifier == Property::kStartTime ? "startTime" : "stopTime");
                return invalidType();
            }
            (propertyIdentifier == Property::kStartTime ? startTime_ : stopTime_) = *written;
            return true;
        }
        default:
            return false;
    }
}

bool BACnetStackTrendLogBase::WriteEnable(bool enable, std::uint64_t time, std::int32_t utcOffset,
                                          BACnetStackErrorContainer* error) {
    // Refused before any member changes, so a rejected write leaves the log exactly as it was.
    // Emptying the buffer or clearing Stop_When_Full lifts the refusal.
    if (enable && stopWhenFull_ && GetRecordCount() >= GetBufferSize()) {
        BACNET_LOG_ERROR_IN("SetProperty", "log buffer is full");
        return Refuse(error, BACnetErrorClass::kObject, BACnetErrorCode::kLogBufferFull);
    }
    // Equal values mean the flag is about to flip: enabling while log-disabled is set, or
    // disabling while it is clear. Rewriting the current state therefore adds no record.
    const bool changesStatus = logDisabled_ == enable;
    enable_ = enable;
    if (!changesStatus) {
        return true;
    }
    logDisabled_ = !enable;
    // The status record is written whatever the state of the buffer: a log
    // that cannot hold it has no room for anything.
    if (InsertStatusRecord(time, utcOffset, nullptr)) {
        IncrementTotalRecordCount();
    }
    if (enable) {
        // A re-enabled unaligned log samples at once instead of resuming the schedule from before
        // it was disabled.
        nextLogTime_ = 0;
    }
    return true;
}

bool BACnetStackTrendLogBase::WriteStopWhenFull(bool stopWhenFull, std::uint64_t time, std::int32_t utcOffset) {
    // Acts only when the setting goes from false to true with at most one slot left. In a buffer
    // of 10 holding 9, the status record takes the last slot and logging ends. With 8 held,
    // logging goes on, and the next insertion places its record and then the closing status
    // record.
    if (stopWhenFull && !stopWhenFull_ && GetRecordCount() + 1 >= GetBufferSize()) {
        logDisabled_ = true;
        if (InsertStatusRecord(time, utcOffset, nullptr)) {
            IncrementTotalRecordCount();
        }
        enable_ = false;
    }
    stopWhenFull_ = stopWhenFull;
    return true;
}

bool BACnetStackTrendLogBase::PurgeBuffer(std::uint64_t time, std::int32_t utcOffset) {
    // The ring is emptied first, so the purge record becomes the first entry of the new contents
    // instead of being erased with the old. The total count is not reset and goes on rising.
    ClearBuffer();
    bufferPurged_ = true;
    if (InsertStatusRecord(time, utcOffset, nullptr)) {
        IncrementTotalRecordCount();
    }
    // The purged flag describes a single event, so it is set only while its own record is built
    // and does not show up in later status records.
    bufferPurged_ = false;
    return true;
}

}  // namespace ZyrBACnetStack
