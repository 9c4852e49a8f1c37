// The Trend Log and Trend Log Multiple objects of a device and their steps in the device loop. Each has its run-time
// state from the moment it is added; the device reads the properties they log through its own read path, answers their
// properties and Log_Buffer from the state, and logs when a log is due (by its interval or a trigger), on a reported
// change and on a clock change.
//
// A log is stepped only when it is due: a polled log at its next sample
// time, any log after a write to it or a jump of the host's clock. A log
// that only a trigger or a reported change can make due arms nothing.

#include "stack/objects/BACnetTrendLogObjects.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/datatypes/BACnetLogData.h"
#include "stack/datatypes/BACnetLogDatum.h"
#include "stack/datatypes/BACnetSingleLogData.h"
#include "stack/db/BACnetChangedLog.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackTrendLog.h"
#include "stack/objects/BACnetStackTrendLogMultiple.h"

#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;
using ObjectType = BACnetObjectType;

// What the host's get callbacks give a new log; each setting it does not
// give keeps its default.
BACnetStackTrendLogBase::Settings HostSettings(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                               std::uint16_t objectType, std::uint32_t instance) {
    // Starts from the defaults of Settings, so a device without callbacks gets a log with exactly
    // those.
    BACnetStackTrendLogBase::Settings settings;
    if (callbacks == nullptr) {
        return settings;
    }
    // The callbacks need somewhere to write an error code. It is not looked at here: a false
    // return is enough to keep the default.
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    // Reads into a local first, so that whatever a callback leaves in its output before returning
    // false cannot reach the settings. A missing callback has the same result as a refusal.
    const auto readBool = [&](std::uint32_t property, bool& out) {
        bool value = false;
        if (callbacks->CallbackGetPropertyBool != nullptr &&
            callbacks->CallbackGetPropertyBool(deviceInstance, objectType, instance, property, &value, false, 0,
                                               &errorCode)) {
            out = value;
        }
    };
    const auto readUnsigned = [&](std::uint32_t property, std::uint32_t& out) {
        std::uint32_t value = 0;
        if (callbacks->CallbackGetPropertyUInt != nullptr &&
            callbacks->CallbackGetPropertyUInt(deviceInstance, objectType, instance, property, &value, false, 0,
                                               &errorCode)) {
            out = value;
        }
    };
    readBool(Property::kEnable, settings.enable);
    readBool(Property::kStopWhenFull, settings.stopWhenFull);
    readBool(Property::kAlignIntervals, settings.alignIntervals);
    readUnsigned(Property::kBufferSize, settings.bufferSize);
    readUnsigned(Property::kLogInterval, settings.logInterval);
    readUnsigned(Property::kIntervalOffset, settings.intervalOffset);
    // Starts as the default and goes to the callback directly. The result is copied back only when
    // the callback returns true and the number is no higher than kTriggered, so a host that
    // answers kTriggered + 1 leaves the default logging type in place.
    std::uint32_t loggingType = settings.loggingType;
    if (callbacks->CallbackGetPropertyEnum != nullptr &&
        callbacks->CallbackGetPropertyEnum(deviceInstance, objectType, instance, Property::kLoggingType, &loggingType,
                                           false, 0, &errorCode) &&
        loggingType <= BACnetStackTrendLogBase::kTriggered) {
        settings.loggingType = loggingType;
    }
    return settings;
}

// What a log's run lacks, in the order it is checked; null when nothing.
const char* MissingRunArgument(bool hasLog, const char* noLogText, std::uint64_t currentTime,
                               const BACnetStackCallbackTable* callbacks) {
    // The first thing found missing wins: with no log and a currentTime of 0, the text is
    // noLogText. A time of zero counts as no clock at all, so a record is not stamped with it.
    return !hasLog                ? noLogText
           : currentTime == 0     ? "currentTime is zero"
           : callbacks == nullptr ? "callbacks do not exist"
                                  : nullptr;
}

// A protocol error of a read, which a record can hold instead of a value.
bool IsProtocolError(const BACnetStackErrorContainer& error) {
    // An error that is set but of another kind, such as an abort, gives false. The runs then drop
    // the record, because a log datum is built from an error class and an error code.
    return error.IsSet() && error.GetKind() == BACnetStackErrorContainer::kError;
}

}  // namespace

// Builds the state from the host's settings and hands it to the device. Both log types come
// through here, and an object type other than kTrendLog gets the Trend Log Multiple state, so only
// these two types may be passed in.
void BACnetTrendLogObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    const std::uint16_t objectType = BACnetDBDevice::ObjectTypeOf(objectIdentifier);
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(objectIdentifier);
    // A device that has no stack interface yet has no callbacks either; HostSettings then returns
    // the defaults and the client COV increment is not asked for.
    BACnetStackCallbackTable* callbacks =
        device.GetStackInterface() != nullptr ? device.GetStackInterface()->GetCallbacks() : nullptr;
    const BACnetStackTrendLogBase::Settings settings =
        HostSettings(callbacks, device.GetDeviceInstance(), objectType, instance);
    BACnetStackTrendLogBase* state = nullptr;
    if (objectType == ObjectType::kTrendLog) {
        auto* log = new (std::nothrow) BACnetStackTrendLog(settings);
        float increment = 0.0F;
        std::uint32_t errorCode = BACnetErrorCode::kSuccess;
        // The increment is set only when the host gives one that is zero or more. A negative
        // number fails the last test, and so does NaN, since comparisons with NaN are false; the
        // log then keeps what its constructor set.
        if (log != nullptr && callbacks != nullptr && callbacks->CallbackGetPropertyReal != nullptr &&
            callbacks->CallbackGetPropertyReal(device.GetDeviceInstance(), objectType, instance,
                                               Property::kClientCovIncrement, &increment, false, 0, &errorCode) &&
            increment >= 0.0F) {
            log->SetClientCovIncrement(increment);
        }
        state = log;
    } else {
        state = new (std::nothrow) BACnetStackTrendLogMultiple(settings);
    }
    // Catches a failed allocation from either branch, as both use the nothrow form of new. The
    // object then stays without a state, and ReadProperty and WriteProperty answer it with an
    // abort.
    if (state == nullptr) {
        BACNET_LOG_ERROR("no memory for the state of trend log [%u]", instance);
        return;
    }
    // From here the device owns the state; the pointer must not be deleted here.
    device.SetObjectStateAndTakeControl(objectIdentifier, state);
}

// The result is null when the object has no state or a state of another class. The pointer is
// borrowed from the device, which keeps ownership, so it must not be deleted or kept beyond the
// life of the object.
BACnetStackTrendLog* BACnetTrendLogObjects::GetTrendLog(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackTrendLog*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kTrendLog, instance)));
}

// Works as GetTrendLog does, with the same borrowed pointer and the same null result, for the
// other object type.
BACnetStackTrendLogMultiple* BACnetTrendLogObjects::GetTrendLogMultiple(const BACnetDBDevice& device,
                                                                        std::uint32_t instance) {
    return dynamic_cast<BACnetStackTrendLogMultiple*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kTrendLogMultiple, instance)));
}

// Sets what a Trend Log samples. The reference is built and checked in a local, so a refused one
// leaves the log's present reference and its due time as they were.
bool BACnetTrendLogObjects::SetTrendLogDeviceObjectProperty(BACnetDBDevice& device, std::uint32_t instance,
                                                            std::uint16_t objectType, std::uint32_t objectInstance,
                                                            std::uint32_t propertyIdentifier) {
    BACnetStackTrendLog* log = GetTrendLog(device, instance);
    // Built without an array index and without a device identifier. RunTrendLog takes a reference
    // without a device identifier as one to this device.
    BACnetDeviceObjectPropertyReference reference;
    if (log == nullptr || !reference.SetDeviceObjectPropertyReference(objectType, objectInstance, propertyIdentifier,
                                                                      false, 0, false, 0)) {
        return false;
    }
    log->SetLogDeviceObjectProperty(reference);
    // A log is stepped only when due, and one that had nothing to log may have no due time armed.
    // The step made due here lets StepLog work out the next sample time with the new reference.
    device.SetObjectStateDueNow(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kTrendLog, instance));
    return true;
}

// Replaces the whole list of logged properties from three parallel arrays, in which index i
// describes one property. Either all of them are accepted or the old list stays.
bool BACnetTrendLogObjects::SetTrendLogMultipleDeviceObjectProperties(BACnetDBDevice& device, std::uint32_t instance,
                                                                      const std::uint16_t* objectTypes,
                                                                      const std::uint32_t* objectInstances,
                                                                      const std::uint32_t* propertyIdentifiers,
                                                                      std::uint16_t count) {
    BACnetStackTrendLogMultiple* log = GetTrendLogMultiple(device, instance);
    // Null arrays are accepted only with a count of 0. That call empties the list, after which
    // RunTrendLogMultiple succeeds without adding records.
    if (log == nullptr ||
        (count != 0 && (objectTypes == nullptr || objectInstances == nullptr || propertyIdentifiers == nullptr))) {
        return false;
    }
    // Collected aside and moved in at the end. If the third of five references is refused, the
    // return inside the loop throws away the first two and the log has not been touched.
    std::vector<BACnetDeviceObjectPropertyReference> references(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        if (!references[i].SetDeviceObjectPropertyReference(objectTypes[i], objectInstances[i], propertyIdentifiers[i],
                                                            false, 0, false, 0)) {
            return false;
        }
    }
    log->SetLogDeviceObjectPropertyList(std::move(references));
    device.SetObjectStateDueNow(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kTrendLogMultiple, instance));
    return true;
}

// Calls visit for the Trend Logs of the device that log by change of value and refer to the given
// property of the given object. Polled and triggered logs are passed over, as are Trend Log
// Multiple objects, whose states are not walked. The array index of a reference is not compared,
// so a log of one element matches a change of the property as a whole.
template <class Visit>
void BACnetTrendLogObjects::VisitTrendLogsMonitoringProperty(const BACnetDBDevice& device,
                                                             std::uint32_t objectIdentifier,
                                                             std::uint32_t propertyIdentifier, Visit&& visit) {
    for (const auto& [logIdentifier, state] : device.GetObjectStatesOfType(ObjectType::kTrendLog)) {
        auto* log = dynamic_cast<BACnetStackTrendLog*>(state.get());
        if (log == nullptr || log->GetLoggingType() != BACnetStackTrendLogBase::kCov) {
            continue;
        }
        const BACnetDeviceObjectPropertyReference& reference = log->GetLogDeviceObjectProperty();
        // A reference that names a device is followed only when it is this one. The same object
        // type and instance may exist in another device, so without this test a local change could
        // be taken for a remote one.
        if (!reference.IsValid() ||
            (reference.HasDeviceIdentifier() &&
             reference.GetDeviceIdentifier().GetObjectInstance() != device.GetDeviceInstance())) {
            continue;
        }
        const BACnetPrimitiveObjectIdentifier& object = reference.GetObjectIdentifier();
        // Type and instance are packed into one identifier so that they can be compared with
        // objectIdentifier in a single step.
        if (BACnetDBDevice::MakeObjectIdentifier(object.GetObjectType(), object.GetObjectInstance()) ==
                objectIdentifier &&
            reference.GetPropertyIdentifier().GetValue() == propertyIdentifier) {
            visit(logIdentifier, *log);
        }
    }
}

// Appends to `out` without clearing it, so results of several calls can be gathered in one vector.
// The pointers are borrowed from the device's states.
void BACnetTrendLogObjects::GetTrendLogsMonitoringProperty(const BACnetDBDevice& device,
                                                           std::vector<BACnetStackTrendLog*>& out,
                                                           std::uint32_t objectIdentifier,
                                                           std::uint32_t propertyIdentifier) {
    VisitTrendLogsMonitoringProperty(device, objectIdentifier, propertyIdentifier,
                                     [&out](std::uint32_t, BACnetStackTrendLog& log) { out.push_back(&log); });
}

// Reads one logged property through the device's own property access, with the array index if the
// reference has one. The device identifier in the reference is ignored here, so callers must turn
// away references to other devices first. On failure `error` decides what happens next: a protocol
// error can be logged, anything else cannot.
bool BACnetTrendLogObjects::ReadLoggedProperty(BACnetDBDevice& device,
                                               const BACnetDeviceObjectPropertyReference& reference,
                                               BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer& error,
                                               BACnetAbstractSyntaxType& value) {
    const BACnetPrimitiveObjectIdentifier& object = reference.GetObjectIdentifier();
    return device.PropertyAccess().GetProperty(
        &device, object.GetObjectType(), object.GetObjectInstance(), reference.GetPropertyIdentifier().GetValue(),
        reference.HasArrayIndex(), reference.GetPropertyArrayIndex().GetValue(), callbacks, &error, &value, nullptr);
}

// Takes one sample and puts it into the log. True means that the run went well, not that a record
// was added: a COV log whose value has not moved far enough also returns true. Callers that need
// to know whether something was logged compare GetTotalRecordCount before and after. Whether the
// log is due or enabled is for the caller to check.
bool BACnetTrendLogObjects::RunTrendLog(BACnetDBDevice& device, BACnetStackTrendLog* log, std::uint64_t currentTime,
                                        std::int32_t utcOffset, BACnetStackCallbackTable* callbacks) {
    // The log is tested before it is used below, and the callbacks before they are passed on to
    // the property read.
    if (const char* missing = MissingRunArgument(log != nullptr, "trend log does not exist", currentTime, callbacks)) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    const BACnetDeviceObjectPropertyReference& reference = log->GetLogDeviceObjectProperty();
    if (!reference.IsValid()) {
        BACNET_LOG_ERROR("logDeviceObjectProperty is not valid");
        return false;
    }
    // Must come before the read, which looks only at object and property and would otherwise log
    // the local object with the same identifier.
    if (reference.HasDeviceIdentifier() &&
        reference.GetDeviceIdentifier().GetObjectInstance() != device.GetDeviceInstance()) {
        BACNET_LOG_ERROR(
            "PANIC - Feature not yet implemented, Zyr BACnet Stack does not support trend logs of remote device "
            "objects");
        return false;
    }
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    if (!ReadLoggedProperty(device, reference, callbacks, error, value)) {
        // An abort, or a failure that set no error, has no class and code to put into a record, so
        // nothing is logged and the last log time stays as it was.
        if (!IsProtocolError(error)) {
            BACNET_LOG_ERROR("Error occurred when trying to get the value that cannot be logged");
            return false;
        }
        // The error is what the record holds.
        log->InsertLogRecord(currentTime,
                             BACnetLogDatum(std::uint32_t{error.GetErrorClass()}, std::uint32_t{error.GetCode()}),
                             nullptr, utcOffset);
        // A failed read that was logged counts as a sample, so the last log time moves on just as
        // it does for a value.
        log->SetLastLogTime(currentTime);
        return true;
    }
    // Only COV logs filter their samples. Polled and triggered logs skip this block and record the
    // value even when it equals the previous one.
    if (log->GetLoggingType() == BACnetStackTrendLogBase::kCov) {
        const BACnetPrimitiveObjectIdentifier& object = reference.GetObjectIdentifier();
        const std::uint32_t monitored =
            BACnetDBDevice::MakeObjectIdentifier(object.GetObjectType(), object.GetObjectInstance());
        float increment = 0.0F;
        bool hasIncrement = false;
        // Looks for COV_Increment on the monitored object, not on the log. When it is not enabled,
        // cannot be read or is not a REAL, hasIncrement stays false and HasValueChanged gets a
        // null pointer, which keeps "no increment" apart from an increment of 0.
        if (device.IsPropertyEnabled(monitored, Property::kCovIncrement)) {
            BACnetStackErrorContainer incrementError;
            BACnetAbstractSyntaxType incrementValue;
            BACnetAbstractSyntaxType scratch;
            if (device.PropertyAccess().GetProperty(&device, object.GetObjectType(), object.GetObjectInstance(),
                                                    Property::kCovIncrement, false, 0, callbacks, &incrementError,
                                                    &incrementValue, nullptr)) {
                // The decoded value may live in `scratch`, so the number is copied out while both
                // are still in scope.
                if (const auto* real = dynamic_cast<const BACnetPrimitiveREAL*>(
                        incrementValue.GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kReal, &scratch))) {
                    increment = real->GetValue();
                    hasIncrement = true;
                }
            }
        }
        // Too small a change is a normal outcome. It returns before the insert and before
        // SetLastLogTime, so neither the buffer nor the last log time shows that this sample was
        // taken.
        if (!log->HasValueChanged(&value, hasIncrement ? &increment : nullptr)) {
            return true;
        }
    }
    if (!log->InsertLogRecord(currentTime, BACnetLogDatum(value), nullptr, utcOffset)) {
        BACNET_LOG_ERROR("failed to insert the log record");
        return false;
    }
    log->SetLastLogTime(currentTime);
    return true;
}

// Takes one sample of the listed properties and logs them as a single record, with one item per
// reference in list order. A reader matches items to properties by position, so the record is
// logged complete or not at all.
bool BACnetTrendLogObjects::RunTrendLogMultiple(BACnetDBDevice& device, BACnetStackTrendLogMultiple* log,
                                                std::uint64_t currentTime, std::int32_t utcOffset,
                                                BACnetStackCallbackTable* callbacks) {
    if (const char* missing =
            MissingRunArgument(log != nullptr, "trend log multiple does not exist", currentTime, callbacks)) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    // With nothing to sample there is no record to add, and this is not an error. The last log
    // time is left alone.
    if (log->GetLogDeviceObjectPropertyList().empty()) {
        return true;
    }
    // Held by a unique_ptr so that the early returns in the loop free the record together with the
    // items it has already taken over.
    auto record = std::unique_ptr<BACnetLogData>(new (std::nothrow) BACnetLogData());
    if (record == nullptr) {
        BACNET_LOG_ERROR("no memory for the log record");
        return false;
    }
    for (const BACnetDeviceObjectPropertyReference& reference : log->GetLogDeviceObjectPropertyList()) {
        // Checked for each reference as it comes up, so a remote one at the end of the list still
        // discards the items read before it.
        if (reference.HasDeviceIdentifier() &&
            reference.GetDeviceIdentifier().GetObjectInstance() != device.GetDeviceInstance()) {
            BACNET_LOG_ERROR(
                "PANIC - Feature not yet implemented, Zyr BACnet Stack does not support trend log multiples of remote "
                "device objects");
            return false;
        }
        const BACnetPrimitiveObjectIdentifier& object = reference.GetObjectIdentifier();
        const unsigned objectType = object.GetObjectType();
        const unsigned objectInstance = object.GetObjectInstance();
        const unsigned property = reference.GetPropertyIdentifier().GetValue();
        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType value;
        if (ReadLoggedProperty(device, reference, callbacks, error, value)) {
            auto* item = new (std::nothrow) BACnetSingleLogData(value);
            // The record owns the item only once the insert has succeeded. Until then it must be
            // deleted here; when the allocation itself failed, deleting null does nothing.
            if (item == nullptr || !record->InsertSingleLogDataAndTakeControl(item)) {
                delete item;
                BACNET_LOG_ERROR(
                    "failed to insert the log record for objectType=[%s], objectInstance=[%u], propertyIdentifier=[%s]",
                    BACnetLogName::ObjectType(objectType).Text(), objectInstance,
                    BACnetLogName::Property(property).Text());
                return false;
            }
        } else if (IsProtocolError(error)) {
            // The error takes the place of the value so that later items keep their positions.
            // With three references of which the second fails with a protocol error, the record
            // holds value, error, value.
            auto* item = new (std::nothrow)
                BACnetSingleLogData(std::uint32_t{error.GetErrorClass()}, std::uint32_t{error.GetCode()});
            if (item == nullptr || !record->InsertSingleLogDataAndTakeControl(item)) {
                delete item;
                BACNET_LOG_ERROR(
                    "failed to insert a failure with errorClass=[%s], errorCode=[%s] for objectType=[%s], "
                    "objectInstance=[%u], propertyIdentifier=[%s]",
                    BACnetLogName::ErrorClass(error.GetErrorClass()).Text(),
                    BACnetLogName::ErrorCode(error.GetCode()).Text(), BACnetLogName::ObjectType(objectType).Text(),
                    objectInstance, BACnetLogName::Property(property).Text());
                return false;
            }
        } else {
            // Without a protocol error there is nothing to fill this position with, and leaving it
            // out would shift the items after it, so the whole record is given up.
            BACNET_LOG_ERROR("Error occurred when trying to get the value that cannot be logged");
            return false;
        }
    }
    // InsertLogRecordAndTakeControl takes the record over even when it fails, hence release() and
    // no delete in the failure branch.
    if (!log->InsertLogRecordAndTakeControl(currentTime, record.release(), utcOffset)) {
        BACNET_LOG_ERROR("failed to insert the log record");
        return false;
    }
    log->SetLastLogTime(currentTime);
    return true;
}

// Runs the COV logs that watch a property when a change of it is reported, and appends the
// identifiers of those that gained a record to changedLogs. Logging happens at once, without
// waiting for the loop. A failure in one log is reported and the remaining ones are still visited.
void BACnetTrendLogObjects::LogChangeOfValue(BACnetDBDevice& device, BACnetStackCallbackTable* callbacks,
                                             std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                             std::vector<std::uint32_t>& changedLogs) {
    if (callbacks == nullptr || callbacks->CallbackGetSystemTime == nullptr) {
        return;
    }
    // The clock and the offset are read once, and only when a log watches.
    std::optional<std::uint64_t> currentTime;
    std::int32_t utcOffset = 0;
    VisitTrendLogsMonitoringProperty(device, objectIdentifier, propertyIdentifier,
                                     [&](std::uint32_t logIdentifier, BACnetStackTrendLog& log) {
                                         if (!currentTime.has_value()) {
                                             currentTime = callbacks->CallbackGetSystemTime();
                                             utcOffset = device.GetUtcOffset(callbacks);
                                         }
                                         // RunTrendLog does not check Enable or the start and stop
                                         // times, so a disabled log or one outside its window has
                                         // to be turned away here.
                                         if (!log.GetEnable() || !log.IsWithinStartAndStop(*currentTime, utcOffset)) {
                                             return;
                                         }
                                         const std::uint32_t before = log.GetTotalRecordCount();
                                         if (!RunTrendLog(device, &log, *currentTime, utcOffset, callbacks)) {
                                             BACNET_LOG_ERROR("Error occurred when trying to log a record");
                                         }
                                         // The count decides, not the result of the run, since an
                                         // unchanged value also returns true. With 41 records
                                         // before, 41 after means nothing to report and 42 means a
                                         // new record. A different count is enough, so a total
                                         // that wraps round is noticed too.
                                         if (log.GetTotalRecordCount() != before) {
                                             changedLogs.push_back(logIdentifier);
                                         }
                                     });
}

// Puts a time-change record holding `change` into the Trend Logs and Trend Log Multiples of the
// device, whatever their logging type. A log that cannot take it is reported and the loop goes on
// to the next.
void BACnetTrendLogObjects::LogTimeChange(BACnetDBDevice& device, BACnetStackCallbackTable* callbacks,
                                          std::uint64_t currentTime, float change) {
    const std::int32_t utcOffset = device.GetUtcOffset(callbacks);
    for (const auto& [objectIdentifier, state] : device.GetObjectStatesOfType(ObjectType::kTrendLog)) {
        auto* log = dynamic_cast<BACnetStackTrendLog*>(state.get());
        if (log == nullptr || !log->InsertLogRecord(currentTime, BACnetLogDatum(change, BACnetLogDatum::kTimeChange),
                                                    nullptr, utcOffset)) {
            BACNET_LOG_ERROR("failed to log the time change in trendLog %u",
                             BACnetDBDevice::InstanceOf(objectIdentifier));
        }
    }
    for (const auto& [objectIdentifier, state] : device.GetObjectStatesOfType(ObjectType::kTrendLogMultiple)) {
        auto* log = dynamic_cast<BACnetStackTrendLogMultiple*>(state.get());
        // The log takes over the new BACnetLogData whether or not it is logged, so it is not
        // deleted here after a failure.
        if (log == nullptr ||
            !log->InsertLogRecordAndTakeControl(currentTime, new (std::nothrow) BACnetLogData(change), utcOffset)) {
            BACNET_LOG_ERROR("failed to log the time change in trendLogMultiple %u",
                             BACnetDBDevice::InstanceOf(objectIdentifier));
        }
    }
}

// Answers a property from the log's state. True means `value` is filled, false means the read
// failed with `error` set, and nullopt means the state does not answer this property and the
// caller has to find it elsewhere.
std::optional<bool> BACnetTrendLogObjects::ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const {
    const bool single = BACnetDBDevice::ObjectTypeOf(read.objectIdentifier) == ObjectType::kTrendLog;
    const BACnetStackObjectState* state = device.GetObjectState(read.objectIdentifier);
    // The cast to the shared base serves both log types; `single` is needed only to choose the
    // message.
    const auto* log = dynamic_cast<const BACnetStackTrendLogBase*>(state);
    if (log == nullptr) {
        BACNET_LOG_ERROR_IN("GetGeneratedPropertyValue", "%s",
                            single ? "did not find the trend log" : "did not find the trend log multiple");
        read.error->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    if (log->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value)) {
        return true;
    }
    // GetProperty returns false both for a real failure and for a property it does not know. Only
    // the error container tells them apart, so it must not hold an older error when this method is
    // called.
    if (read.error->IsSet()) {
        return false;
    }
    return std::nullopt;
}

// Writes a property into the log's state, with the same three results as ReadProperty. A
// successful write also makes the log due.
std::optional<bool> BACnetTrendLogObjects::WriteProperty(BACnetDBDevice& device,
                                                         const BACnetPropertyWrite& write) const {
    auto* log = dynamic_cast<BACnetStackTrendLogBase*>(device.GetObjectState(write.objectIdentifier));
    if (log == nullptr) {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "trend log does not exist");
        write.error->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    // SetProperty needs the current time, so a write without a clock is aborted before the state
    // is touched.
    if (write.callbacks->CallbackGetSystemTime == nullptr) {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "get system time callback does not exist");
        write.error->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    // Must be taken before SetProperty, because a write of Record_Count can change the total that
    // ResetBufferReadyCounts compares with.
    const std::uint32_t before = log->GetTotalRecordCount();
    if (!log->SetProperty(write.property, write.value, write.callbacks->CallbackGetSystemTime(),
                          device.GetUtcOffset(write.callbacks), write.error)) {
        // Both returns leave before the lines that reset counts and make the log due, so a refused
        // write has no side effects on the device.
        if (write.error->IsSet()) {
            return false;
        }
        return std::nullopt;
    }
    // The device keeps its own counts for buffer-ready reporting against the log's total. They are
    // given the totals from before and after the write so that they can follow the change.
    if (write.property == Property::kRecordCount) {
        device.ResetBufferReadyCounts(write.objectIdentifier, before, log->GetTotalRecordCount());
    }
    // What the write changed (Enable, the interval, a trigger) decides anew
    // when the log is next due.
    device.SetObjectStateDueNow(write.objectIdentifier);
    return true;
}

// Finds the log and lets its buffer answer the ReadRange request. When there is no log it returns
// false without setting errorContainer, so the caller must handle a failure that carries no error.
bool BACnetTrendLogObjects::GetListElementsForReadRange(const BACnetDBDevice& device, std::uint16_t objectType,
                                                        std::uint32_t instance, std::uint8_t rangeType,
                                                        std::uint32_t reference, const BACnetDateTime* referenceTime,
                                                        std::int16_t count, BACnetStackErrorContainer* errorContainer,
                                                        BACnetReadRangeACK* ack) {
    const auto* log = dynamic_cast<const BACnetStackTrendLogBase*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(objectType, instance)));
    if (log == nullptr) {
        BACNET_LOG_ERROR_IN(
            "GetListElementsForReadRange", "%s",
            objectType == ObjectType::kTrendLog ? "trend log does not exist" : "trend log multiple does not exist");
        return false;
    }
    return log->HandleReadRangeRequest(rangeType, reference, referenceTime, count, errorContainer, ack);
}

// One step of a due log of either type: log if a sample is due, then arm the next step. Being
// stepped does not mean a sample is due, since a write or a new reference also causes a step;
// IsLogDue decides.
void BACnetTrendLogObjects::StepLog(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                    BACnetStackTrendLogBase& log, const BACnetDeviceLoopPass& pass) {
    const std::int32_t utcOffset = device.GetUtcOffset(pass.callbacks);
    if (log.IsLogDue(pass.currentTime, utcOffset)) {
        const std::uint32_t before = log.GetTotalRecordCount();
        // A log that is not a Trend Log is taken to be a Trend Log Multiple by the unchecked cast
        // below. This holds because StepTrendLog and StepTrendLogMultiple pass only these two
        // classes; a third kind of log would need its own branch.
        auto* single = dynamic_cast<BACnetStackTrendLog*>(&log);
        const bool logged = single != nullptr
                                ? RunTrendLog(device, single, pass.currentTime, utcOffset, pass.callbacks)
                                : RunTrendLogMultiple(device, static_cast<BACnetStackTrendLogMultiple*>(&log),
                                                      pass.currentTime, utcOffset, pass.callbacks);
        if (!logged) {
            BACNET_LOG_ERROR_IN("Loop", "Error occurred when trying to log a record");
        }
        // Done after a failed run as well, so one trigger causes one attempt and not a retry in
        // each pass. It comes before GetNextLogTime, which therefore sees the log without the
        // trigger just served.
        log.CancelTrigger();
        // changedLogs is optional. The count is compared because a run can succeed without adding
        // a record.
        if (pass.changedLogs != nullptr && log.GetTotalRecordCount() != before) {
            pass.changedLogs->push_back(BACnetChangedLog{device.GetDeviceInstance(), objectIdentifier});
        }
    }
    // Asked for even when nothing was logged, so that a step caused by a write arms the log with
    // its new settings. No value means that time alone will not make the log due, and nothing is
    // armed.
    const std::optional<std::uint64_t> next = log.GetNextLogTime(pass.currentTime, utcOffset);
    if (!next.has_value()) {
        return;
    }
    // A sample time that has already been reached is made due at once. In a pass at time 1000, a
    // next time of 1000 or 990 is due now, while 1060 is armed for system time 1060.
    if (*next <= pass.currentTime) {
        device.SetObjectStateDueNow(objectIdentifier);
    } else {
        device.SetObjectStateDueAtSystemTime(objectIdentifier, *next);
    }
}

// The object type picks the class that the state is cast to; objects of other types are left
// alone.
void BACnetTrendLogObjects::Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                                 const BACnetDeviceLoopPass& pass) const {
    switch (BACnetDBDevice::ObjectTypeOf(objectIdentifier)) {
        case BACnetObjectType::kTrendLog:
            StepTrendLog(device, objectIdentifier, state, pass);
            return;
        case BACnetObjectType::kTrendLogMultiple:
            StepTrendLogMultiple(device, objectIdentifier, state, pass);
            return;
        default:
            return;
    }
}

void BACnetTrendLogObjects::StepTrendLog(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                         BACnetStackObjectState* state, const BACnetDeviceLoopPass& pass) {
    // A log whose object is not listed is not stepped.
    auto* log = dynamic_cast<BACnetStackTrendLog*>(state);
    if (log != nullptr && device.ObjectExists(objectIdentifier)) {
        StepLog(device, objectIdentifier, *log, pass);
    }
}

// A state that is missing or of another class fails the cast and the step does nothing, which also
// keeps the unchecked cast in StepLog valid.
void BACnetTrendLogObjects::StepTrendLogMultiple(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                                 BACnetStackObjectState* state, const BACnetDeviceLoopPass& pass) {
    if (auto* log = dynamic_cast<BACnetStackTrendLogMultiple*>(state)) {
        StepLog(device, objectIdentifier, *log, pass);
    }
}

}  // namespace ZyrBACnetStack
