/*
 * Keeps password proofs in a map by certificate identity. Granting prunes and bounds the map; the
 * trust check changes nothing and compares connection and expiry itself, so an expired proof still
 * in the map counts for nothing.
 */
#include "hub/host/ManagementTrust.h"

#include <algorithm>

namespace ZyrSc {

void ManagementTrust::Grant(const ManagementPeer& peer) {
    const std::int64_t now = clock_.SteadyNanoseconds();
    ForgetExpired(now);
    // An identity already in the map replaces its own entry, so only a new one pushes out the
    // proof that ends first.
    if (proofs_.size() >= kMaxProofs && proofs_.count(peer.writer.key) == 0) {
        const auto soonest = std::min_element(proofs_.begin(), proofs_.end(), [](const auto& a, const auto& b) {
            return a.second.until < b.second.until;
        });
        proofs_.erase(soonest);
    }
    proofs_[peer.writer.key] = Proof{peer.connection, now + kProofNs};
}

bool ManagementTrust::Trusts(const ManagementPeer& peer) const {
    const auto found = proofs_.find(peer.writer.key);
    return found != proofs_.end() && found->second.connection == peer.connection &&
           clock_.SteadyNanoseconds() < found->second.until;
}

void ManagementTrust::ForgetExpired(std::int64_t now) {
    for (auto proof = proofs_.begin(); proof != proofs_.end();) {
        proof = now >= proof->second.until ? proofs_.erase(proof) : std::next(proof);
    }
}

}  // namespace ZyrSc
