#pragma once

#include <cstdint>
#include <vector>

namespace ZyrBench {

// Latencies in whole microseconds up to kMaxMicroseconds, the rest in one
// overflow bucket, and the longest as it was; one per generator thread,
// merged at the end.
class ScLatencyHistogram {
public:
    static constexpr std::uint64_t kMaxMicroseconds = 100'000;

    ScLatencyHistogram() : buckets_(kMaxMicroseconds + 1, 0) {}

    void Add(std::uint64_t nanoseconds) {
        const std::uint64_t micros = nanoseconds / 1000;
        ++buckets_[micros < kMaxMicroseconds ? micros : kMaxMicroseconds];
        ++count_;
        longest_ = nanoseconds > longest_ ? nanoseconds : longest_;
    }
    void Merge(const ScLatencyHistogram& other) {
        for (std::size_t i = 0; i < buckets_.size(); ++i) {
            buckets_[i] += other.buckets_[i];
        }
        count_ += other.count_;
        longest_ = other.longest_ > longest_ ? other.longest_ : longest_;
    }
    std::uint64_t Count() const { return count_; }
    // The longest latency in microseconds, beyond the buckets too; 0 without samples.
    double Longest() const { return static_cast<double>(longest_) / 1000; }
    // The latency in microseconds below which `fraction` of the samples lie
    // (kMaxMicroseconds for the overflow); 0 without samples.
    double Percentile(double fraction) const {
        if (count_ == 0) {
            return 0;
        }
        const auto wanted = static_cast<std::uint64_t>(fraction * static_cast<double>(count_));
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < buckets_.size(); ++i) {
            seen += buckets_[i];
            if (seen > wanted) {
                return static_cast<double>(i) + 0.5;
            }
        }
        return static_cast<double>(kMaxMicroseconds);
    }

private:
    std::vector<std::uint64_t> buckets_;
    std::uint64_t count_ = 0;
    std::uint64_t longest_ = 0;
};

}  // namespace ZyrBench
