#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetBVLLBDTEntry.h"
#include "stack/network/BACnetBVLLFDTEntry.h"
#include "stack/network/BACnetBipAddress.h"
#include "stack/network/BACnetNetworkParameters.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetIPPacket;
class BACnetNetworkParameters;
struct BACnetStackCallbackTable;

// The most entries of the two tables.
inline constexpr std::size_t STACK_OPTION_MAX_BROADCAST_DISTRIBUTION_TABLE_ENTRIES = 512;
inline constexpr std::size_t STACK_OPTION_MAX_FOREIGN_DEVICE_TABLE_ENTRIES = 128;

// The broadcast management function of Annex J of one BACnet/IP data link:
// the broadcast distribution table (peer BBMDs with their masks, this
// BBMD's own entry among them) and the foreign device table (devices
// registered from other subnets), and the forwarding of broadcasts between
// subnets. It sends through the host's send callback itself, for the
// Network Port of its data link.
//
// Off after construction: the data link then answers every BBMD function
// with its NAK and forwards nothing. Neither table is stored.
class BACnetBBMD {
    BACNET_LOG_CLASS(BACnetBBMD)
public:
    bool InitializeServices(BACnetStackCallbackTable* callbacks);

    bool GetEnabled() const { return enabled_; }
    // Switches the function on or off; the tables stay.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    void SetNetworkPortInstance(std::uint32_t networkPortInstance) { networkPortInstance_ = networkPortInstance; }
    // Where its local re-broadcasts go: the data link's broadcast address.
    void SetLocalBroadcastAddress(const BipAddress& address) { localBroadcast_ = address; }
    // Set while the data link handles a received BVLL, cleared when the
    // application layer prepares a packet of its own, so that a message
    // this stack originates is never taken for a forward.
    void SetProcessingReceivedBvll(bool processing) { processingReceivedBvll_ = processing; }

    // --- broadcast distribution table -------------------------------------------
    const std::vector<BACnetBVLLBDTEntry>& GetBroadcastDistributionTable() const { return bdt_; }
    // An entry of the same address and mask is overwritten in place; a new
    // one is appended while the table has room.
    bool AddBroadcastDistributionTableEntry(const BACnetBVLLBDTEntry& entry);
    void ClearBroadcastDistributionTable() { bdt_.clear(); }
    // The whole table at once, in the order given, and the index of this
    // BBMD's own entry in it. Refused, with the old table and index left in
    // force, when the entries would not all fit or the index is not inside
    // the new table; `refused` then tells the index of the entry that did
    // not fit (the count of entries for an index outside).
    bool ReplaceBroadcastDistributionTable(const std::vector<BACnetBVLLBDTEntry>& entries, std::uint16_t hostIndex,
                                           std::size_t* refused = nullptr);
    std::uint16_t GetHostBDTEntryIndex() const { return hostIndex_; }
    // Stored when inside the table.
    bool SetHostBDTEntryIndex(std::uint16_t index);
    // This BBMD's own entry; null (logged) while the index is outside the table.
    const BACnetBVLLBDTEntry* GetHostBDTEntryPtr() const;
    // Enabled, with an own entry whose address is the 6 octets.
    bool IsHostAddress(const std::uint8_t* address, std::uint8_t length) const;
    // Whether the 6 octets are the address of an entry of the table.
    bool IsBroadcastDistributionTableAddress(const std::uint8_t* address, std::uint8_t length) const;

    // --- foreign device table -----------------------------------------------------
    const std::vector<BACnetBVLLFDTEntry>& GetForeignDeviceTable() const { return fdt_; }
    bool FindForeignDevice(const std::uint8_t* address, std::uint8_t length, std::uint16_t* index) const;
    // A registration, or the renewal of one: it lives for the time-to-live
    // plus 30 seconds from now. Refused without the host's clock, and for a
    // new device while the table is full.
    bool AddForeignDevice(const std::uint8_t* address, std::uint8_t length, std::uint16_t timeToLive);
    bool RemoveForeignDevice(const std::uint8_t* address, std::uint8_t length);
    // Ages every foreign device and drops those that lapsed.
    void Loop();

    // --- forwarding -------------------------------------------------------------------
    // Distributes the forward or answer in `outgoing` for the frame that
    // `networkParameters` was received with (its BVLC function and sender):
    // a Forwarded-NPDU from a peer BBMD goes to the local subnet (two-hop)
    // and to every foreign device, a Distribute-Broadcast-To-Network from a
    // registered foreign device and a local Original-Broadcast-NPDU to the
    // peers and foreign devices. True when all went out or there was nothing
    // to send; false when the record is missing, the encoding failed or a
    // send failed (the distribution stops there).
    bool ProcessOutgoingMessageBBMD(const BACnetNetworkParameters* networkParameters, BACnetIPPacket* outgoing);
    // Passes this node's own local broadcast on to the peers and the foreign
    // devices as a Forwarded-NPDU from this BBMD; every destination is tried.
    bool DistributeLocallyOriginatedBroadcast(const std::uint8_t* npdu, std::uint16_t length);

private:
    // One frame to one destination, a local broadcast to the local
    // broadcast address whatever `address` says; false (logged) when the
    // host took fewer octets.
    bool Send(const std::uint8_t* frame, std::uint16_t length, const std::uint8_t* address, bool broadcast) const;
    bool CanSend(BACnetLogSite site) const;
    // Whether a frame from `sender` comes from inside this BBMD's own
    // distribution domain (its address and the sender's agree outside the
    // host mask).
    bool IsInOwnDomain(const BACnetBVLLBDTEntry& host, const std::uint8_t* sender) const;
    // The distributions by the received function; each stops at the first
    // failed send.
    bool DistributeForwardedNPDU(const std::uint8_t* frame, std::uint16_t length, const BACnetBVLLBDTEntry& host) const;
    bool DistributeFromForeignDevice(const std::uint8_t* frame, std::uint16_t length, const std::uint8_t* sender,
                                     BACnetIPPacket* outgoing) const;
    bool DistributeLocalBroadcast(const std::uint8_t* frame, std::uint16_t length) const;

    BACnetStackCallbackTable* callbacks_ = nullptr;
    std::vector<BACnetBVLLBDTEntry> bdt_;
    std::vector<BACnetBVLLFDTEntry> fdt_;
    std::uint16_t hostIndex_ = 0;
    bool processingReceivedBvll_ = false;
    bool enabled_ = false;
    std::uint32_t networkPortInstance_ = BACNET_NETWORK_PORT_DEFAULT;
    BipAddress localBroadcast_ = kBipLimitedBroadcast;
};

}  // namespace ZyrBACnetStack
