/*
 * Keeps a counted entry for each remote device in use, binds it when an I-Am arrives and works out
 * which Who-Is are due. A sweep asks IsSweepDue, sends what BuildWhoIsList returns, then calls
 * RecordWhoIsSent with the same time; the caller notes the sweep itself with SetLastSweep. Entries
 * live in a vector with a position index beside it, and the two must change together. Writes can
 * wait only for devices that have an entry, and leave with it.
 */
#include "stack/db/DABTable.h"

#include "stack/datatypes/BACnetAddressBinding.h"

#include <algorithm>

namespace ZyrBACnetStack {

namespace {

// One less than 4194303, the largest instance that 22 bits hold, so Acquire refuses that one as
// well.
constexpr std::uint32_t kMaxDeviceInstance = 4194302;
constexpr std::uint16_t kGlobalBroadcast = 0xFFFF;
// A MAC Device_Address_Binding can show in place of an address without one.
constexpr std::size_t kLongestConnectionStringAsMac = 6;

// The result points into the string itself and is valid only until the string changes or is
// destroyed.
const std::uint8_t* Octets(const std::string& text) {
    return text.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(text.data());
}

}  // namespace

// The value and datatype are left out, so a later write to the same target replaces the earlier
// one. An array index matters only when both writes use one.
bool DABTable::PendingWrite::IsSameWrite(const PendingWrite& other) const {
    return deviceInstance == other.deviceInstance && objectIdentifier == other.objectIdentifier &&
           propertyIdentifier == other.propertyIdentifier && priority == other.priority &&
           useArrayIndex == other.useArrayIndex && (!useArrayIndex || arrayIndex == other.arrayIndex);
}

// The pointer is into the vector: adding or erasing an entry can invalidate it.
DABTable::Entry* DABTable::Find(std::uint32_t deviceInstance) {
    const auto found = index_.find(deviceInstance);
    return found == index_.end() ? nullptr : &entries_[found->second];
}

const DABTable::Entry* DABTable::FindEntry(std::uint32_t deviceInstance) const {
    const auto found = index_.find(deviceInstance);
    return found == index_.end() ? nullptr : &entries_[found->second];
}

// Erasing from the vector shifts every later entry down by one, which leaves their stored
// positions wrong until they are rebuilt here.
void DABTable::Reindex() {
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        index_.emplace(entries_[i].deviceInstance, i);
    }
}

bool DABTable::Acquire(std::uint32_t deviceInstance) {
    if (deviceInstance > kMaxDeviceInstance) {
        BACNET_LOG_ERROR("DAB.Acquire: device instance=[%u] out of range", deviceInstance);
        return false;
    }
    // Comes before the size check, so a device already in a full table can still gain a use.
    if (Entry* entry = Find(deviceInstance)) {
        ++entry->useCount;
        return true;
    }
    if (entries_.size() >= kMaxEntries) {
        BACNET_LOG_ERROR("DAB.Acquire: table full (max=[%zu]), rejecting deviceInstance=[%u]", kMaxEntries,
                         deviceInstance);
        return false;
    }
    // The defaults give the entry one use, no binding and no Who-Is yet, so NeedsSweep reports it
    // at once.
    Entry entry;
    entry.deviceInstance = deviceInstance;
    entries_.push_back(std::move(entry));
    index_.emplace(deviceInstance, entries_.size() - 1);
    return true;
}

bool DABTable::Release(std::uint32_t deviceInstance) {
    Entry* entry = Find(deviceInstance);
    if (entry == nullptr) {
        return false;
    }
    // Keeps the unsigned count from wrapping around below zero.
    if (entry->useCount > 0) {
        --entry->useCount;
    }
    if (entry->useCount > 0) {
        return true;
    }
    // The position must be read from the index before Reindex, and the entry pointer is not to be
    // used after the erase.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index_[deviceInstance]));
    Reindex();
    // Without an entry no I-Am can bind the device, so its writes would wait forever and use up
    // places in the table.
    std::erase_if(pendingWrites_,
                  [deviceInstance](const PendingWrite& write) { return write.deviceInstance == deviceInstance; });
    return true;
}

bool DABTable::Lookup(std::uint32_t deviceInstance, BACnetAddress* address, std::uint8_t* networkType,
                      const std::uint8_t** connectionString, std::uint8_t* connectionStringLength,
                      std::uint32_t* networkPortInstance) const {
    const Entry* entry = FindEntry(deviceInstance);
    // An unresponsive device counts as bound here, so its last address is still given out.
    if (entry == nullptr || !IsBound(*entry)) {
        return false;
    }
    if (address != nullptr) {
        *address = entry->address;
    }
    if (networkType != nullptr) {
        *networkType = entry->networkType;
    }
    if (connectionString != nullptr) {
        *connectionString = Octets(entry->connectionString);
    }
    if (connectionStringLength != nullptr) {
        *connectionStringLength = static_cast<std::uint8_t>(entry->connectionString.size());
    }
    if (networkPortInstance != nullptr) {
        *networkPortInstance = entry->networkPortInstance;
    }
    return true;
}

void DABTable::BindFromIAm(std::uint32_t deviceInstance, std::uint16_t network, const std::uint8_t* mac,
                           std::uint8_t macLength, std::uint8_t networkType, const std::uint8_t* connectionString,
                           std::uint8_t connectionStringLength, std::uint64_t time, std::uint32_t networkPortInstance) {
    const bool haveConnection = connectionString != nullptr && connectionStringLength > 0;
    // The route is learned before the entry is looked up, so an I-Am from a device without an
    // entry also opens the way for broadcasts to the unbound ones. The latest connection replaces
    // the one before.
    if (haveConnection) {
        broadcastConnectionString_.assign(reinterpret_cast<const char*>(connectionString), connectionStringLength);
        broadcastNetworkType_ = networkType;
        broadcastNetworkPortInstance_ = networkPortInstance;
        broadcastRouteKnown_ = true;
    }
    Entry* entry = Find(deviceInstance);
    if (entry == nullptr) {
        return;
    }
    entry->address.SetAddress(network, mac, mac == nullptr ? 0 : macLength);
    entry->networkType = networkType;
    entry->networkPortInstance = networkPortInstance;
    // An I-Am without a connection string clears the one kept from an earlier binding, so the
    // address and connection come from the same message.
    entry->connectionString.assign(haveConnection ? reinterpret_cast<const char*>(connectionString) : "",
                                   haveConnection ? connectionStringLength : 0);
    entry->boundTime = time;
    // A new I-Am also brings an unresponsive device back to bound. The time of its last Who-Is
    // stays, so binding does not move its next one.
    entry->state = kBound;
    entry->attempts = 0;
}

bool DABTable::RememberPendingWrite(const PendingWrite& write) {
    if (FindEntry(write.deviceInstance) == nullptr) {
        BACNET_LOG_FYI("DAB.RememberPendingWrite: device instance=[%u] is not in the table - no I-Am would bind it",
                       write.deviceInstance);
        return false;
    }
    const auto same = std::find_if(pendingWrites_.begin(), pendingWrites_.end(),
                                   [&write](const PendingWrite& kept) { return kept.IsSameWrite(write); });
    // Replacing works in a full table too, and the write keeps its place in the order.
    if (same != pendingWrites_.end()) {
        *same = write;
        return true;
    }
    if (pendingWrites_.size() >= kMaxPendingWrites) {
        BACNET_LOG_ERROR(
            "DAB.RememberPendingWrite: pending-write table full (max=[%zu]), dropping the write to "
            "deviceInstance=[%u]",
            kMaxPendingWrites, write.deviceInstance);
        return false;
    }
    pendingWrites_.push_back(write);
    return true;
}

void DABTable::RemovePendingWrite(const PendingWrite& write) {
    // One match is all there can be, because RememberPendingWrite keeps a single write for each
    // identity.
    const auto same = std::find_if(pendingWrites_.begin(), pendingWrites_.end(),
                                   [&write](const PendingWrite& kept) { return kept.IsSameWrite(write); });
    if (same != pendingWrites_.end()) {
        pendingWrites_.erase(same);
    }
}

bool DABTable::HasPendingWrites(std::uint32_t deviceInstance) const {
    return std::any_of(pendingWrites_.begin(), pendingWrites_.end(),
                       [deviceInstance](const PendingWrite& write) { return write.deviceInstance == deviceInstance; });
}

std::vector<DABTable::PendingWrite> DABTable::TakePendingWrites(std::uint32_t deviceInstance) {
    std::vector<PendingWrite> taken;
    // The predicate copies each matching write out before the erase removes it; writes for other
    // devices stay as they are.
    std::erase_if(pendingWrites_, [&](const PendingWrite& write) {
        if (write.deviceInstance != deviceInstance) {
            return false;
        }
        taken.push_back(write);
        return true;
    });
    return taken;
}

// The index is a position among all entries, unbound ones included. A caller listing the bindings
// has to go on past a false result up to GetEntryCount.
bool DABTable::GetBindingAt(std::size_t index, BACnetAddressBinding& binding) const {
    if (index >= entries_.size() || !IsBound(entries_[index])) {
        return false;
    }
    const Entry& entry = entries_[index];
    const std::uint8_t* mac = entry.address.GetMacAddress();
    std::uint8_t macLength = entry.address.GetMacAddressLength();
    // The connection string stands in only if it fits: 6 octets are shown as the MAC, 7 make the
    // result false.
    if (mac == nullptr) {
        if (entry.connectionString.empty() || entry.connectionString.size() > kLongestConnectionStringAsMac) {
            return false;
        }
        mac = Octets(entry.connectionString);
        macLength = static_cast<std::uint8_t>(entry.connectionString.size());
    }
    return binding.SetAddressBinding(entry.deviceInstance, entry.address.GetNetworkNumber(), mac, macLength);
}

bool DABTable::NeedsSweep() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.lastWhoIs == 0; });
}

// With an interval of 3600, an entry last asked for at 1000 is due again from 4600. A stored time
// of 0 reads as never asked.
bool DABTable::IsDue(const Entry& entry, std::uint64_t now) const {
    return entry.lastWhoIs == 0 || now >= entry.lastWhoIs + whoIsInterval_;
}

// The interval of 0 must be ruled out first, since the sums below would then make every time due.
// An entry never asked for makes a sweep due without waiting for the interval.
bool DABTable::IsSweepDue(std::uint64_t now) const {
    return whoIsInterval_ != 0 && (lastSweep_ == 0 || now >= lastSweep_ + whoIsInterval_ || NeedsSweep());
}

std::vector<DABTable::WhoIsRequest> DABTable::BuildWhoIsList(std::uint64_t now) const {
    std::vector<WhoIsRequest> requests;
    std::vector<std::uint32_t> unbound;
    for (const Entry& entry : entries_) {
        if (!IsDue(entry, now)) {
            continue;
        }
        if (!IsBound(entry)) {
            unbound.push_back(entry.deviceInstance);
            continue;
        }
        WhoIsRequest request;
        request.low = request.high = entry.deviceInstance;
        request.connectionString = Octets(entry.connectionString);
        request.connectionStringLength = static_cast<std::uint8_t>(entry.connectionString.size());
        request.networkType = entry.networkType;
        request.networkPortInstance = entry.networkPortInstance;
        request.dnet = entry.address.GetNetworkNumber();
        request.dadr = entry.address.GetMacAddress();
        request.dadrLength = entry.address.GetMacAddressLength();
        requests.push_back(request);
    }
    // Unbound devices have no address of their own, so without a learned route only the directed
    // requests go out.
    if (!broadcastRouteKnown_ || unbound.empty()) {
        return requests;
    }
    // The differences below are unsigned and compare neighbours, so the instances must be in
    // ascending order.
    std::sort(unbound.begin(), unbound.end());
    const auto addRange = [&](std::uint32_t low, std::uint32_t high) {
        WhoIsRequest request;
        request.low = low;
        request.high = high;
        request.broadcast = true;
        request.connectionString = Octets(broadcastConnectionString_);
        request.connectionStringLength = static_cast<std::uint8_t>(broadcastConnectionString_.size());
        request.networkType = broadcastNetworkType_;
        request.networkPortInstance = broadcastNetworkPortInstance_;
        request.dnet = kGlobalBroadcast;
        requests.push_back(request);
    };
    std::uint32_t low = unbound.front();
    for (std::size_t i = 1; i < unbound.size(); ++i) {
        // With a gap of 10, unbound 100, 105, 115 and 130 give the ranges 100 to 115 and 130 to
        // 130: steps of 5 and 10 join, 15 splits. A range may also cover instances that are not in
        // the table; BindFromIAm binds nothing for their answers.
        if (unbound[i] - unbound[i - 1] > rangeGap_) {
            addRange(low, unbound[i - 1]);
            low = unbound[i];
        }
    }
    // The loop closes a range only on meeting the next one, so the last is still open here.
    addRange(low, unbound.back());
    return requests;
}

// Must follow BuildWhoIsList: stamping first would make the entries no longer due and leave the
// list without them.
void DABTable::RecordWhoIsSent(std::uint64_t now) {
    for (Entry& entry : entries_) {
        if (!IsDue(entry, now)) {
            continue;
        }
        entry.lastWhoIs = now;
        ++entry.attempts;
        // With a maximum of 3, the third Who-Is recorded since the last I-Am marks the entry. An
        // unbound entry counts attempts too but keeps its state, as it has no address to show.
        if (entry.state == kBound && entry.attempts >= maxAttempts_) {
            entry.state = kUnresponsive;
        }
    }
}

void DABTable::SetWhoIsSchedule(std::uint32_t interval, std::uint32_t rangeGap, std::uint32_t maxAttempts) {
    whoIsInterval_ = interval;
    rangeGap_ = rangeGap;
    maxAttempts_ = maxAttempts;
}

// Pointers from Lookup, FindEntry and BuildWhoIsList are invalid afterwards. The zeroed sweep time
// makes the next IsSweepDue true, even with no entries.
void DABTable::Reset() {
    entries_.clear();
    index_.clear();
    pendingWrites_.clear();
    whoIsInterval_ = kDefaultWhoIsInterval;
    rangeGap_ = kDefaultRangeGap;
    maxAttempts_ = kDefaultMaxAttempts;
    lastSweep_ = 0;
    broadcastConnectionString_.clear();
    broadcastNetworkType_ = 0;
    broadcastNetworkPortInstance_ = BACNET_NETWORK_PORT_DEFAULT;
    broadcastRouteKnown_ = false;
}

}  // namespace ZyrBACnetStack
