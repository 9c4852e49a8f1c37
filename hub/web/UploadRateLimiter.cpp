/*
 * Decides upload attempts with token buckets refilled on use: Allow charges the client's bucket,
 * then the shared total.
 */
#include "hub/web/UploadRateLimiter.h"

#include <algorithm>

namespace ZyrSc {

bool UploadRateLimiter::Take(Bucket& bucket, double capacity, double perSecond, std::int64_t now) {
    // An empty client bucket used 18 s later holds 18/12 = 1.5 tokens; the attempt passes and
    // leaves 0.5.
    bucket.tokens =
        bucket.refilledNs == 0
            ? capacity
            : std::min(capacity, bucket.tokens + static_cast<double>(now - bucket.refilledNs) / 1e9 * perSecond);
    bucket.refilledNs = now;
    if (bucket.tokens < 1) {
        return false;
    }
    bucket.tokens -= 1;
    return true;
}

bool UploadRateLimiter::Allow(const std::string& client, const char*& reason) {
    const std::int64_t now = clock_.SteadyNanoseconds();
    auto found = clients_.find(client);
    // Forgetting idle clients gives nothing away: 60 s at 1/12 a second refills all 5 tokens, the
    // same as a new bucket.
    if (found == clients_.end() && clients_.size() >= kMaxClients) {
        std::erase_if(clients_, [now](const auto& entry) { return now - entry.second.refilledNs >= kIdleNs; });
    }
    if (found == clients_.end() && clients_.size() < kMaxClients) {
        found = clients_.emplace(client, Bucket{}).first;
    }
    if (found != clients_.end() && !Take(found->second, kClientCapacity, kClientRefillPerSecond, now)) {
        reason = "per-client";
        return false;
    }
    if (!Take(total_, kTotalCapacity, kTotalRefillPerSecond, now)) {
        reason = "total";
        return false;
    }
    return true;
}

}  // namespace ZyrSc
