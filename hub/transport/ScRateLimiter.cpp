/*
 * Decides whether a new connection may go on, with token buckets that are refilled from the
 * elapsed time when they are used, so no timer is needed. Allow asks the address's bucket first
 * and the shared total second; a refusal by the first leaves the second untouched. Each `now` must
 * come from the same steady clock, as buckets keep the time of their last refill.
 */
#include "hub/transport/ScRateLimiter.h"

#include <algorithm>

namespace ZyrSc {
namespace {

constexpr double kNanosecondsPerSecond = 1e9;

double ElapsedSeconds(std::int64_t since, std::int64_t now) {
    return static_cast<double>(now - since) / kNanosecondsPerSecond;
}

}  // namespace

void ScRateLimiter::SetLimits(std::uint32_t perAddress, std::uint32_t total) {
    perAddressLimit_ = perAddress;
    totalLimit_ = total;
    total_ = {};
    addressBuckets_.clear();
}

void ScRateLimiter::Refill(Bucket& bucket, std::uint32_t limit, std::int64_t now) {
    const double capacity = static_cast<double>(limit);
    // A first use starts full. With limit 5, 2 tokens and 0.4 s passed, 2 + 0.4 * 5 gives 4.
    bucket.tokens = bucket.refilled == 0
                        ? capacity
                        : std::min(capacity, bucket.tokens + ElapsedSeconds(bucket.refilled, now) * capacity);
    bucket.refilled = now;
}

void ScRateLimiter::PruneIdle(std::int64_t now) {
    // After a second a bucket would be full again, so dropping it loses nothing.
    std::erase_if(addressBuckets_, [now](const auto& entry) { return ElapsedSeconds(entry.second.refilled, now) >= 1.0; });
}

bool ScRateLimiter::Allow(const std::string& address, std::int64_t now, const char*& limitName) {
    if (perAddressLimit_ != 0) {
        auto found = addressBuckets_.find(address);
        // Erasing map entries leaves end() valid, so `found` can still be compared after the
        // pruning.
        if (found == addressBuckets_.end() && addressBuckets_.size() >= kMaxAddressBuckets) {
            PruneIdle(now);
        }
        if (found == addressBuckets_.end() && addressBuckets_.size() < kMaxAddressBuckets) {
            found = addressBuckets_.emplace(address, Bucket{}).first;
        }
        // With the table still full of active addresses this one is not limited on its own.
        if (found != addressBuckets_.end()) {
            Refill(found->second, perAddressLimit_, now);
            if (found->second.tokens < 1.0) {
                limitName = "per-address";
                return false;
            }
            found->second.tokens -= 1.0;
        }
    }
    if (totalLimit_ != 0) {
        Refill(total_, totalLimit_, now);
        if (total_.tokens < 1.0) {
            limitName = "total";
            return false;
        }
        total_.tokens -= 1.0;
    }
    return true;
}

}  // namespace ZyrSc
