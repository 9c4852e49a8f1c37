#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <utility>

namespace ZyrBACnetStack {

// An ordered list that keeps its first `kInline` elements inside the object
// and moves to one heap block only beyond them. BVLC-SC messages are decoded
// for every frame the hub relays, and their header options and option data
// are nearly always short: with this list a typical message is decoded
// without touching the heap.
//
// Growth and copies allocate without throwing; a failed growth is a false
// result and leaves the list as it was, a failed copy leaves it empty.
// Moving never allocates. `T` is default-constructible and assignable;
// elements behind the size hold default values.
template <typename T, std::size_t kInline>
class BACnetSCInlineList {
    static_assert(kInline > 0, "the list keeps at least one element inline");

public:
    BACnetSCInlineList() = default;
    ~BACnetSCInlineList() { delete[] heap_; }

    BACnetSCInlineList(const BACnetSCInlineList& other) { static_cast<void>(Assign(other)); }
    BACnetSCInlineList& operator=(const BACnetSCInlineList& other) {
        static_cast<void>(Assign(other));
        return *this;
    }
    BACnetSCInlineList(BACnetSCInlineList&& other) noexcept { TakeFrom(other); }
    BACnetSCInlineList& operator=(BACnetSCInlineList&& other) noexcept {
        if (this != &other) {
            Clear();
            TakeFrom(other);
        }
        return *this;
    }

    // Makes this list a copy of `other`; false (and this list empty) when the
    // room for it cannot be had.
    bool Assign(const BACnetSCInlineList& other) {
        if (this == &other) {
            return true;
        }
        return Assign(other.Data(), other.size_);
    }

    // Replaces the content by `count` elements copied from `elements`, which
    // must not lie in this list.
    bool Assign(const T* elements, std::size_t count) {
        Clear();
        if (count == 0) {
            return true;
        }
        if (elements == nullptr || !Reserve(count)) {
            return false;
        }
        T* target = Data();
        for (std::size_t i = 0; i < count; ++i) {
            target[i] = elements[i];
        }
        size_ = count;
        return true;
    }

    bool PushBack(const T& element) {
        if (size_ < capacity_) {
            Data()[size_++] = element;
            return true;
        }
        // `element` may be one of ours, which growing moves.
        T copy = element;
        T* slot = Append();
        if (slot == nullptr) {
            return false;
        }
        *slot = std::move(copy);
        return true;
    }

    // Adds a default element at the end and returns it; null when the room
    // for it cannot be had.
    T* Append() {
        if (size_ == capacity_ && !Reserve(capacity_ * 2)) {
            return nullptr;
        }
        return &Data()[size_++];
    }

    // Keeps the first `count` elements.
    void Truncate(std::size_t count) {
        T* elements = Data();
        while (size_ > count) {
            elements[--size_] = T{};
        }
    }

    // Empties the list and gives a heap block back.
    void Clear() {
        Truncate(0);
        delete[] heap_;
        heap_ = nullptr;
        capacity_ = kInline;
    }

    std::size_t Size() const { return size_; }
    bool IsEmpty() const { return size_ == 0; }
    T* Data() { return heap_ != nullptr ? heap_ : inline_.data(); }
    const T* Data() const { return heap_ != nullptr ? heap_ : inline_.data(); }
    T& operator[](std::size_t index) { return Data()[index]; }
    const T& operator[](std::size_t index) const { return Data()[index]; }
    std::span<T> View() { return {Data(), size_}; }
    std::span<const T> View() const { return {Data(), size_}; }

private:
    bool Reserve(std::size_t capacity) {
        if (capacity <= capacity_) {
            return true;
        }
        T* block = new (std::nothrow) T[capacity];
        if (block == nullptr) {
            return false;
        }
        T* elements = Data();
        for (std::size_t i = 0; i < size_; ++i) {
            block[i] = std::move(elements[i]);
            elements[i] = T{};
        }
        delete[] heap_;
        heap_ = block;
        capacity_ = capacity;
        return true;
    }

    // This list is empty with no block of its own; `other` ends empty.
    void TakeFrom(BACnetSCInlineList& other) noexcept {
        if (other.heap_ != nullptr) {
            heap_ = std::exchange(other.heap_, nullptr);
            capacity_ = std::exchange(other.capacity_, kInline);
        } else {
            for (std::size_t i = 0; i < other.size_; ++i) {
                inline_[i] = std::move(other.inline_[i]);
                other.inline_[i] = T{};
            }
        }
        size_ = std::exchange(other.size_, 0);
    }

    std::array<T, kInline> inline_{};
    T* heap_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = kInline;
};

}  // namespace ZyrBACnetStack
