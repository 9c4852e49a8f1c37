#pragma once

#include "stack/datatypes/BACnetAddress.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkParameters.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAddressBinding;

// A device's device-address-binding table: the remote devices it must
// reach by instance alone, each with the address it was last heard at.
// The users that need a device create its entry (and count their uses);
// an I-Am binds a waiting entry to its sender; a sweep run by the tick asks
// for unbound and stale devices with Who-Is; writes to a device not bound
// yet can wait here until it binds. The bound entries are what
// Device_Address_Binding shows. Entries keep the order they were created
// in; an index by instance makes a look-up in a full table cost what it
// costs in a small one.
class DABTable {
    BACNET_LOG_CLASS(DABTable)
public:
    static constexpr std::size_t kMaxEntries = 4096;
    static constexpr std::size_t kMaxPendingWrites = 256;
    static constexpr std::uint32_t kDefaultWhoIsInterval = 3600;
    static constexpr std::uint32_t kDefaultRangeGap = 10;
    static constexpr std::uint32_t kDefaultMaxAttempts = 3;

    // An entry's state.
    static constexpr std::uint8_t kUnbound = 0;
    static constexpr std::uint8_t kBound = 1;
    // Bound, but silent for maxAttempts Who-Is: still shown and still asked.
    static constexpr std::uint8_t kUnresponsive = 2;

    struct Entry {
        std::uint32_t deviceInstance = 0;
        BACnetAddress address;
        std::uint8_t networkType = 0;
        std::uint32_t networkPortInstance = BACNET_NETWORK_PORT_DEFAULT;
        std::string connectionString;
        std::uint8_t state = kUnbound;
        std::uint32_t useCount = 1;
        std::uint64_t boundTime = 0;
        // The time of the last Who-Is for it, 0 for never.
        std::uint64_t lastWhoIs = 0;
        // Who-Is sent since it was last bound.
        std::uint32_t attempts = 0;
    };

    // A write that waits for its device to bind. Its identity is the device,
    // object, property, priority and array index (when used).
    struct PendingWrite {
        std::uint32_t deviceInstance = 0;
        std::uint32_t objectIdentifier = 0;
        std::uint32_t propertyIdentifier = 0;
        bool useArrayIndex = false;
        std::uint32_t arrayIndex = 0;
        std::uint8_t priority = 0;
        std::uint8_t datatype = 0;
        double value = 0;

        bool IsSameWrite(const PendingWrite& other) const;
    };

    // One Who-Is of a sweep; the pointers are into the table and valid until it changes.
    struct WhoIsRequest {
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        bool broadcast = false;
        const std::uint8_t* connectionString = nullptr;
        std::uint8_t connectionStringLength = 0;
        std::uint8_t networkType = 0;
        std::uint32_t networkPortInstance = BACNET_NETWORK_PORT_DEFAULT;
        std::uint16_t dnet = 0;
        const std::uint8_t* dadr = nullptr;
        std::uint8_t dadrLength = 0;
    };

    // One use more of the device's entry, made when there is none; false
    // (logged) for an instance above 4194302 and for a full table.
    bool Acquire(std::uint32_t deviceInstance);
    // One use less; the entry goes, with the writes waiting for it, when no
    // use is left. False when there is no entry.
    bool Release(std::uint32_t deviceInstance);
    // The address of a bound device; each out-parameter may be null. False
    // for a device without an entry or not bound.
    bool Lookup(std::uint32_t deviceInstance, BACnetAddress* address, std::uint8_t* networkType,
                const std::uint8_t** connectionString, std::uint8_t* connectionStringLength,
                std::uint32_t* networkPortInstance) const;
    // An I-Am from the device at (network, MAC) on that connection: a given
    // connection string becomes the route for ranged Who-Is broadcasts; the
    // device's entry, when it has one, is bound there.
    void BindFromIAm(std::uint32_t deviceInstance, std::uint16_t network, const std::uint8_t* mac,
                     std::uint8_t macLength, std::uint8_t networkType, const std::uint8_t* connectionString,
                     std::uint8_t connectionStringLength, std::uint64_t time, std::uint32_t networkPortInstance);

    // Keeps the write (in place of one with its identity); false for a
    // device without an entry (FYI) and when kMaxPendingWrites wait already.
    bool RememberPendingWrite(const PendingWrite& write);
    void RemovePendingWrite(const PendingWrite& write);
    bool HasPendingWrites(std::uint32_t deviceInstance) const;
    // The device's writes, in order, taken out of the table.
    std::vector<PendingWrite> TakePendingWrites(std::uint32_t deviceInstance);

    std::size_t GetEntryCount() const { return entries_.size(); }
    const Entry* FindEntry(std::uint32_t deviceInstance) const;
    // The binding of entry `index` as Device_Address_Binding shows it: the
    // device, its network and its MAC (or, without one, the connection
    // string when it has 1 to 6 octets). False for an index past the end,
    // an entry not bound, and one with neither.
    bool GetBindingAt(std::size_t index, BACnetAddressBinding& binding) const;

    // Whether an entry has never been asked for.
    bool NeedsSweep() const;
    // The Who-Is due at `now`: one directed to each bound entry, and, once a
    // broadcast route is known, ranged broadcasts covering the unbound ones.
    std::vector<WhoIsRequest> BuildWhoIsList(std::uint64_t now) const;
    // The entries due at `now` were asked now.
    void RecordWhoIsSent(std::uint64_t now);
    // Whether a sweep is due at `now` (never with an interval of 0).
    bool IsSweepDue(std::uint64_t now) const;
    void SetLastSweep(std::uint64_t time) { lastSweep_ = time; }

    void SetWhoIsSchedule(std::uint32_t interval, std::uint32_t rangeGap, std::uint32_t maxAttempts);
    // Every entry and pending write gone, no broadcast route, the schedule's defaults.
    void Reset();

private:
    bool IsDue(const Entry& entry, std::uint64_t now) const;
    static bool IsBound(const Entry& entry) { return entry.state != kUnbound; }
    Entry* Find(std::uint32_t deviceInstance);
    void Reindex();

    std::vector<Entry> entries_;
    // Entry position by device instance.
    std::unordered_map<std::uint32_t, std::size_t> index_;
    std::vector<PendingWrite> pendingWrites_;
    std::uint32_t whoIsInterval_ = kDefaultWhoIsInterval;
    std::uint32_t rangeGap_ = kDefaultRangeGap;
    std::uint32_t maxAttempts_ = kDefaultMaxAttempts;
    std::uint64_t lastSweep_ = 0;
    std::string broadcastConnectionString_;
    std::uint8_t broadcastNetworkType_ = 0;
    std::uint32_t broadcastNetworkPortInstance_ = BACNET_NETWORK_PORT_DEFAULT;
    bool broadcastRouteKnown_ = false;
};

}  // namespace ZyrBACnetStack
