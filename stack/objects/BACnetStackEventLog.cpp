/*
 * Keeps an event log: it takes in event notifications and log-status records, holds them in a
 * bounded buffer and serves them through properties and ReadRange. A notification passes the
 * enable flag and the logging window, is encoded and decoded into a datum, and then goes through
 * the full-buffer rule to the one function that stores records and moves the counters. Property
 * writes that switch or purge the log add a status record by the same route. Status records are
 * built from the three status flags, so these flags must be set before the insert.
 */
#include "stack/objects/BACnetStackEventLog.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackLogBufferReadRange.h"
#include "stack/parameters/BACnetEventNotificationRequest.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// BACnet dates and times use 255 in an octet to mean unspecified.
constexpr std::uint8_t kWildcard = 0xFF;

// A date and time of wildcards: no bound of the logging window.
BACnetDateTime OpenBound() {
    return BACnetDateTime(BACnetPrimitiveDATE(kWildcard, kWildcard, kWildcard, kWildcard),
                          BACnetPrimitiveTIME(kWildcard, kWildcard, kWildcard, kWildcard));
}

// Returns false in each case, so a failing write can store its error and leave in one statement.
// Without a container the error is dropped.
bool RecordWriteError(BACnetStackErrorContainer* errorContainer, std::uint16_t errorClass, std::uint16_t errorCode) {
    if (errorContainer != nullptr) {
        errorContainer->SetError(errorClass, errorCode);
    }
    return false;
}

// Gives null when the value does not hold the wanted primitive. The scratch container belongs to
// the caller and must live as long as the result is used, because a decoded primitive may be kept
// in it.
template <class Primitive>
const Primitive* Written(const BACnetAbstractSyntaxType& value, std::uint8_t datatype,
                         BACnetAbstractSyntaxType& scratch) {
    return dynamic_cast<const Primitive*>(value.GetOrDecodePrimitiveByDatatype(datatype, &scratch));
}

}  // namespace

// Both bounds start as wildcards, so a new log accepts records of any time until a bound is
// written.
BACnetStackEventLog::BACnetStackEventLog(std::uint64_t bufferSize)
    : buffer_(bufferSize), startTime_(OpenBound()), stopTime_(OpenBound()) {}

// Sets both flags together without logging a status record, unlike a write of the Enable property.
void BACnetStackEventLog::SetEnable(bool enable) {
    enable_ = enable;
    logDisabled_ = !enable;
}

// --- properties ----------------------------------------------------------

bool BACnetStackEventLog::GetEventLogProperty(std::uint32_t propertyIdentifier, bool /*useArrayIndex*/,
                                              std::uint32_t /*arrayIndex*/, BACnetStackErrorContainer* errorContainer,
                                              BACnetAbstractSyntaxType* value) const {
    BACnetObjectBase* made = nullptr;
    switch (propertyIdentifier) {
        case Property::kBufferSize:
            made = new (std::nothrow) BACnetPrimitiveUINT(static_cast<std::uint32_t>(buffer_.GetCapacity()));
            break;
        case Property::kEnable: made = new (std::nothrow) BACnetPrimitiveBOOL(enable_); break;
        case Property::kNotificationThreshold: made = new (std::nothrow) BACnetPrimitiveUINT(notificationThreshold_); break;
        case Property::kRecordsSinceNotification:
            made = new (std::nothrow) BACnetPrimitiveUINT(recordsSinceNotification_);
            break;
        case Property::kRecordCount:
            made = new (std::nothrow) BACnetPrimitiveUINT(static_cast<std::uint32_t>(buffer_.GetCount()));
            break;
        case Property::kStartTime: made = startTime_.Clone(); break;
        case Property::kStopTime: made = stopTime_.Clone(); break;
        case Property::kStopWhenFull: made = new (std::nothrow) BACnetPrimitiveBOOL(stopWhenFull_); break;
        case Property::kTotalRecordCount: made = new (std::nothrow) BACnetPrimitiveUINT(totalRecordCount_); break;
        case Property::kLastNotifyRecord: made = new (std::nothrow) BACnetPrimitiveUINT(lastNotifyRecord_); break;
        default: return false;
    }
    // Takes hold of the new object before the checks below, so that each early return frees it.
    std::unique_ptr<BACnetObjectBase> answer(made);
    if (value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    if (answer == nullptr || !value->InsertObjectAndTakeOwnership(answer.get())) {
        BACNET_LOG_ERROR("Failed to insert EventLog property value (allocation or insert failure)");
        if (errorContainer != nullptr) {
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        }
        return false;
    }
    // The container owns the object now; without this release it would be deleted twice.
    static_cast<void>(answer.release());
    return true;
}

bool BACnetStackEventLog::SetEventLogProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                              const BACnetStackCallbackTable* callbacks,
                                              BACnetStackErrorContainer* errorContainer, std::int32_t utcOffset) {
    // Sorts out the properties that cannot be written before the value is looked at, so for them
    // the answer is false with no error stored. The second switch relies on this list: a property
    // added here needs its own case there, or it would be treated as Stop_When_Full.
    switch (propertyIdentifier) {
        case Property::kEnable:
        case Property::kNotificationThreshold:
        case Property::kRecordCount:
        case Property::kStartTime:
        case Property::kStopTime:
        case Property::kStopWhenFull: break;
        default: return false;
    }
    if (value == nullptr) {
        BACNET_LOG_ERROR("value does not exist");
        if (errorContainer != nullptr) {
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        }
        return false;
    }
    const auto invalid = [errorContainer](const char* text) {
        BACNET_LOG_ERROR_IN("SetEventLogProperty", "%s", text);
        return RecordWriteError(errorContainer, BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
    };
    BACnetAbstractSyntaxType scratch;
    switch (propertyIdentifier) {
        case Property::kEnable: {
            const auto* flag = Written<BACnetPrimitiveBOOL>(*value, BACnetStackDatatype::kBoolean, scratch);
            if (flag == nullptr) {
                return invalid("not a valid value for enable");
            }
            // A full log that stops when full cannot be switched on again until there is room, for
            // example after a write of 0 to Record_Count. Switching it off is not held back.
            if (flag->GetValue() && stopWhenFull_ && buffer_.GetCount() >= buffer_.GetCapacity()) {
                BACNET_LOG_ERROR("log buffer is full");
                return RecordWriteError(errorContainer, BACnetErrorClass::kObject, BACnetErrorCode::kLogBufferFull);
            }
            enable_ = flag->GetValue();
            // Equal flags mean that the write changed the state, since the two are normally
            // opposites. If an enabled log is written false, both are false, so the disabled flag
            // turns true and a status record follows. Writing true to an enabled log leaves them
            // different and logs nothing.
            if (logDisabled_ == enable_) {
                logDisabled_ = !enable_;
                InsertLogStatusRecord(CurrentTime(callbacks), utcOffset);
            }
            return true;
        }
        case Property::kNotificationThreshold: {
            const auto* number = Written<BACnetPrimitiveUINT>(*value, BACnetStackDatatype::kUnsignedInteger, scratch);
            if (number == nullptr) {
                return invalid("not a valid value for notificationThreshold");
            }
            notificationThreshold_ = number->GetValue();
            return true;
        }
        case Property::kRecordCount: {
            const auto* number = Written<BACnetPrimitiveUINT>(*value, BACnetStackDatatype::kUnsignedInteger, scratch);
            if (number == nullptr) {
                return invalid("not a valid value for recordCount");
            }
            if (number->GetValue() != 0) {
                BACNET_LOG_ERROR("if writing to the record count, value must be a 0 to clear the buffer");
                return RecordWriteError(errorContainer, BACnetErrorClass::kProperty,
                                        BACnetErrorCode::kInvalidValueInThisState);
            }
            // The order matters: the buffer is emptied first so that the status record survives
            // the purge, and the purged flag is up only during that insert, so later status
            // records do not carry it. The total record count is not reset and goes on from its
            // old value.
            buffer_.Clear();
            recordsSinceNotification_ = 0;
            bufferPurged_ = true;
            InsertLogStatusRecord(CurrentTime(callbacks), utcOffset);
            bufferPurged_ = false;
            return true;
        }
        case Property::kStartTime:
        case Property::kStopTime: {
            // Control of the object passes to this pointer, which frees it on return; the bound
            // below is set from its date and time.
            const std::unique_ptr<BACnetObjectBase> held(
                value->GetObjectByDatatypeAndTakeControl(BACnetStackDatatype::kDateTime, 0));
            const auto* dateTime = dynamic_cast<const BACnetDateTime*>(held.get());
            const bool start = propertyIdentifier == Property::kStartTime;
            // The cast of a missing object is null as well, so this one test covers an absent, a
            // wrong and an invalid date-time.
            if (dateTime == nullptr || !dateTime->IsValid()) {
                return invalid(start ? "not a valid value for startTime" : "not a valid value for stopTime");
            }
            BACnetDateTime& bound = start ? startTime_ : stopTime_;
            return bound.SetDateTime(dateTime->GetDate(), dateTime->GetTime());
        }
        // Only Stop_When_Full gets here, because the first switch has returned for all properties
        // without a case.
        default: {
            const auto* flag = Written<BACnetPrimitiveBOOL>(*value, BACnetStackDatatype::kBoolean, scratch);
            if (flag == nullptr) {
                return invalid("not a valid value for stopWhenFull");
            }
            // Applies when the property turns from false to true with at most one slot free: with
            // a capacity of 10, at 9 or 10 records. The status record is inserted while
            // stopWhenFull_ is still false, since the full-buffer rule would refuse it at 10
            // records. For the same reason the property is stored last.
            if (!stopWhenFull_ && flag->GetValue() && buffer_.GetCount() + 1 >= buffer_.GetCapacity()) {
                logDisabled_ = true;
                InsertLogStatusRecord(CurrentTime(callbacks), utcOffset);
                enable_ = false;
            }
            stopWhenFull_ = flag->GetValue();
            return true;
        }
    }
}

// The host's clock has priority; the C library's clock serves when there is no table or no time
// callback.
std::uint64_t BACnetStackEventLog::CurrentTime(const BACnetStackCallbackTable* callbacks) {
    if (callbacks != nullptr && callbacks->CallbackGetSystemTime != nullptr) {
        return callbacks->CallbackGetSystemTime();
    }
    return static_cast<std::uint64_t>(std::time(nullptr));
}

// --- records ---------------------------------------------------------------

bool BACnetStackEventLog::Place(const BACnetDateTime& timestamp, const BACnetEventLogDatum& datum,
                                const char* failureText) {
    // The single place where records enter the buffer. It knows nothing of Stop_When_Full or the
    // enable flag; callers settle those first.
    BACnetEventLogRecord record;
    record.SetTimestamp(timestamp);
    record.SetLogDatum(datum);
    // An invalid record is never offered to the buffer, and both counters below move only after a
    // successful insert. Status records count in them just as notifications do.
    if (!record.IsValid() || !buffer_.Insert(std::move(record))) {
        BACNET_LOG_ERROR_IN("InsertLogRecord", "%s", failureText);
        return false;
    }
    // After 4294967295 comes 1: 0 only ever means that nothing was logged.
    totalRecordCount_ = totalRecordCount_ == std::numeric_limits<std::uint32_t>::max() ? 1 : totalRecordCount_ + 1;
    ++recordsSinceNotification_;
    return true;
}

// Writes the closing status record of a log that stops when full. It calls Place directly, because
// InsertLogRecord with one slot left would call this function again without end.
bool BACnetStackEventLog::StopFull(const BACnetDateTime& timestamp) {
    logDisabled_ = true;
    const bool bits[] = {logDisabled_, bufferPurged_, logInterrupted_};
    BACnetEventLogDatum status;
    status.SetLogStatus(BACnetLogStatus(bits, 3));
    if (!Place(timestamp, status, "failed to log status for full buffer")) {
        return false;
    }
    // Logging is switched off only once the closing record is stored.
    enable_ = false;
    return true;
}

// With Stop_When_Full the last slot is kept for the closing status record. For a capacity of 10:
// up to 7 records the datum is simply stored; at 8 it takes the ninth slot and the status the
// tenth; at 9 the datum is dropped and only the status is stored; at 10 nothing is. The enable
// flag is not tested here, so the status record of a disabled log still gets in.
bool BACnetStackEventLog::InsertLogRecord(const BACnetDateTime& timestamp, const BACnetEventLogDatum& datum) {
    if (stopWhenFull_) {
        const std::uint64_t count = buffer_.GetCount();
        const std::uint64_t size = buffer_.GetCapacity();
        if (count >= size) {
            BACNET_LOG_FYI("the log buffer is full and Stop_When_Full is TRUE - the record is not logged");
            return false;
        }
        if (count + 1 == size) {
            // False even when the status record was stored, because the caller's own datum was
            // not.
            StopFull(timestamp);
            return false;
        }
        if (count + 2 == size) {
            // The datum goes in first so that the status stays the newest record. The result is
            // false if either insert fails, even when the datum is already in the buffer.
            return Place(timestamp, datum, "failed to insert event log record") && StopFull(timestamp);
        }
    }
    return Place(timestamp, datum, "failed to insert event log record");
}

bool BACnetStackEventLog::InsertLogRecordAtTime(std::uint64_t time, const BACnetEventLogDatum& datum,
                                                std::int32_t utcOffset) {
    return InsertLogRecord(BACnetDateTime(static_cast<std::time_t>(time), utcOffset), datum);
}

bool BACnetStackEventLog::InsertLogStatusRecord(std::uint64_t time, std::int32_t utcOffset) {
    // The bits stand in the order log-disabled, buffer-purged, log-interrupted and are read at the
    // time of the call.
    const bool bits[] = {logDisabled_, bufferPurged_, logInterrupted_};
    const BACnetLogStatus status(bits, 3);
    if (!status.IsValid()) {
        BACNET_LOG_ERROR("failed to set logStatus bits");
        return false;
    }
    BACnetEventLogDatum datum;
    if (!datum.SetLogStatus(status) || !datum.IsValid()) {
        BACNET_LOG_ERROR("failed to build the logStatus log datum");
        return false;
    }
    // Goes through the full-buffer rule like any datum, so near the end of a log that stops when
    // full this record may be replaced by the closing one or refused.
    return InsertLogRecordAtTime(time, datum, utcOffset);
}

// The start belongs to the window and the stop does not: from 10:00 to 11:00, a record at exactly
// 10:00 is taken and one at exactly 11:00 is not. A bound with a wildcard sets no limit on its
// side.
bool BACnetStackEventLog::IsInLoggingWindow(const BACnetDateTime& timestamp) const {
    const bool afterStart = startTime_.HasWildcard() || !(timestamp < startTime_);
    const bool beforeStop = stopTime_.HasWildcard() || timestamp < stopTime_;
    return afterStart && beforeStop;
}

void BACnetStackEventLog::OfferEventNotification(bool /*received*/, const BACnetEventNotificationRequest& notification,
                                                 const BACnetNetworkParameters* /*source*/, std::uint64_t currentTime,
                                                 std::int32_t utcOffset) {
    // Only the enable flag is asked; whether the notification was received, and from whom, makes
    // no difference.
    if (!enable_) {
        return;
    }
    // The same timestamp is tested against the window and stored with the record, so a record
    // cannot lie outside the window it was checked for.
    const BACnetDateTime timestamp(static_cast<std::time_t>(currentTime), utcOffset);
    if (!timestamp.IsValid() || !IsInLoggingWindow(timestamp)) {
        return;
    }
    // The datum holds the notification as the parameters of a
    // ConfirmedEventNotification request between its context tags.
    const BACnetTag opening(BACnetEventLogDatum::kNotification, BACnetTag::kContextSpecific,
                            BACnetTag::kOpeningTagValue);
    const BACnetTag closing(BACnetEventLogDatum::kNotification, BACnetTag::kContextSpecific,
                            BACnetTag::kClosingTagValue);
    // Room for the body and both tags; opening and closing tag share one number and so one length.
    // With one-octet tags, a body of 200 octets gets 202. The cap of 65535 keeps the size within
    // the 16-bit lengths used below.
    const std::uint32_t capacity =
        std::min<std::uint32_t>(notification.GetBodyMinimumMemoryCount() + opening.GetEncodedLength() * 2U, 0xFFFF);
    std::vector<std::uint8_t> octets(capacity);
    BACnetStackErrorContainer error;
    // Each step runs only if the one before it wrote something, so a failure anywhere ends as a
    // tail of 0. If the body encodes to 0 octets, the closing tag is not written and the single
    // test below catches it.
    std::uint16_t length = opening.Encode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error);
    const std::uint16_t body = length == 0 ? 0
                                           : notification.Encode(octets.data() + length,
                                                                 static_cast<std::uint16_t>(octets.size() - length),
                                                                 &error);
    length = static_cast<std::uint16_t>(length + body);
    const std::uint16_t tail = body == 0 ? 0
                                         : closing.Encode(octets.data() + length,
                                                          static_cast<std::uint16_t>(octets.size() - length), &error);
    BACnetEventLogDatum datum;
    // The datum is made by decoding the octets just written, so what cannot be read back is not
    // logged. The error container is local: a failure is logged and goes no further.
    if (tail == 0 || datum.Decode(octets.data(), static_cast<std::uint16_t>(length + tail), &error) == 0) {
        BACNET_LOG_ERROR("failed to build the notification log datum");
        return;
    }
    // The result is not passed on, as the function returns nothing; a full log simply does not
    // take the notification.
    InsertLogRecord(timestamp, datum);
}


// Only reads the buffer, so a request changes neither records nor counters. The total record count
// goes along because BACnet numbers log records by it.
bool BACnetStackEventLog::HandleReadRangeRequest(std::uint8_t rangeType, std::uint32_t reference,
                                                 const BACnetDateTime* referenceTime, std::int16_t count,
                                                 BACnetStackErrorContainer* errorContainer,
                                                 BACnetReadRangeACK* ack) const {
    return BACnetStackLogBufferReadRange<BACnetEventLogRecord>::Answer(buffer_, totalRecordCount_, rangeType, reference,
                                                                      referenceTime, count, errorContainer, ack);
}

}  // namespace ZyrBACnetStack
