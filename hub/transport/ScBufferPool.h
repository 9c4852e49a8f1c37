#pragma once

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
        buffer.clear();
        return buffer;
    }

    void Give(std::vector<std::uint8_t>&& buffer) {
        if (buffer.capacity() != 0 && buffer.capacity() <= maxCapacity_ && spare_.size() < maxSpare_) {
            spare_.push_back(std::move(buffer));
        }
    }

    // Lets go of every spare buffer.
    void Clear() { std::vector<std::vector<std::uint8_t>>().swap(spare_); }

private:
    std::size_t maxCapacity_;
    std::size_t maxSpare_;
    std::vector<std::vector<std::uint8_t>> spare_;
};

}  // namespace ZyrSc
