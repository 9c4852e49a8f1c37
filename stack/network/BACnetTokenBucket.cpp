/*
 * Tokens are credited lazily: no timer runs, and Take and HasToken first add what the two clocks
 * have earned since the last refill.
 */
#include "stack/network/BACnetTokenBucket.h"

#include <algorithm>

namespace ZyrBACnetStack {

void BACnetTokenBucket::Refill(std::uint64_t seconds, std::uint32_t tick) {
    const std::uint64_t bySeconds =
        seconds < refilledSeconds_ ? capacity_ : (seconds - refilledSeconds_) * std::uint64_t{refill_};
    // The unsigned difference survives a wrap of the tick counter: from 0xFFFFFF00 to 0x2E8 is
    // 1000 ticks. ticksPerRefill_ must not be 0.
    const std::uint64_t periods = static_cast<std::uint32_t>(tick - refilledTick_) / ticksPerRefill_;
    const std::uint64_t added = std::max(bySeconds, periods * refill_);
    // Both marks stay where they are when nothing was earned, so that short intervals between
    // calls add up to a full period.
    if (added == 0) {
        return;
    }
    tokens_ = static_cast<std::uint8_t>(std::min<std::uint64_t>(capacity_, tokens_ + added));
    refilledSeconds_ = seconds;
    refilledTick_ = tick;
}

bool BACnetTokenBucket::Take(std::uint64_t seconds, std::uint32_t tick) {
    Refill(seconds, tick);
    if (tokens_ == 0) {
        return false;
    }
    --tokens_;
    return true;
}

bool BACnetTokenBucket::HasToken(std::uint64_t seconds, std::uint32_t tick) {
    Refill(seconds, tick);
    return tokens_ != 0;
}

void BACnetTokenBucket::Fill(std::uint64_t seconds, std::uint32_t tick) {
    tokens_ = capacity_;
    refilledSeconds_ = seconds;
    refilledTick_ = tick;
}

}  // namespace ZyrBACnetStack
