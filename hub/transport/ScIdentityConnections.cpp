/*
 * Counts the open connections per certificate digest in one map under one mutex and decides
 * whether another may join. Open raises a count or refuses, and Close lowers it and clears out
 * entries that have gone quiet, so an admission needs one matching Close and a refusal needs none.
 */
#include "hub/transport/ScIdentityConnections.h"

namespace ZyrSc {

void ScIdentityConnections::SetLimit(std::uint32_t most) {
    const std::lock_guard<std::mutex> lock(lock_);
    limit_ = most;
}

std::uint32_t ScIdentityConnections::Limit() const {
    const std::lock_guard<std::mutex> lock(lock_);
    return limit_;
}

ScIdentityConnections::Admission ScIdentityConnections::Open(const Digest& digest, std::int64_t nowNs) {
    const std::lock_guard<std::mutex> lock(lock_);
    Entry& entry = entries_[digest];
    // A limit lowered below what an identity holds closes nothing: with 5 open and a limit of 3,
    // Open refuses until Close has brought the count down to 2.
    if (limit_ == 0 || entry.open < limit_) {
        ++entry.open;
        return Admission::kAdmitted;
    }
    if (entry.told && nowNs - entry.toldAt < kTellIntervalNs) {
        return Admission::kRefused;
    }
    entry.told = true;
    entry.toldAt = nowNs;
    return Admission::kRefusedAndTell;
}

void ScIdentityConnections::Close(const Digest& digest, std::int64_t nowNs) {
    const std::lock_guard<std::mutex> lock(lock_);
    const auto found = entries_.find(digest);
    // The test for zero keeps the unsigned count from wrapping.
    if (found != entries_.end() && found->second.open != 0) {
        --found->second.open;
        if (Quiet(found->second, nowNs)) {
            entries_.erase(found);
        }
    }
    // Those whose refusal was told lately go once their interval is over.
    if (nowNs >= nextSweepNs_) {
        nextSweepNs_ = nowNs + kTellIntervalNs;
        std::erase_if(entries_, [nowNs](const auto& item) { return Quiet(item.second, nowNs); });
    }
}

bool ScIdentityConnections::Quiet(const Entry& entry, std::int64_t nowNs) {
    return entry.open == 0 && (!entry.told || nowNs - entry.toldAt >= kTellIntervalNs);
}

std::uint32_t ScIdentityConnections::Held(const Digest& digest) const {
    const std::lock_guard<std::mutex> lock(lock_);
    const auto found = entries_.find(digest);
    return found != entries_.end() ? found->second.open : 0;
}

std::size_t ScIdentityConnections::EntryCount() const {
    const std::lock_guard<std::mutex> lock(lock_);
    return entries_.size();
}

}  // namespace ZyrSc
