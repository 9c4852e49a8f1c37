/*
 * Sets a deadline on one or two clocks at the start and later tells whether the deciding one has
 * passed.
 */
#include "stack/app/BACnetStackTransactionTimer.h"

#include "stack/api/BACnetStackCallbackTable.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint64_t kMillisecondsPerSecond = 1000;

}  // namespace

void BACnetStackTransactionTimer::Start(std::uint64_t now, std::uint32_t milliseconds,
                                        const BACnetStackCallbackTable* callbacks) {
    // 1500 ms from second 100 gives 100 + 2499 / 1000 = 102; rounding in 64 bits keeps large
    // 32-bit inputs from wrapping.
    deadline_ = now + (std::uint64_t{milliseconds} + kMillisecondsPerSecond - 1) / kMillisecondsPerSecond;
    millisecondDeadlineInUse_ = callbacks != nullptr && callbacks->CallbackGetSystemTimeMilliseconds != nullptr;
    millisecondDeadline_ =
        millisecondDeadlineInUse_ ? callbacks->CallbackGetSystemTimeMilliseconds() + milliseconds : 0;
}

bool BACnetStackTransactionTimer::Expired(std::uint64_t now, const BACnetStackCallbackTable* callbacks) const {
    // The host must still have the callback; otherwise the whole-second deadline, which Start sets
    // in either case, decides.
    if (millisecondDeadlineInUse_ && callbacks != nullptr && callbacks->CallbackGetSystemTimeMilliseconds != nullptr) {
        return callbacks->CallbackGetSystemTimeMilliseconds() >= millisecondDeadline_;
    }
    return now >= deadline_;
}

}  // namespace ZyrBACnetStack
