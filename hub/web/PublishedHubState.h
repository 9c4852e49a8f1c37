#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hub/web/HubStateCopy.h"
#include "hub/web/ScStatusView.h"
#include "platform/Clock.h"

namespace ZyrSc {

// The main thread's state as the web pages read it, on their own thread:
// copies the main thread makes when a reader has asked for one, at most one
// every kMinGapNs, so that a page costs the relay a copy now and then and
// never a wait. A reader whose copy is older than kStaleNs asks for a fresh
// one and waits for it at most kFreshWaitNs; before the first copy it waits
// at most kFirstWaitNs, and then reads an empty state.
class PublishedHubState final : public ScStatusView {
public:
    static constexpr std::int64_t kMinGapNs = 250'000'000;
    static constexpr std::int64_t kStaleNs = 1'000'000'000;
    static constexpr std::int64_t kFreshWaitNs = 200'000'000;
    static constexpr std::int64_t kFirstWaitNs = 5'000'000'000;

    explicit PublishedHubState(const ZyrPlatform::Clock& clock);

    // Main thread: true when a reader asked since the last copy and the gap has passed.
    bool Wanted() const;
    void Publish(HubStateCopy copy);

    // Any thread.
    std::shared_ptr<const HubStateCopy> Current() const override;

private:
    const ZyrPlatform::Clock& clock_;
    mutable std::atomic<bool> asked_{false};
    std::atomic<bool> publishedOnce_{false};
    std::atomic<std::int64_t> lastNs_{0};
    mutable std::mutex lock_;
    mutable std::condition_variable published_;
    std::shared_ptr<const HubStateCopy> current_;
    std::uint64_t generation_ = 0;  // copies published
};

}  // namespace ZyrSc
