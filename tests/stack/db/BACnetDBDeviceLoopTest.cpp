/*
 * Checks how a device's loop handles time: how much it measures between two passes, and when an
 * expired failure timer ends a backup or restore. The callbacks are plain functions over namespace
 * variables, so a test sets the variables, runs a pass through PassAt and then looks at the device
 * and the recorded completions. A pass is timed by the seconds handed to it, or by the millisecond
 * callback when one is registered. The last test reaches the same loop through the Tick of a whole
 * stack.
 */
#include "stack/db/BACnetDBDevice.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/interface/BACnetInterface.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

// The host's clocks and completion answers, for plain-function callbacks.
std::uint64_t milliseconds = 0;
std::uint64_t seconds = 0;
// What both completion callbacks answer; false plays a host that could not finish the job.
bool completes = true;
std::vector<std::string> completions;

std::uint64_t Milliseconds() {
    return milliseconds;
}
std::uint64_t Seconds() {
    return seconds;
}
bool CompleteBackup(std::uint32_t device) {
    completions.push_back("backup " + std::to_string(device));
    return completes;
}
// The aborted flag is part of the recorded text, so a test can tell a restore cut off by the timer
// from a regular end.
bool CompleteRestore(std::uint32_t device, bool aborted) {
    completions.push_back("restore " + std::to_string(device) + (aborted ? " aborted" : ""));
    return completes;
}

class DeviceLoop : public ::testing::Test {
protected:
    // The variables outlive a test, so each fixture starts them afresh. Only the two completion
    // callbacks are registered here; the clock is up to PassAt.
    DeviceLoop() : device_(5, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()) {
        completes = true;
        completions.clear();
        callbacks_.CallbackCompleteBackup = CompleteBackup;
        callbacks_.CallbackCompleteRestore = CompleteRestore;
    }
    // Runs one pass and returns the elapsed time the device measured. `now` is in seconds; passing
    // `clock` registers the millisecond callback with that reading, and leaving it out removes the
    // callback again, so each call chooses its time source.
    std::uint64_t PassAt(std::uint64_t now, std::optional<std::uint64_t> clock = std::nullopt) {
        callbacks_.CallbackGetSystemTimeMilliseconds = clock.has_value() ? Milliseconds : nullptr;
        milliseconds = clock.value_or(0);
        device_.Loop(now, &callbacks_, nullptr, nullptr);
        return device_.GetLoopElapsedMilliseconds();
    }

    BACnetStackCallbackTable callbacks_{};
    BACnetDBDevice device_;
};

TEST_F(DeviceLoop, MeasuresTheTimeSinceThePreviousPass) {
    // Without the millisecond clock, by whole seconds.
    EXPECT_EQ(PassAt(100), 0u);
    EXPECT_EQ(PassAt(100), 0u);
    EXPECT_EQ(PassAt(101), 1000u);
    EXPECT_EQ(PassAt(99), 0u);  // earlier than the previous pass
    // The pass at 99 became the reference although it counted 0, so this one measures from 99 and
    // not from 101.
    EXPECT_EQ(PassAt(102), 3000u);
    // After a reset the next pass is a first pass again. With the
    // millisecond clock, by its readings; a reading that goes back counts 0
    // and becomes the reference.
    device_.Reset();
    EXPECT_EQ(PassAt(102, 5000), 0u);
    // The seconds stay at 102, so the 250 can only come from the readings.
    EXPECT_EQ(PassAt(102, 5250), 250u);
    EXPECT_EQ(PassAt(103, 4000), 0u);
    EXPECT_EQ(PassAt(103, 4010), 10u);
}

// With the timer at 1010 the pass at 1010 changes nothing and the pass at 1011 ends the operation.
// State and timer are cleared even if the host fails to complete; that failure only adds a log
// line.
TEST_F(DeviceLoop, EndsABackupOrRestoreThatOutlivedItsFailureTimer) {
    struct Case {
        std::uint8_t state;
        std::uint8_t status;
        bool hostCompletes;
        std::vector<std::string> completions;
        std::uint8_t statusAfter;
        const char* line;
    };
    // The performing states call their completion callback, the preparing state calls none. An
    // in-progress status returns to operational, but a non-operational one is kept.
    const Case cases[] = {
        {BACnetBackupState::kPerformingABackup, BACnetDeviceStatus::kBackupInProgress, true, {"backup 5"},
         BACnetDeviceStatus::kOperational, nullptr},
        {BACnetBackupState::kPerformingARestore, BACnetDeviceStatus::kDownloadInProgress, false,
         {"restore 5 aborted"}, BACnetDeviceStatus::kOperational,
         "Failed to complete restore when backup and restore failure timer expired"},
        {BACnetBackupState::kPerformingABackup, BACnetDeviceStatus::kOperational, false, {"backup 5"},
         BACnetDeviceStatus::kOperational, "Failed to complete backup when backup and restore failure timer expired"},
        {BACnetBackupState::kPreparingForBackup, BACnetDeviceStatus::kNonOperational, true, {},
         BACnetDeviceStatus::kNonOperational, nullptr},
    };
    std::uint64_t now = 1000;
    for (const Case& c : cases) {
        completions.clear();
        completes = c.hostCompletes;
        ASSERT_TRUE(device_.SetBackupAndRestoreState(c.state));
        ASSERT_TRUE(device_.SetSystemStatus(c.status));
        device_.SetBackupAndRestoreFailureTimer(now + 10);
        PassAt(now + 10);  // not later than the timer: still running
        EXPECT_EQ(device_.GetBackupAndRestoreState(), c.state);
        EXPECT_TRUE(completions.empty());
        ZyrTest::StackLogCapture log;
        PassAt(now + 11);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(device_.GetBackupAndRestoreState(), BACnetBackupState::kIdle);
        EXPECT_EQ(device_.GetBackupAndRestoreFailureTimer(), 0u);
        EXPECT_EQ(device_.GetSystemStatus(), c.statusAfter);
        if (c.line != nullptr) {
            EXPECT_TRUE(log.Contains(c.line)) << log.Text();
        }
        // Moves the next case's timer beyond the last pass, so that it does not start out expired.
        now += 100;
    }
    // Unregistered completions are skipped; the state still returns to idle.
    callbacks_ = BACnetStackCallbackTable{};
    ASSERT_TRUE(device_.SetBackupAndRestoreState(BACnetBackupState::kPerformingABackup));
    device_.SetBackupAndRestoreFailureTimer(now);
    PassAt(now + 1);
    EXPECT_EQ(device_.GetBackupAndRestoreState(), BACnetBackupState::kIdle);
    // With the millisecond clock the timer runs on it: a step of the system
    // time does not end it.
    ASSERT_TRUE(device_.SetBackupAndRestoreState(BACnetBackupState::kPerformingABackup));
    device_.SetBackupAndRestoreFailureTimer(50 + 10);
    // The system time is now far past 60, but the reading of 55 seconds is what counts.
    PassAt(now + 3600, 55'000);
    EXPECT_EQ(device_.GetBackupAndRestoreState(), BACnetBackupState::kPerformingABackup);
    // Readings are compared in whole seconds: 60'999 ms counts as 60, not later than the timer,
    // and 61'000 ms counts as 61.
    PassAt(now, 60'999);
    EXPECT_EQ(device_.GetBackupAndRestoreState(), BACnetBackupState::kPerformingABackup);
    PassAt(now, 61'000);
    EXPECT_EQ(device_.GetBackupAndRestoreState(), BACnetBackupState::kIdle);
}

// The timer of 50 has already expired at 60 seconds, yet the first Tick leaves the state alone
// because no system time callback is registered. Registering it is the only change before the
// second Tick, which ends the restore.
TEST(DeviceLoopTick, TheTickRunsTheDeviceLoopWhenTheHostGivesTheTime) {
    BACnetInterface stack;
    ASSERT_TRUE(stack.AddDevice(7));
    BACnetDBDevice* device = stack.GetDatabase()->GetDevice(7);
    ASSERT_TRUE(device->SetBackupAndRestoreState(BACnetBackupState::kPreparingForRestore));
    device->SetBackupAndRestoreFailureTimer(50);
    seconds = 60;
    stack.Tick();
    EXPECT_EQ(device->GetBackupAndRestoreState(), BACnetBackupState::kPreparingForRestore);
    stack.GetCallbacks()->CallbackGetSystemTime = Seconds;
    stack.Tick();
    EXPECT_EQ(device->GetBackupAndRestoreState(), BACnetBackupState::kIdle);
}

}  // namespace
}  // namespace ZyrBACnetStack
