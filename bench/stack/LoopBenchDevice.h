#pragma once

// A device of its own on a clock the benchmark moves: the host's
// millisecond clock from 0 and system time counted from `start`, and one
// device-loop pass at a time.
#include <cstdint>

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

namespace ZyrBench {

struct LoopBenchDevice {
    explicit LoopBenchDevice(std::uint64_t start)
        : device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()) {
        milliseconds = 0;
        startSeconds = start;
        callbacks.CallbackGetSystemTimeMilliseconds = Milliseconds;
        callbacks.CallbackGetSystemTime = Seconds;
    }
    // One pass of the loop, `elapsed` milliseconds after the one before.
    void Pass(std::uint64_t elapsed) {
        milliseconds += elapsed;
        device.Loop(Seconds(), &callbacks, nullptr, nullptr);
    }
    static std::uint64_t Milliseconds() { return milliseconds; }
    static std::uint64_t Seconds() { return startSeconds + milliseconds / 1000; }

    static inline std::uint64_t milliseconds = 0;
    static inline std::uint64_t startSeconds = 0;
    ZyrBACnetStack::BACnetStackCallbackTable callbacks{};
    ZyrBACnetStack::BACnetDBDevice device;
};

}  // namespace ZyrBench
