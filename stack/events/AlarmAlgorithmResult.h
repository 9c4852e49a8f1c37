#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// The transition one evaluation of an object's intrinsic reporting found,
// shared by the alarm-and-event record and the fault algorithms. A fault
// algorithm gives only kNoTransition, kError, kToFault and
// kToNormalFromFault; the other codes belong to event algorithms.
enum class AlarmAlgorithmResult : std::uint8_t {
    kNoTransition = 0,
    kError = 1,
    kToOffnormal = 2,
    kToFault = 3,
    kToNormalFromOffnormal = 4,
    kToNormalFromFault = 5,
    // 6 to 10 and 12: a time delay is running.
    kTimeDelayFirst = 6,
    kTimeDelayLast = 10,
    kToNormalWithoutFromState = 11,
    kTimeDelayOther = 12,
};

// Whether `result` says that a time delay is running.
constexpr bool IsTimeDelayRunning(AlarmAlgorithmResult result) {
    return (result >= AlarmAlgorithmResult::kTimeDelayFirst && result <= AlarmAlgorithmResult::kTimeDelayLast) ||
           result == AlarmAlgorithmResult::kTimeDelayOther;
}

}  // namespace ZyrBACnetStack
