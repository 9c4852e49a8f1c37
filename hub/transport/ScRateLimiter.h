#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace ZyrSc {

// Token buckets that limit new connections a second, per remote address and
// in total. A bucket of limit L holds at most L tokens and gains L a second;
// each admitted connection takes one. Times are steady-clock nanoseconds.
class ScRateLimiter {
public:
    static constexpr std::size_t kMaxAddressBuckets = 1024;

    // 0 = no limit. Clears every bucket.
    void SetLimits(std::uint32_t perAddress, std::uint32_t total);
    std::uint32_t PerAddressLimit() const { return perAddressLimit_; }
    std::uint32_t TotalLimit() const { return totalLimit_; }

    // True when a new connection from `address` (bare IP text) may go on; on
    // refusal `limitName` is "per-address" or "total".
    bool Allow(const std::string& address, std::int64_t now, const char*& limitName);

    std::size_t AddressBucketCount() const { return addressBuckets_.size(); }

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t refilled = 0;  // 0 = never used
    };
    static void Refill(Bucket& bucket, std::uint32_t limit, std::int64_t now);
    void PruneIdle(std::int64_t now);

    std::uint32_t perAddressLimit_ = 0;
    std::uint32_t totalLimit_ = 0;
    Bucket total_;
    std::map<std::string, Bucket, std::less<>> addressBuckets_;
};

}  // namespace ZyrSc
