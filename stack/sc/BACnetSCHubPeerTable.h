#pragma once

#include "stack/datatypes/BACnetDateTime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ZyrBACnetStack {

// One node the hub function has accepted.
struct HubPeer {
    static constexpr std::uint8_t kUuidLength = 16;
    static constexpr std::uint8_t kVmacLength = 6;

    std::string connectionString;   // the host's name of the WebSocket
    std::uint32_t connectionState = 1;  // connected
    BACnetDateTime connectedSince;  // unspecified without a clock
    std::array<std::uint8_t, kUuidLength> uuid{};
    std::array<std::uint8_t, kVmacLength> vmac{};
    std::uint16_t maxBvlcLength = 0;
    std::uint16_t maxNpduLength = 0;
    std::uint8_t helloCapabilities = 0;
};

// The hub function's peers in the order they were admitted, found by
// connection string, VMAC or device UUID in constant time: each key is held
// by at most one peer. A frame is routed by two lookups and no allocation.
class BACnetSCHubPeerTable {
public:
    using Peers = std::vector<std::unique_ptr<HubPeer>>;

    BACnetSCHubPeerTable() = default;
    BACnetSCHubPeerTable(const BACnetSCHubPeerTable&) = delete;
    BACnetSCHubPeerTable& operator=(const BACnetSCHubPeerTable&) = delete;

    // Null when there is none.
    HubPeer* FindByConnectionString(std::string_view connectionString) const;
    HubPeer* FindByVmac(const std::uint8_t* vmac) const;
    HubPeer* FindByUuid(const std::uint8_t* uuid) const;

    // Appends `peer`, whose connection string, VMAC and UUID no peer holds;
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
    struct UuidKey {
        std::uint64_t high;
        std::uint64_t low;
        bool operator==(const UuidKey& other) const = default;
    };
    struct UuidHash {
        std::size_t operator()(const UuidKey& key) const noexcept {
            return std::hash<std::uint64_t>()(key.high ^ (key.low * 0x9E3779B97F4A7C15ull));
        }
    };
    static std::uint64_t VmacKey(const std::uint8_t* vmac);
    static UuidKey MakeUuidKey(const std::uint8_t* uuid);

    Peers peers_;
    // The keys view the strings of the records, which never move.
    std::unordered_map<std::string_view, HubPeer*> byConnection_;
    std::unordered_map<std::uint64_t, HubPeer*> byVmac_;
    std::unordered_map<UuidKey, HubPeer*, UuidHash> byUuid_;
};

}  // namespace ZyrBACnetStack
