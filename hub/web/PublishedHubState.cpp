/*
 * Passes state copies from the main thread to readers: Current sets asked_, Wanted sees it, and
 * Publish stores the new copy and wakes the readers that wait. lock_ guards current_ and
 * generation_; the atomics let Wanted run without the lock.
 */
#include "hub/web/PublishedHubState.h"

#include <chrono>
#include <utility>

namespace ZyrSc {

PublishedHubState::PublishedHubState(const ZyrPlatform::Clock& clock)
    : clock_(clock), current_(std::make_shared<const HubStateCopy>()) {}

bool PublishedHubState::Wanted() const {
    if (!asked_.load(std::memory_order_relaxed)) {
        return false;
    }
    return !publishedOnce_.load(std::memory_order_relaxed) ||
           clock_.SteadyNanoseconds() - lastNs_.load(std::memory_order_relaxed) >= kMinGapNs;
}

void PublishedHubState::Publish(HubStateCopy copy) {
    copy.taken = true;
    copy.takenNs = clock_.SteadyNanoseconds();
    lastNs_.store(copy.takenNs, std::memory_order_relaxed);
    publishedOnce_.store(true, std::memory_order_relaxed);
    // Cleared before the swap: a reader that asks later than this keeps its request, for the next
    // copy.
    asked_.store(false, std::memory_order_relaxed);
    auto shared = std::make_shared<const HubStateCopy>(std::move(copy));
    {
        const std::lock_guard<std::mutex> guard(lock_);
        current_.swap(shared);
        ++generation_;
    }
    published_.notify_all();
    // The old copy goes here, outside the lock; its last reader may free it instead.
}

std::shared_ptr<const HubStateCopy> PublishedHubState::Current() const {
    asked_.store(true, std::memory_order_relaxed);
    std::unique_lock<std::mutex> guard(lock_);
    const std::int64_t now = clock_.SteadyNanoseconds();
    if (!current_->taken || now - current_->takenNs >= kStaleNs) {
        const std::uint64_t stale = generation_;
        const std::int64_t wait = current_->taken ? kFreshWaitNs : kFirstWaitNs;
        // generation_ tells a new copy from a spurious wake-up; on a timeout the copy already
        // there is returned, however old.
        published_.wait_for(guard, std::chrono::nanoseconds(wait), [&] { return generation_ != stale; });
    }
    return current_;
}

}  // namespace ZyrSc
