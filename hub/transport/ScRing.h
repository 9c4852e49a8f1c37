#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace ZyrSc {

// A first-in first-out queue in one block allocated when it is made, so
// that queueing and taking do not touch the heap. A push into a full queue
// doubles the block; it never shrinks. Slots keep what was moved out of
// them until they are used again.
template <typename T>
class ScRing {
public:
    explicit ScRing(std::size_t capacity) : slots_(capacity != 0 ? capacity : 1) {}

    std::size_t size() const { return count_; }
    std::size_t capacity() const { return slots_.size(); }
    bool empty() const { return count_ == 0; }

    // The slot behind the last element, which becomes the last.
    T& push_back() {
        if (count_ == slots_.size()) {
            Grow();
        }
        T& slot = slots_[(head_ + count_) % slots_.size()];
        ++count_;
        return slot;
    }
    T& front() { return slots_[head_]; }
    const T& back() const { return slots_[(head_ + count_ - 1) % slots_.size()]; }
    // Drops the first element; not when empty.
    void pop_front() {
        head_ = (head_ + 1) % slots_.size();
        --count_;
    }

private:
    void Grow() {
        std::vector<T> grown(2 * slots_.size());
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            grown[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        }
        slots_.swap(grown);
        head_ = 0;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace ZyrSc
