#pragma once

#include "stack/api/BACnetStackConstants.h"
#include "stack/datatypes/BACnetDateTime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZyrBACnetStack {

// One node the hub function has accepted.
struct HubPeer {
    static constexpr std::uint8_t kUuidLength = 16;
    static constexpr std::uint8_t kVmacLength = 6;
    static constexpr std::uint8_t kMaxIdentityLength = BACnetStackConstants::kMaxPeerIdentityLength;

    std::string connectionString;       // the host's name of the WebSocket
    std::uint64_t connectionNumber = 0;  // the host's number of it; 0 when it gave none
    std::uint32_t connectionState = 1;  // connected
    BACnetDateTime connectedSince;      // unspecified without a clock
    std::array<std::uint8_t, kUuidLength> uuid{};
    std::array<std::uint8_t, kVmacLength> vmac{};
    std::uint16_t maxBvlcLength = 0;
    std::uint16_t maxNpduLength = 0;
    std::uint8_t helloCapabilities = 0;
    // The certificate identity the host gave when the peer was admitted, as
    // opaque octets; none when identityLength is 0.
    std::array<std::uint8_t, kMaxIdentityLength> identity{};
    std::uint8_t identityLength = 0;
};

// The hub function's peers in the order they were admitted, found by
// connection string, the host's connection number, VMAC or device UUID in
// constant time: each key is held by at most one peer (a number of 0 by
// none). Routing a frame takes two lookups, each a hash of the
// key and, nearly always, one probe; nothing is allocated.
class BACnetSCHubPeerTable {
public:
    using Peers = std::vector<std::unique_ptr<HubPeer>>;

    BACnetSCHubPeerTable() = default;
    BACnetSCHubPeerTable(const BACnetSCHubPeerTable&) = delete;
    BACnetSCHubPeerTable& operator=(const BACnetSCHubPeerTable&) = delete;

    // Null when there is none.
    HubPeer* FindByConnectionString(std::string_view connectionString) const;
    HubPeer* FindByConnectionNumber(std::uint64_t connectionNumber) const;
    HubPeer* FindByVmac(const std::uint8_t* vmac) const;
    HubPeer* FindByUuid(const std::uint8_t* uuid) const;

    // Appends `peer`, whose connection string, number, VMAC and UUID no peer holds;
    // the record as kept.
    HubPeer& Append(HubPeer peer);
    // Removes the peer of that connection string; the others keep their
    // order. False when there is none.
    bool Remove(std::string_view connectionString);
    void Clear();

    const Peers& GetPeers() const { return peers_; }
    std::size_t Size() const { return peers_.size(); }
    bool IsEmpty() const { return peers_.empty(); }

private:
    // An open-addressing index of the peers by one key: linear probing in a
    // power-of-two table kept at most half full, removal by shifting back.
    // A slot holds the key's hash and the peer; `Same` compares a peer's key.
    class Index {
    public:
        template <typename Same>
        HubPeer* Find(std::uint64_t hash, Same same) const;
        void Insert(std::uint64_t hash, HubPeer* peer);
        void Erase(HubPeer* peer, std::uint64_t hash);
        void Clear();

    private:
        struct Slot {
            std::uint64_t hash = 0;
            HubPeer* peer = nullptr;
        };
        void Grow();

        std::vector<Slot> slots_;
        std::size_t used_ = 0;
    };

    static std::uint64_t HashText(std::string_view text);
    static std::uint64_t HashVmac(const std::uint8_t* vmac);
    static std::uint64_t HashUuid(const std::uint8_t* uuid);

    Peers peers_;
    Index byConnection_;
    Index byNumber_;
    Index byVmac_;
    Index byUuid_;
};

}  // namespace ZyrBACnetStack
