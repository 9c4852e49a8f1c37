#pragma once

#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"
#include "stack/network/BACnetRoutingTableEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// Initialize-Routing-Table (0x06): the number of ports, then that many
// routing-table entries. With no ports it is a query for the routing table.
class BACnetInitializeRoutingTable
    : public BACnetValue<BACnetInitializeRoutingTable, BACnetNetworkMessageType::kInitializeRoutingTable,
                         BACnetNetworkLayerProtocolMessage> {
    BACNET_LOG_CLASS(BACnetInitializeRoutingTable)
public:
    static constexpr std::size_t kMaxPorts = 255;

    BACnetInitializeRoutingTable() = default;
    BACnetInitializeRoutingTable(const BACnetInitializeRoutingTable& other);
    BACnetInitializeRoutingTable& operator=(const BACnetInitializeRoutingTable& other);
    ~BACnetInitializeRoutingTable() override = default;

    // On failure the message keeps what it held.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override { entries_.clear(); }

    std::string GetName() const override { return "InitializeRoutingTable"; }
    // "numberOfPorts".
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // Appends a copy; refused once 255 entries are held.
    bool AddPort(const BACnetRoutingTableEntry& entry);
    // Replaces the entries by copies of `entries`; more than 255 are refused.
    bool AddPorts(const std::vector<BACnetRoutingTableEntry>& entries);
    std::uint8_t GetNumberOfPorts() const { return static_cast<std::uint8_t>(entries_.size()); }
    const std::vector<BACnetRoutingTableEntry>& GetEntries() const { return entries_; }

private:
    std::vector<BACnetRoutingTableEntry> entries_;
};

// Initialize-Routing-Table-Ack (0x07): the same body, answering a query or
// an update.
class BACnetInitializeRoutingTableAck
    : public BACnetValue<BACnetInitializeRoutingTableAck, BACnetNetworkMessageType::kInitializeRoutingTableAck,
                         BACnetInitializeRoutingTable> {
public:
    std::string GetName() const override { return "InitializeRoutingTableAck"; }
};

}  // namespace ZyrBACnetStack
