/*
 * Manages the state of Event Log objects held by a device: creating it from host configuration,
 * answering property access, and noticing new records. Reporting rests on two counters in the log,
 * its total record count and the count last reported. When they differ the object is made due, and
 * Step then adds the log to the pass's list of changed logs and brings the second counter level
 * with the first. Code that inserts records elsewhere has to arm the logs afterwards, or Step may
 * not run for them. Properties that belong to a buffer-ready algorithm are passed back to the
 * caller.
 */
#include "stack/events/BACnetEventLogObjects.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/db/HostConfiguration.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/objects/BACnetStackEventLog.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

}  // namespace

// Null both for a missing state and for one that is not an event log; the device keeps ownership.
BACnetStackEventLog* BACnetEventLogObjects::Get(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackEventLog*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kEventLog, instance)));
}

void BACnetEventLogObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    BACnetDeviceStackInterface* stackInterface = device.GetStackInterface();
    // A device without a stack interface has no callbacks to offer, so null is passed instead of
    // dereferencing it. The value_or calls below supply the defaults wherever the host gives no
    // value.
    const HostConfiguration host(stackInterface != nullptr ? stackInterface->GetCallbacks() : nullptr,
                                 device.GetDeviceInstance(), objectIdentifier);
    auto* log =
        new (std::nothrow) BACnetStackEventLog(host.Unsigned(Property::kBufferSize).value_or(kDefaultBufferSize));
    if (log == nullptr) {
        BACNET_LOG_ERROR("no memory for the state of Event Log [%u]", BACnetDBDevice::InstanceOf(objectIdentifier));
        return;
    }
    // Both flags are set before the device takes the log, so it is never installed half
    // configured.
    log->SetEnable(host.Boolean(Property::kEnable).value_or(true));
    log->SetStopWhenFull(host.Boolean(Property::kStopWhenFull).value_or(false));
    device.SetObjectStateAndTakeControl(objectIdentifier, log);
}

bool BACnetEventLogObjects::IsBufferReadyProperty(const BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                                  std::uint32_t propertyIdentifier) {
    // The identifier is compared first, so other properties avoid the record lookup and the cast.
    if (propertyIdentifier != Property::kNotificationThreshold &&
        propertyIdentifier != Property::kRecordsSinceNotification &&
        propertyIdentifier != Property::kLastNotifyRecord) {
        return false;
    }
    const auto* record =
        dynamic_cast<const BACnetStackAlarmAndEventObject*>(device.GetAlarmAndEventObject(objectIdentifier));
    // Without a buffer-ready algorithm the answer is false, and the three properties are then
    // offered to the log's own state.
    return record != nullptr && record->GetEventAlgorithmByEventType(BACnetEventType::kBufferReady) != nullptr;
}

std::optional<bool> BACnetEventLogObjects::ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const {
    if (BACnetDBDevice::ObjectTypeOf(read.objectIdentifier) != BACnetObjectType::kEventLog) {
        return std::nullopt;
    }
    // The state is fetched directly rather than through Get, to tell two cases apart: no state at
    // all aborts the read, while a state of another class gives nullopt.
    BACnetStackObjectState* state = device.GetObjectState(read.objectIdentifier);
    if (state == nullptr) {
        BACNET_LOG_ERROR_IN("GetGeneratedPropertyValue", "did not find the event log");
        read.error->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    const auto* log = dynamic_cast<const BACnetStackEventLog*>(state);
    if (log == nullptr || IsBufferReadyProperty(device, read.objectIdentifier, read.property)) {
        return std::nullopt;
    }
    if (log->GetEventLogProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value)) {
        return true;
    }
    // No answer and no stored error means the log does not know the property, so the caller goes
    // on looking.
    return read.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

std::optional<bool> BACnetEventLogObjects::WriteProperty(BACnetDBDevice& device,
                                                         const BACnetPropertyWrite& write) const {
    if (BACnetDBDevice::ObjectTypeOf(write.objectIdentifier) != BACnetObjectType::kEventLog) {
        return std::nullopt;
    }
    BACnetStackEventLog* log = Get(device, BACnetDBDevice::InstanceOf(write.objectIdentifier));
    if (log == nullptr) {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "event log does not exist");
        write.error->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    if (IsBufferReadyProperty(device, write.objectIdentifier, write.property)) {
        return std::nullopt;
    }
    // Taken before the write because the write may itself change the count; ResetBufferReadyCounts
    // needs the values from both sides of it.
    const std::uint32_t before = log->GetTotalRecordCount();
    if (!log->SetEventLogProperty(write.property, write.value, write.callbacks, write.error,
                                  device.GetUtcOffset(write.callbacks))) {
        return write.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    if (write.property == Property::kRecordCount) {
        device.ResetBufferReadyCounts(write.objectIdentifier, before, log->GetTotalRecordCount());
    }
    // Applies to any successful write, not just Record_Count, since arming depends on the counters
    // and does nothing when they agree.
    ArmIfCounted(device, write.objectIdentifier, *log);
    return true;
}

// The logs are handled independently: a datum that cannot be built or a refused insert is logged,
// and the loop goes on to the next log.
void BACnetEventLogObjects::LogTimeChange(BACnetDBDevice& device, std::uint64_t now, float change,
                                          std::int32_t utcOffset) {
    for (const auto& [objectIdentifier, state] : device.GetObjectStatesOfType(BACnetObjectType::kEventLog)) {
        auto* log = dynamic_cast<BACnetStackEventLog*>(state.get());
        if (log == nullptr) {
            continue;
        }
        BACnetEventLogDatum datum;
        if (!datum.SetTimeChange(change) || !datum.IsValid()) {
            BACNET_LOG_ERROR("failed to build the time-change log datum for eventLog %u",
                             BACnetDBDevice::InstanceOf(objectIdentifier));
            continue;
        }
        if (!log->InsertLogRecordAtTime(now, datum, utcOffset)) {
            BACNET_LOG_ERROR("failed to log the time change in eventLog %u",
                             BACnetDBDevice::InstanceOf(objectIdentifier));
        }
        // Also reached after a refused insert, where it arms the log only if its counters already
        // differ.
        ArmIfCounted(device, objectIdentifier, *log);
    }
}

void BACnetEventLogObjects::ArmIfCounted(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                         const BACnetStackEventLog& log) {
    // Tests for a difference rather than an increase, so a total that drops below the last
    // reported value counts as a change too. With 5 reported, totals of 8 and 0 both make the log
    // due, while 5 does not.
    if (log.GetTotalRecordCount() != log.GetLastReportedRecordCount()) {
        device.SetObjectStateDueNow(objectIdentifier);
    }
}

// For callers that cannot tell which logs took a record: it compares the counters of all the
// device's Event Logs.
void BACnetEventLogObjects::ArmLogsWithNewRecords(BACnetDBDevice& device) {
    for (const auto& [objectIdentifier, state] : device.GetObjectStatesOfType(BACnetObjectType::kEventLog)) {
        if (const auto* log = dynamic_cast<const BACnetStackEventLog*>(state.get()); log != nullptr) {
            ArmIfCounted(device, objectIdentifier, *log);
        }
    }
}

void BACnetEventLogObjects::Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                                 const BACnetDeviceLoopPass& pass) const {
    auto* log = dynamic_cast<BACnetStackEventLog*>(state);
    // Being due is only a hint, so the counters are compared again; a log that is already reported
    // costs nothing more.
    if (log == nullptr || log->GetTotalRecordCount() == log->GetLastReportedRecordCount()) {
        return;
    }
    if (pass.changedLogs == nullptr) {
        // Not compared in a pass that reports nothing: left for the next.
        device.SetObjectStateDueNow(objectIdentifier);
        return;
    }
    // One entry is added however many records arrived. With a total of 12 and 10 last reported,
    // the log is listed once, the reported count becomes 12, and another Step returns at the
    // comparison above until the total moves again.
    pass.changedLogs->push_back({device.GetDeviceInstance(), objectIdentifier});
    log->SetLastReportedRecordCount(log->GetTotalRecordCount());
}

}  // namespace ZyrBACnetStack
