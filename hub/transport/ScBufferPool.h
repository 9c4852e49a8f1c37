#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ZyrSc {

// Spare octet buffers, so that frames moving through the transport reuse
// memory instead of allocating for every message. It keeps at most
// `maxSpare` of them (as many as its owner can have out at once, so that
// nothing is allocated in a steady flow), none larger than its capacity
// cap, so that what a burst made it hold goes back to the heap.
class ScBufferPool {
public:
    static constexpr std::size_t kDefaultMaxSpare = 256;

    explicit ScBufferPool(std::size_t maxCapacity = SIZE_MAX, std::size_t maxSpare = kDefaultMaxSpare)
        : maxCapacity_(maxCapacity), maxSpare_(maxSpare) {}

    // An empty buffer, with the capacity it had when it was given back.
    std::vector<std::uint8_t> Take() {
        if (spare_.empty()) {
            return {};
        }
        std::vector<std::uint8_t> buffer = std::move(spare_.back());
        spare_.pop_back();
        untaken_ = std::min(untaken_, spare_.size());
        buffer.clear();
        return buffer;
    }

    void Give(std::vector<std::uint8_t>&& buffer) {
        if (buffer.capacity() != 0 && buffer.capacity() <= maxCapacity_ && spare_.size() < maxSpare_) {
            spare_.push_back(std::move(buffer));
        }
    }

    // Lets go of every spare buffer.
    void Clear() {
        std::vector<std::vector<std::uint8_t>>().swap(spare_);
        untaken_ = 0;
    }

    // Lets go of the spare buffers no Take needed since the last call (those
    // a burst left, which the flow since did without) and gives the octets
    // they held. The buffers taken last are kept.
    std::size_t TrimUntaken() {
        std::size_t octets = 0;
        for (std::size_t i = 0; i < untaken_; ++i) {
            octets += spare_[i].capacity();
        }
        spare_.erase(spare_.begin(), spare_.begin() + static_cast<std::ptrdiff_t>(untaken_));
        if (spare_.empty()) {
            std::vector<std::vector<std::uint8_t>>().swap(spare_);
        }
        untaken_ = spare_.size();
        return octets;
    }

private:
    std::size_t maxCapacity_;
    std::size_t maxSpare_;
    std::vector<std::vector<std::uint8_t>> spare_;
    // The fewest spares there were since the last TrimUntaken: the oldest
    // that many were not taken meanwhile.
    std::size_t untaken_ = 0;
};

}  // namespace ZyrSc
