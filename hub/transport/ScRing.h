#pragma once

#include <cstddef>
#include <vector>

namespace ZyrSc {

// A first-in first-out queue of at most `capacity` elements in one block
// allocated when it is made, so that queueing and taking never touch the
// heap. Slots keep what was moved out of them until they are used again.
template <typename T>
class ScRing {
public:
    explicit ScRing(std::size_t capacity) : slots_(capacity) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == slots_.size(); }

    // The slot behind the last element, which becomes the last; not when full.
    T& push_back() {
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
    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace ZyrSc
