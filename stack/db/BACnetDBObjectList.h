#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace ZyrBACnetStack {

// The packed identifiers of a device's objects: in ascending order, which is
// the order of Object_List (by object type, then instance), each at its
// position in that list for the reads by array index, and hashed for the
// test whether an object exists, which every request makes.
class BACnetDBObjectList {
public:
    using const_iterator = std::vector<std::uint32_t>::const_iterator;

    bool Contains(std::uint32_t objectIdentifier) const { return index_.contains(objectIdentifier); }
    // False when it is there already.
    bool Insert(std::uint32_t objectIdentifier) {
        if (!index_.insert(objectIdentifier).second) {
            return false;
        }
        ordered_.insert(LowerBound(objectIdentifier), objectIdentifier);
        return true;
    }
    // False when it is not there.
    bool Erase(std::uint32_t objectIdentifier) {
        if (index_.erase(objectIdentifier) == 0) {
            return false;
        }
        ordered_.erase(LowerBound(objectIdentifier));
        return true;
    }
    void Clear() {
        index_.clear();
        ordered_.clear();
    }
    std::size_t Size() const { return ordered_.size(); }
    // The identifier at `position` (from 0) of the ascending order; below Size.
    std::uint32_t At(std::size_t position) const { return ordered_[position]; }
    const_iterator begin() const { return ordered_.begin(); }
    const_iterator end() const { return ordered_.end(); }
    // The first identifier not below `objectIdentifier`.
    const_iterator LowerBound(std::uint32_t objectIdentifier) const {
        return std::lower_bound(ordered_.begin(), ordered_.end(), objectIdentifier);
    }

private:
    std::vector<std::uint32_t> ordered_;
    std::unordered_set<std::uint32_t> index_;
};

}  // namespace ZyrBACnetStack
