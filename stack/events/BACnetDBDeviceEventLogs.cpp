// BACnetDBDevice: its Event Logs: the state an Event Log object starts with,
// the reads and writes the state answers, the time-change records of a
// clock change, and the Event Logs' step in the device loop, which reports
// a log whose Total_Record_Count moved. A log is due for that step only
// when a record was added to it.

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

void BACnetDBDevice::CreateEventLog(std::uint32_t objectIdentifier) {
    const HostConfiguration host(stackInterface_ != nullptr ? stackInterface_->GetCallbacks() : nullptr,
                                 deviceInstance_, objectIdentifier);
    auto* log =
        new (std::nothrow) BACnetStackEventLog(host.Unsigned(Property::kBufferSize).value_or(kDefaultEventLogBufferSize));
    if (log == nullptr) {
        BACNET_LOG_ERROR("no memory for the state of Event Log [%u]", InstanceOf(objectIdentifier));
        return;
    }
    log->SetEnable(host.Boolean(Property::kEnable).value_or(true));
    log->SetStopWhenFull(host.Boolean(Property::kStopWhenFull).value_or(false));
    SetObjectStateAndTakeControl(objectIdentifier, log);
}

bool BACnetDBDevice::IsBufferReadyProperty(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier) const {
    if (propertyIdentifier != Property::kNotificationThreshold &&
        propertyIdentifier != Property::kRecordsSinceNotification && propertyIdentifier != Property::kLastNotifyRecord) {
        return false;
    }
    const auto* record = dynamic_cast<const BACnetStackAlarmAndEventObject*>(GetAlarmAndEventObject(objectIdentifier));
    return record != nullptr && record->GetEventAlgorithmByEventType(BACnetEventType::kBufferReady) != nullptr;
}

std::optional<bool> BACnetDBDevice::GetEventLogValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                     bool useArrayIndex, std::uint32_t arrayIndex,
                                                     BACnetStackErrorContainer* errorContainer,
                                                     BACnetAbstractSyntaxType* value) const {
    if (ObjectTypeOf(objectIdentifier) != BACnetObjectType::kEventLog) {
        return std::nullopt;
    }
    const auto state = objectStates_.find(objectIdentifier);
    if (state == objectStates_.end() || state->second == nullptr) {
        BACNET_LOG_ERROR_IN("GetGeneratedPropertyValue",
                            state == objectStates_.end() ? "did not find the event log" : "expected event log is null");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    const auto* log = dynamic_cast<const BACnetStackEventLog*>(state->second.get());
    if (log == nullptr || IsBufferReadyProperty(objectIdentifier, propertyIdentifier)) {
        return std::nullopt;
    }
    if (log->GetEventLogProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value)) {
        return true;
    }
    return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

std::optional<bool> BACnetDBDevice::SetEventLogValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                     const BACnetAbstractSyntaxType* value,
                                                     BACnetStackCallbackTable* callbacks,
                                                     BACnetStackErrorContainer* errorContainer) {
    if (ObjectTypeOf(objectIdentifier) != BACnetObjectType::kEventLog) {
        return std::nullopt;
    }
    BACnetStackEventLog* log = GetEventLog(InstanceOf(objectIdentifier));
    if (log == nullptr) {
        BACNET_LOG_ERROR_IN("SetGeneratedPropertyValue", "event log does not exist");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    if (IsBufferReadyProperty(objectIdentifier, propertyIdentifier)) {
        return std::nullopt;
    }
    const std::uint32_t before = log->GetTotalRecordCount();
    if (!log->SetEventLogProperty(propertyIdentifier, value, callbacks, errorContainer, GetUtcOffset(callbacks))) {
        return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    if (propertyIdentifier == Property::kRecordCount) {
        ResetBufferReadyCounts(objectIdentifier, before, log->GetTotalRecordCount());
    }
    ArmEventLogIfCounted(objectIdentifier, *log);
    return true;
}

void BACnetDBDevice::LogTimeChangeInEventLogs(std::uint64_t now, float change, std::int32_t utcOffset) {
    for (const auto& [objectIdentifier, state] : GetObjectStatesOfType(BACnetObjectType::kEventLog)) {
        auto* log = dynamic_cast<BACnetStackEventLog*>(state.get());
        if (log == nullptr) {
            continue;
        }
        BACnetEventLogDatum datum;
        if (!datum.SetTimeChange(change) || !datum.IsValid()) {
            BACNET_LOG_ERROR("failed to build the time-change log datum for eventLog %u", InstanceOf(objectIdentifier));
            continue;
        }
        if (!log->InsertLogRecordAtTime(now, datum, utcOffset)) {
            BACNET_LOG_ERROR("failed to log the time change in eventLog %u", InstanceOf(objectIdentifier));
        }
        ArmEventLogIfCounted(objectIdentifier, *log);
    }
}

void BACnetDBDevice::ArmEventLogIfCounted(std::uint32_t objectIdentifier, const BACnetStackEventLog& log) {
    if (log.GetTotalRecordCount() != log.GetLastReportedRecordCount()) {
        SetObjectStateDueNow(objectIdentifier);
    }
}

void BACnetDBDevice::ArmEventLogsWithNewRecords() {
    for (const auto& [objectIdentifier, state] : GetObjectStatesOfType(BACnetObjectType::kEventLog)) {
        if (const auto* log = dynamic_cast<const BACnetStackEventLog*>(state.get()); log != nullptr) {
            ArmEventLogIfCounted(objectIdentifier, *log);
        }
    }
}

void BACnetDBDevice::StepEventLog(std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                                  const LoopPass& pass) {
    auto* log = dynamic_cast<BACnetStackEventLog*>(state);
    if (log == nullptr || log->GetTotalRecordCount() == log->GetLastReportedRecordCount()) {
        return;
    }
    if (pass.changedLogs == nullptr) {
        // Not compared in a pass that reports nothing: left for the next.
        SetObjectStateDueNow(objectIdentifier);
        return;
    }
    pass.changedLogs->push_back({deviceInstance_, objectIdentifier});
    log->SetLastReportedRecordCount(log->GetTotalRecordCount());
}

}  // namespace ZyrBACnetStack
