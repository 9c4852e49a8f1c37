#include "stack/sc/BACnetSCHubPeerTable.h"

#include <algorithm>
#include <utility>

namespace ZyrBACnetStack {

std::uint64_t BACnetSCHubPeerTable::VmacKey(const std::uint8_t* vmac) {
    std::uint64_t key = 0;
    for (std::uint8_t i = 0; i < HubPeer::kVmacLength; ++i) {
        key = key << 8 | vmac[i];
    }
    return key;
}

BACnetSCHubPeerTable::UuidKey BACnetSCHubPeerTable::MakeUuidKey(const std::uint8_t* uuid) {
    UuidKey key{0, 0};
    for (std::uint8_t i = 0; i < 8; ++i) {
        key.high = key.high << 8 | uuid[i];
        key.low = key.low << 8 | uuid[i + 8];
    }
    return key;
}

HubPeer* BACnetSCHubPeerTable::FindByConnectionString(std::string_view connectionString) const {
    const auto found = byConnection_.find(connectionString);
    return found == byConnection_.end() ? nullptr : found->second;
}

HubPeer* BACnetSCHubPeerTable::FindByVmac(const std::uint8_t* vmac) const {
    if (vmac == nullptr) {
        return nullptr;
    }
    const auto found = byVmac_.find(VmacKey(vmac));
    return found == byVmac_.end() ? nullptr : found->second;
}

HubPeer* BACnetSCHubPeerTable::FindByUuid(const std::uint8_t* uuid) const {
    if (uuid == nullptr) {
        return nullptr;
    }
    const auto found = byUuid_.find(MakeUuidKey(uuid));
    return found == byUuid_.end() ? nullptr : found->second;
}

HubPeer& BACnetSCHubPeerTable::Append(HubPeer peer) {
    peers_.push_back(std::make_unique<HubPeer>(std::move(peer)));
    HubPeer& kept = *peers_.back();
    byConnection_.emplace(kept.connectionString, &kept);
    byVmac_.emplace(VmacKey(kept.vmac.data()), &kept);
    byUuid_.emplace(MakeUuidKey(kept.uuid.data()), &kept);
    return kept;
}

bool BACnetSCHubPeerTable::Remove(std::string_view connectionString) {
    HubPeer* peer = FindByConnectionString(connectionString);
    if (peer == nullptr) {
        return false;
    }
    byConnection_.erase(peer->connectionString);
    byVmac_.erase(VmacKey(peer->vmac.data()));
    byUuid_.erase(MakeUuidKey(peer->uuid.data()));
    peers_.erase(std::find_if(peers_.begin(), peers_.end(),
                              [peer](const std::unique_ptr<HubPeer>& kept) { return kept.get() == peer; }));
    return true;
}

void BACnetSCHubPeerTable::Clear() {
    byConnection_.clear();
    byVmac_.clear();
    byUuid_.clear();
    peers_.clear();
}

}  // namespace ZyrBACnetStack
