/*
 * Judges the checklist again, under the lock, once the last result is a second old; otherwise
 * returns a copy.
 */
#include "hub/web/HealthChecklistCache.h"

namespace ZyrSc {

std::vector<HealthCheck> HealthChecklistCache::Current() {
    const std::lock_guard<std::mutex> guard(lock_);
    const std::int64_t now = clock_.SteadyNanoseconds();
    if (!judged_ || now - judgedNs_ >= kMaxAgeNs) {
        checks_ = judge_();
        judged_ = true;
        judgedNs_ = now;
    }
    return checks_;
}

}  // namespace ZyrSc
