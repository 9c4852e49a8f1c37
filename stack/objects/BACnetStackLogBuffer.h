#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

// The ring that holds a log's Log_Buffer: capacity slots of Record, of which
// count are in use. While the ring is not full a record goes to slot count;
// when it is full a record replaces the oldest, at the next overwrite index,
// which then advances (an index equal to the capacity counts as 0). A ring of
// capacity 0 has no slots and refuses every record.
//
// Slots are taken as records arrive, so a large capacity costs memory only
// for the records held. Records are numbered from the oldest (0) to the
// newest (count - 1).
template <typename Record>
class BACnetStackLogBuffer {
public:
    explicit BACnetStackLogBuffer(std::uint64_t capacity = 0) : capacity_(capacity) {}

    std::uint64_t GetCapacity() const { return capacity_; }
    std::uint64_t GetCount() const { return static_cast<std::uint64_t>(records_.size()); }
    std::uint64_t GetNextOverwriteIndex() const { return nextOverwriteIndex_; }
    bool IsFull() const { return GetCount() >= capacity_; }

    // Copies (or moves) the record into the ring; false only when the
    // capacity is 0.
    bool Insert(const Record& record) { return Place(record); }
    bool Insert(Record&& record) { return Place(std::move(record)); }

    // Record i counted from the oldest; i must be below GetCount().
    const Record& At(std::uint64_t i) const { return records_[static_cast<std::size_t>(Slot(i))]; }
    Record& At(std::uint64_t i) { return records_[static_cast<std::size_t>(Slot(i))]; }

    // Empties the ring; the capacity stays.
    void Clear() {
        records_.clear();
        nextOverwriteIndex_ = 0;
    }

    // Empties the ring and gives it a new capacity.
    void Reset(std::uint64_t capacity) {
        Clear();
        records_.shrink_to_fit();
        capacity_ = capacity;
    }

private:
    template <typename R>
    bool Place(R&& record) {
        if (capacity_ == 0) {
            return false;
        }
        if (GetCount() < capacity_) {
            records_.push_back(std::forward<R>(record));
            return true;
        }
        const std::uint64_t slot = nextOverwriteIndex_ >= capacity_ ? 0 : nextOverwriteIndex_;
        records_[static_cast<std::size_t>(slot)] = std::forward<R>(record);
        nextOverwriteIndex_ = slot + 1;
        return true;
    }

    // The slot of record i from the oldest: before the ring first fills, the
    // oldest is slot 0; once full, it is the slot the next insertion replaces.
    std::uint64_t Slot(std::uint64_t i) const {
        if (GetCount() < capacity_) {
            return i;
        }
        const std::uint64_t oldest = nextOverwriteIndex_ >= capacity_ ? 0 : nextOverwriteIndex_;
        const std::uint64_t slot = oldest + i;
        return slot >= capacity_ ? slot - capacity_ : slot;
    }

    std::uint64_t capacity_;
    std::uint64_t nextOverwriteIndex_ = 0;
    std::vector<Record> records_;
};

}  // namespace ZyrBACnetStack
