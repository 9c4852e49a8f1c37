#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "hub/web/HealthCheck.h"
#include "platform/Clock.h"

namespace ZyrSc {

// The health checklist judged at most once every kMaxAgeNs, whoever asks
// and however often: judging it reads and verifies the certificate files,
// which takes milliseconds, and the documents that show it are polled. Any
// thread; one judges while the others wait for its result.
class HealthChecklistCache {
public:
    static constexpr std::int64_t kMaxAgeNs = 1'000'000'000;

    HealthChecklistCache(std::function<std::vector<HealthCheck>()> judge, const ZyrPlatform::Clock& clock)
        : judge_(std::move(judge)), clock_(clock) {}

    std::vector<HealthCheck> Current();

private:
    std::function<std::vector<HealthCheck>()> judge_;
    const ZyrPlatform::Clock& clock_;
    std::mutex lock_;
    bool judged_ = false;
    std::int64_t judgedNs_ = 0;
    std::vector<HealthCheck> checks_;
};

}  // namespace ZyrSc
