// BACnetDBDevice: the periodic work of a device, one pass per tick. A pass
// measures the time since the last one and steps the run-time states that
// are due (the due queue, BACnetDBDeviceDueStates.cpp), then ends a stalled
// backup or restore. A pass in which neither the system time nor the
// elapsed time moved has nothing to step and ends after the clock; a pass
// costs what its due states cost, however many other states there are.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeTable.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetDeviceEnumerations.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint64_t kMillisecondsPerSecond = 1000;
// Seconds by which the system time may run ahead of the elapsed time before
// the loop takes it for a clock that was set: a whole second of rounding on
// each side of the pass.
constexpr std::uint64_t kClockJumpSlackSeconds = 2;

// Whether the host's clock was set between two passes: it went back, or it
// moved further than the elapsed time allows.
bool ClockJumped(std::uint64_t previousTime, std::uint64_t currentTime, std::uint64_t elapsed) {
    return currentTime < previousTime ||
           currentTime - previousTime > elapsed / kMillisecondsPerSecond + kClockJumpSlackSeconds;
}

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
    loopClockMilliseconds_ += elapsed;
    if (firstPass || currentTime != previousTime) {
        loopSecondStart_ = currentTime;
        loopSecondStartClock_ = loopClockMilliseconds_;
    }
    if (!firstPass && ClockJumped(previousTime, currentTime, elapsed)) {
        SetEveryObjectStateDue();
    }
    // Durations are measured on the millisecond clock, read above, or else
    // on the system time.
    const std::uint64_t monotonicTime =
        milliseconds != nullptr ? lastLoopMilliseconds_ / kMillisecondsPerSecond : currentTime;
    const LoopPass pass{currentTime, monotonicTime, elapsed, callbacks, changedLogs, dataLinkLayer};
    if (firstPass || currentTime != previousTime) {
        for (const BACnetObjectTypeBehaviour* behaviour : objectTypes_.Behaviours()) {
            behaviour->BeginPass(*this, pass);
        }
    }
    StepDueObjectStates(pass);
    EndStalledBackupOrRestore(monotonicTime, callbacks);
}

void BACnetDBDevice::EndStalledBackupOrRestore(std::uint64_t monotonicTime, BACnetStackCallbackTable* callbacks) {
    if (backupAndRestoreTimerExpiry_ == 0 || monotonicTime <= backupAndRestoreTimerExpiry_) {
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

void BACnetDBDevice::ResetBufferReadyCounts(std::uint32_t /*objectIdentifier*/,
                                            std::uint32_t /*previousTotalRecordCount*/,
                                            std::uint32_t /*currentTotalRecordCount*/) {
    // A record holds no event algorithm, so no BUFFER_READY algorithm takes
    // the counts.
}

}  // namespace ZyrBACnetStack
