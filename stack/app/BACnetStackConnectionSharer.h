#pragma once

#include "stack/network/BACnetStackNetworkKey.h"
#include "stack/network/BACnetStackPeerIdentity.h"

#include <cstddef>
#include <cstdint>

namespace ZyrBACnetStack {

struct BACnetStackCallbackTable;

// Whom an entry of a table that peers share counts against: on BACnet/SC
// the certificate identity the host gives for the connection the entry's
// peer is reached through (all connections of one certificate are one
// sharer), else that connection (its connection string and network type).
// The network and address a message claims, or a request is sent to, behind
// that connection never make another sharer.
class BACnetStackConnectionSharer {
public:
    BACnetStackConnectionSharer() = default;

    // The sharer of the connection `peer` is reached through; the host's
    // CallbackGetSCPeerIdentity is asked under `networkPortInstance`.
    static BACnetStackConnectionSharer Of(const BACnetStackNetworkKey& peer, std::uint32_t networkPortInstance,
                                          const BACnetStackCallbackTable* callbacks);
    // The most entries one sharer may hold of a table of `capacity` while
    // `holders` sharers hold entries, `holding` telling whether this one is
    // among them: the table divided among the holders and one more that may
    // come, at least 1. Shares shrink as holders come, so that they always
    // fit the table and a newcomer finds its share.
    static std::size_t FairShare(std::size_t capacity, std::size_t holders, bool holding);

    bool IsCertificate() const { return identity_.IsKnown(); }
    // The connection string and network type, empty for a certificate.
    const BACnetStackNetworkKey& GetConnection() const { return connection_; }

    bool operator<(const BACnetStackConnectionSharer& other) const;
    bool operator==(const BACnetStackConnectionSharer& other) const { return !(*this < other) && !(other < *this); }

private:
    BACnetStackPeerIdentity identity_;
    BACnetStackNetworkKey connection_;
};

}  // namespace ZyrBACnetStack
