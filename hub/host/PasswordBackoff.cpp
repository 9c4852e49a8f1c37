/*
 * Counts consecutive wrong passwords per peer and turns the count into a time until which the peer
 * is held. Callers ask IsHeld before comparing and report the outcome afterwards, since
 * NoteFailure itself does not look at a running hold.
 */
#include "hub/host/PasswordBackoff.h"

#include <algorithm>

namespace ZyrSc {

bool PasswordBackoff::IsHeld(std::string_view peer) const {
    const auto found = peers_.find(peer);
    return found != peers_.end() && clock_.SteadyNanoseconds() < found->second.heldUntil;
}

bool PasswordBackoff::NoteFailure(std::string_view peer) {
    const std::int64_t now = clock_.SteadyNanoseconds();
    auto found = peers_.find(peer);
    if (found == peers_.end()) {
        if (peers_.size() >= kMaxPeers) {
            // Runs before the insertion, as a new record's lastFailure of 0 could make it the
            // oldest itself.
            ForgetOldest();
        }
        found = peers_.emplace(std::string(peer), Record{}).first;
    }
    Record& record = found->second;
    if (record.failures != 0 && now - record.lastFailure >= kForgetAfterNs) {
        record = Record{};
    }
    ++record.failures;
    record.lastFailure = now;
    if (record.failures <= kFreeFailures) {
        return false;
    }
    // kFirstHoldNs doubled once per failure past the free ones, at most up to kLongestHoldNs.
    std::int64_t hold = kFirstHoldNs;
    // The fourth failure holds for 1 s, the sixth for 4 s, the twelfth for 256 s; the thirteenth
    // reaches 512 s, cut to 300 s below. Stopping there also keeps the doubling from overflowing.
    for (std::uint32_t extra = record.failures - kFreeFailures - 1; extra > 0 && hold < kLongestHoldNs; --extra) {
        hold *= 2;
    }
    record.heldUntil = now + std::min(hold, kLongestHoldNs);
    return true;
}

void PasswordBackoff::NoteSuccess(std::string_view peer) {
    const auto found = peers_.find(peer);
    if (found != peers_.end()) {
        peers_.erase(found);
    }
}

void PasswordBackoff::ForgetOldest() {
    const auto oldest = std::min_element(peers_.begin(), peers_.end(), [](const auto& a, const auto& b) {
        return a.second.lastFailure < b.second.lastFailure;
    });
    if (oldest != peers_.end()) {
        peers_.erase(oldest);
    }
}

}  // namespace ZyrSc
