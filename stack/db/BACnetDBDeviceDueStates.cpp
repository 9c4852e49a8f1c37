// BACnetDBDevice: the device loop's due queue. Each armed state has one
// entry, keyed by the loop clock's reading at which it is due; a pass takes
// the entries due by then, orders them as the stepped-types table and then
// by instance, and runs each once.

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeTable.h"

#include <algorithm>
#include <limits>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint64_t kMillisecondsPerSecond = 1000;
// Far enough ahead for any date a state names, and no overflow.
constexpr std::uint64_t kLongestDueSeconds = std::uint64_t{1} << 40;
constexpr unsigned kRankShift = 32;
constexpr std::uint64_t kIdentifierMask = std::numeric_limits<std::uint32_t>::max();

}  // namespace

void BACnetDBDevice::SetObjectStateDueNow(std::uint32_t objectIdentifier) {
    SetObjectStateDueAfter(objectIdentifier, 0);
}

void BACnetDBDevice::SetObjectStateDueAfter(std::uint32_t objectIdentifier, std::uint64_t milliseconds) {
    if (objectTypes_.DispatchOf(ObjectTypeOf(objectIdentifier)).stepRank == 0 ||
        objectStates_.find(objectIdentifier) == objectStates_.end()) {
        return;
    }
    const std::uint64_t due = milliseconds > std::numeric_limits<std::uint64_t>::max() - loopClockMilliseconds_
                                  ? std::numeric_limits<std::uint64_t>::max()
                                  : loopClockMilliseconds_ + milliseconds;
    auto [entry, added] = objectStateDueTimes_.try_emplace(objectIdentifier, due);
    if (!added) {
        if (entry->second == due) {
            return;
        }
        dueObjectStates_.erase({entry->second, objectIdentifier});
        entry->second = due;
    }
    dueObjectStates_.emplace(due, objectIdentifier);
}

void BACnetDBDevice::SetObjectStateDueAtSystemTime(std::uint32_t objectIdentifier, std::uint64_t systemTime) {
    // Whole seconds count from the start of the second the loop saw begin
    // last, so a due time is late by at most one pass.
    const std::uint64_t seconds =
        systemTime <= loopSecondStart_ ? 0 : std::min(systemTime - loopSecondStart_, kLongestDueSeconds);
    const std::uint64_t dueClock = loopSecondStartClock_ + seconds * kMillisecondsPerSecond;
    SetObjectStateDueAfter(objectIdentifier, dueClock > loopClockMilliseconds_ ? dueClock - loopClockMilliseconds_ : 0);
}

void BACnetDBDevice::ClearObjectStateDue(std::uint32_t objectIdentifier) {
    const auto entry = objectStateDueTimes_.find(objectIdentifier);
    if (entry != objectStateDueTimes_.end()) {
        dueObjectStates_.erase({entry->second, objectIdentifier});
        objectStateDueTimes_.erase(entry);
    }
}

std::optional<std::uint64_t> BACnetDBDevice::GetObjectStateDueTime(std::uint32_t objectIdentifier) const {
    const auto entry = objectStateDueTimes_.find(objectIdentifier);
    if (entry == objectStateDueTimes_.end()) {
        return std::nullopt;
    }
    return entry->second;
}

void BACnetDBDevice::SetEveryObjectStateDue() {
    for (const auto& [objectIdentifier, state] : objectStates_) {
        SetObjectStateDueNow(objectIdentifier);
    }
}

void BACnetDBDevice::StepDueObjectStates(const LoopPass& pass) {
    // The earliest entry tells whether anything is due.
    if (dueObjectStates_.empty() || dueObjectStates_.begin()->first > loopClockMilliseconds_) {
        return;
    }
    dueBatch_.clear();
    const auto end = dueObjectStates_.upper_bound({loopClockMilliseconds_, std::numeric_limits<std::uint32_t>::max()});
    for (auto entry = dueObjectStates_.begin(); entry != end; ++entry) {
        const std::uint64_t rank = objectTypes_.DispatchOf(ObjectTypeOf(entry->second)).stepRank;
        dueBatch_.push_back(rank << kRankShift | entry->second);
        objectStateDueTimes_.erase(entry->second);
    }
    dueObjectStates_.erase(dueObjectStates_.begin(), end);
    std::sort(dueBatch_.begin(), dueBatch_.end());
    for (const std::uint64_t key : dueBatch_) {
        const auto objectIdentifier = static_cast<std::uint32_t>(key & kIdentifierMask);
        // An earlier step may have deleted it.
        const auto found = objectStates_.find(objectIdentifier);
        if (found == objectStates_.end()) {
            continue;
        }
        // Only the states of stepped types are ever due.
        if (const BACnetObjectTypeBehaviour* behaviour = objectTypes_.Find(ObjectTypeOf(objectIdentifier))) {
            behaviour->Step(*this, objectIdentifier, found->second.get(), pass);
        }
    }
}

}  // namespace ZyrBACnetStack
