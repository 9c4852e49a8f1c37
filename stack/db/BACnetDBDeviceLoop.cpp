// BACnetDBDevice: the periodic work of a device, one pass per tick. A pass
// measures the time since the last one and steps the run-time states of the
// object types with time-driven behaviour, then ends a stalled backup or
// restore. A pass in which neither the system time nor the elapsed time
// moved has nothing to step and ends after the clock; a type the device has
// no state of costs one look-up, however many other objects it has.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetObjectType.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint64_t kMillisecondsPerSecond = 1000;

// The object types whose states the loop steps, in the order it steps them.
constexpr std::uint16_t kSteppedObjectTypes[] = {
    BACnetObjectType::kTrendLog,         BACnetObjectType::kTrendLogMultiple,
    BACnetObjectType::kEventLog,         BACnetObjectType::kNotificationForwarder,
    BACnetObjectType::kCalendar,         BACnetObjectType::kSchedule,
    BACnetObjectType::kLightingOutput,   BACnetObjectType::kBinaryLightingOutput,
    BACnetObjectType::kTimer,            BACnetObjectType::kAveraging,
    BACnetObjectType::kLoadControl,      BACnetObjectType::kAccessDoor,
    BACnetObjectType::kAccessCredential, BACnetObjectType::kAccessPoint,
};

}  // namespace

void BACnetDBDevice::Loop(std::uint64_t currentTime, BACnetStackCallbackTable* callbacks,
                          std::vector<BACnetChangedLog>* changedLogs, BACnetDataLinkLayer* dataLinkLayer) {
    const bool firstPass = !loopStarted_;
    const std::uint64_t previousTime = lastLoopTime_;
    const auto milliseconds = callbacks == nullptr ? nullptr : callbacks->CallbackGetSystemTimeMilliseconds;
    std::uint64_t elapsed = 0;
    if (firstPass) {
        loopStarted_ = true;
        if (milliseconds != nullptr) {
            lastLoopMilliseconds_ = milliseconds();
        }
    } else if (milliseconds != nullptr) {
        const std::uint64_t reading = milliseconds();
        elapsed = reading >= lastLoopMilliseconds_ ? reading - lastLoopMilliseconds_ : 0;
        lastLoopMilliseconds_ = reading;
    } else {
        elapsed = currentTime >= lastLoopTime_ ? (currentTime - lastLoopTime_) * kMillisecondsPerSecond : 0;
    }
    lastLoopTime_ = currentTime;
    loopElapsedMilliseconds_ = elapsed;
    if (!firstPass && elapsed == 0 && currentTime == previousTime) {
        return;
    }
    const LoopPass pass{currentTime, elapsed, callbacks, changedLogs, dataLinkLayer};
    for (const std::uint16_t objectType : kSteppedObjectTypes) {
        const auto first = objectStates_.lower_bound(MakeObjectIdentifier(objectType, 0));
        if (first != objectStates_.end() && (first->first >> kObjectTypeShift) == objectType) {
            StepObjectStates(objectType, pass);
        }
    }
    EndStalledBackupOrRestore(currentTime, callbacks);
}

void BACnetDBDevice::StepObjectStates(std::uint16_t objectType, const LoopPass& pass) {
    // Each type's periodic run belongs to its state class; the types not
    // named here have none yet.
    if (objectType == BACnetObjectType::kNotificationForwarder) {
        StepNotificationForwarders(pass);
    }
}

void BACnetDBDevice::EndStalledBackupOrRestore(std::uint64_t currentTime, BACnetStackCallbackTable* callbacks) {
    if (backupAndRestoreTimerExpiry_ == 0 || currentTime <= backupAndRestoreTimerExpiry_) {
        return;
    }
    if (backupAndRestoreState_ == BACnetBackupState::kPerformingABackup && callbacks != nullptr &&
        callbacks->CallbackCompleteBackup != nullptr && !callbacks->CallbackCompleteBackup(deviceInstance_)) {
        BACNET_LOG_ERROR_IN("Loop", "Failed to complete backup when backup and restore failure timer expired");
    }
    if (backupAndRestoreState_ == BACnetBackupState::kPerformingARestore && callbacks != nullptr &&
        callbacks->CallbackCompleteRestore != nullptr && !callbacks->CallbackCompleteRestore(deviceInstance_, true)) {
        BACNET_LOG_ERROR_IN("Loop", "Failed to complete restore when backup and restore failure timer expired");
    }
    backupAndRestoreState_ = BACnetBackupState::kIdle;
    backupAndRestoreTimerExpiry_ = 0;
    if (systemStatus_ == BACnetDeviceStatus::kBackupInProgress ||
        systemStatus_ == BACnetDeviceStatus::kDownloadInProgress) {
        systemStatus_ = BACnetDeviceStatus::kOperational;
    }
}

}  // namespace ZyrBACnetStack
