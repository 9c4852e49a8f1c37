#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "hub/host/ManagementPeer.h"
#include "platform/Clock.h"

namespace ZyrSc {

// The peers that may manage the hub (change what it trusts or presents,
// restart its BACnet/SC port, discard staged changes, replace its pending
// key): those that proved the device-control password with a
// DeviceCommunicationControl straight from their connection. A proof holds
// for kProofNs, for the certificate identity and the connection it came on
// only: another connection of the same identity, or the same connection
// after its identity changed, is not trusted. Each identity holds one
// proof, the latest; at most kMaxProofs are kept. Main thread only.
class ManagementTrust {
public:
    static constexpr std::int64_t kProofNs = 15LL * 60 * 1'000'000'000;
    static constexpr std::size_t kMaxProofs = 64;

    explicit ManagementTrust(const ZyrPlatform::Clock& clock) : clock_(clock) {}

    // The peer proved the password now.
    void Grant(const ManagementPeer& peer);
    // True while the peer's proof holds on this connection.
    bool Trusts(const ManagementPeer& peer) const;

    std::size_t ProofCount() const { return proofs_.size(); }

private:
    struct Proof {
        std::string connection;
        std::int64_t until = 0;
    };

    void ForgetExpired(std::int64_t now);

    const ZyrPlatform::Clock& clock_;
    std::map<std::string, Proof> proofs_;  // by certificate identity
};

}  // namespace ZyrSc
