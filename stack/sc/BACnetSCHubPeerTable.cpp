#include "stack/sc/BACnetSCHubPeerTable.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
constexpr std::size_t kFirstCapacity = 16;
// What of a long connection string goes into its hash.
constexpr std::size_t kHashedPrefix = 8;
constexpr std::size_t kHashedSuffix = 16;

// Spreads every bit of `value` over the whole word.
std::uint64_t Mix(std::uint64_t value) {
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDull;
    value ^= value >> 33;
    value *= 0xC4CEB9FE1A85EC53ull;
    value ^= value >> 33;
    return value;
}

std::uint64_t Load64(const std::uint8_t* octets) {
    std::uint64_t word;
    std::memcpy(&word, octets, sizeof word);
    return word;
}

// Up to 8 octets as one word, read so that each load is one the processor
// forwards whole: the last 8 octets of a longer text, or octet by octet.
std::uint64_t LoadTail(const std::uint8_t* octets, std::size_t count, std::size_t total) {
    if (total >= 8) {
        return Load64(octets + count - 8);
    }
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < count; ++i) {
        word |= std::uint64_t{octets[i]} << (8 * i);
    }
    return word;
}

// A VMAC as the number of its six octets.
std::uint64_t VmacNumber(const std::uint8_t* vmac) {
    std::uint32_t high;
    std::uint16_t low;
    std::memcpy(&high, vmac, sizeof high);
    std::memcpy(&low, vmac + 4, sizeof low);
    return std::uint64_t{high} | std::uint64_t{low} << 32;
}

// Whether two texts of `length` octets are equal, word by word.
bool SameText(const char* a, const char* b, std::size_t length) {
    const auto* x = reinterpret_cast<const std::uint8_t*>(a);
    const auto* y = reinterpret_cast<const std::uint8_t*>(b);
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        if (Load64(x + i) != Load64(y + i)) {
            return false;
        }
    }
    return i == length || LoadTail(x + i, length - i, length) == LoadTail(y + i, length - i, length);
}

}  // namespace

std::uint64_t BACnetSCHubPeerTable::HashText(std::string_view text) {
    // The head and the tail of a long text: the connection strings of one
    // accept URI differ in the suffix the host gives them. Texts alike there
    // share a hash and are told apart by comparing them whole.
    const auto* octets = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t total = text.size();
    std::uint64_t hash = kMultiplier ^ total;
    if (total > kHashedPrefix + kHashedSuffix) {
        hash = (hash ^ Load64(octets)) * kMultiplier;
        octets += total - kHashedSuffix;
        for (std::size_t i = 0; i < kHashedSuffix; i += 8) {
            hash = (hash ^ Load64(octets + i)) * kMultiplier;
            hash ^= hash >> 29;
        }
        return Mix(hash);
    }
    std::size_t i = 0;
    for (; i + 8 <= total; i += 8) {
        hash = (hash ^ Load64(octets + i)) * kMultiplier;
        hash ^= hash >> 29;
    }
    return Mix(hash ^ (i == total ? 0 : LoadTail(octets + i, total - i, total)));
}

// A bijection of the VMAC's number: equal hashes are equal VMACs.
std::uint64_t BACnetSCHubPeerTable::HashVmac(const std::uint8_t* vmac) {
    return Mix(VmacNumber(vmac));
}

std::uint64_t BACnetSCHubPeerTable::HashUuid(const std::uint8_t* uuid) {
    return Mix(Load64(uuid) ^ Mix(Load64(uuid + 8)));
}

template <typename Same>
HubPeer* BACnetSCHubPeerTable::Index::Find(std::uint64_t hash, Same same) const {
    if (slots_.empty()) {
        return nullptr;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.peer == nullptr) {
            return nullptr;
        }
        if (slot.hash == hash && same(*slot.peer)) {
            return slot.peer;
        }
    }
}

void BACnetSCHubPeerTable::Index::Insert(std::uint64_t hash, HubPeer* peer) {
    if (2 * (used_ + 1) > slots_.size()) {
        Grow();
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].peer != nullptr) {
        i = (i + 1) & mask;
    }
    slots_[i] = Slot{hash, peer};
    ++used_;
}

void BACnetSCHubPeerTable::Index::Erase(HubPeer* peer, std::uint64_t hash) {
    if (slots_.empty()) {
        return;
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = hash & mask;
    while (slots_[hole].peer != peer) {
        if (slots_[hole].peer == nullptr) {
            return;
        }
        hole = (hole + 1) & mask;
    }
    // Every later slot of the run that may sit in the hole moves back.
    for (std::size_t next = (hole + 1) & mask; slots_[next].peer != nullptr; next = (next + 1) & mask) {
        const std::size_t home = slots_[next].hash & mask;
        const bool movable = ((next - home) & mask) >= ((next - hole) & mask);
        if (movable) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = Slot{};
    --used_;
}

void BACnetSCHubPeerTable::Index::Clear() {
    slots_.clear();
    used_ = 0;
}

void BACnetSCHubPeerTable::Index::Grow() {
    const std::size_t capacity = std::max(kFirstCapacity, 2 * slots_.size());
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(capacity));
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.peer != nullptr) {
            std::size_t i = slot.hash & mask;
            while (slots_[i].peer != nullptr) {
                i = (i + 1) & mask;
            }
            slots_[i] = slot;
        }
    }
}

HubPeer* BACnetSCHubPeerTable::FindByConnectionString(std::string_view connectionString) const {
    return byConnection_.Find(HashText(connectionString), [&](const HubPeer& peer) {
        return peer.connectionString.size() == connectionString.size() &&
               SameText(peer.connectionString.data(), connectionString.data(), connectionString.size());
    });
}

HubPeer* BACnetSCHubPeerTable::FindByConnectionNumber(std::uint64_t connectionNumber) const {
    if (connectionNumber == 0) {
        return nullptr;
    }
    return byNumber_.Find(Mix(connectionNumber), [connectionNumber](const HubPeer& peer) {
        return peer.connectionNumber == connectionNumber;
    });
}

HubPeer* BACnetSCHubPeerTable::FindByVmac(const std::uint8_t* vmac) const {
    if (vmac == nullptr) {
        return nullptr;
    }
    // The hash is the VMAC itself, mixed: no second look at the peer.
    return byVmac_.Find(HashVmac(vmac), [](const HubPeer&) { return true; });
}

HubPeer* BACnetSCHubPeerTable::FindByUuid(const std::uint8_t* uuid) const {
    if (uuid == nullptr) {
        return nullptr;
    }
    return byUuid_.Find(HashUuid(uuid), [uuid](const HubPeer& peer) {
        return std::memcmp(peer.uuid.data(), uuid, HubPeer::kUuidLength) == 0;
    });
}

HubPeer& BACnetSCHubPeerTable::Append(HubPeer peer) {
    peers_.push_back(std::make_unique<HubPeer>(std::move(peer)));
    HubPeer& kept = *peers_.back();
    byConnection_.Insert(HashText(kept.connectionString), &kept);
    if (kept.connectionNumber != 0) {
        byNumber_.Insert(Mix(kept.connectionNumber), &kept);
    }
    byVmac_.Insert(HashVmac(kept.vmac.data()), &kept);
    byUuid_.Insert(HashUuid(kept.uuid.data()), &kept);
    return kept;
}

bool BACnetSCHubPeerTable::Remove(std::string_view connectionString) {
    HubPeer* peer = FindByConnectionString(connectionString);
    if (peer == nullptr) {
        return false;
    }
    byConnection_.Erase(peer, HashText(peer->connectionString));
    if (peer->connectionNumber != 0) {
        byNumber_.Erase(peer, Mix(peer->connectionNumber));
    }
    byVmac_.Erase(peer, HashVmac(peer->vmac.data()));
    byUuid_.Erase(peer, HashUuid(peer->uuid.data()));
    peers_.erase(std::find_if(peers_.begin(), peers_.end(),
                              [peer](const std::unique_ptr<HubPeer>& kept) { return kept.get() == peer; }));
    return true;
}

void BACnetSCHubPeerTable::Clear() {
    byConnection_.Clear();
    byNumber_.Clear();
    byVmac_.Clear();
    byUuid_.Clear();
    peers_.clear();
}

}  // namespace ZyrBACnetStack
