#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <array>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// One port of an Initialize-Routing-Table message or its Ack (clause 6.4.7):
// connected DNET (2 octets), port identifier (1), port information length
// (1) and that many octets of port information. A plain octet record, not a
// tagged value.
class BACnetRoutingTableEntry : public BACnetValue<BACnetRoutingTableEntry, BACnetStackDatatype::kRoutingTableEntry> {
    BACNET_LOG_CLASS(BACnetRoutingTableEntry)
public:
    static constexpr std::uint16_t kHeaderLength = 4;

    BACnetRoutingTableEntry() = default;
    // A DNET of 0 or 65535, or no port information with a length above 0,
    // is logged and leaves the entry not valid.
    BACnetRoutingTableEntry(std::uint16_t connectedDnet, std::uint8_t portId, std::uint8_t portInfoLength,
                            const std::uint8_t* portInfo);
    BACnetRoutingTableEntry(const BACnetRoutingTableEntry& other);
    BACnetRoutingTableEntry& operator=(const BACnetRoutingTableEntry& other);
    ~BACnetRoutingTableEntry() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // Writes the entry whether or not it is valid.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override {
        return static_cast<std::uint16_t>(kHeaderLength + portInfoLength_);
    }
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "RoutingTableEntry"; }
    // "connectedDnet" and "portId".
    bool GetAttributes(RenderableAttributes& attributes) const override;
    // "PortInfo" with the attribute "length" and the octets as lower-case hex.
    bool GetElements(RenderableElementList& elements) const override;

    // 1 to 65534.
    bool SetConnectedDnet(std::uint16_t connectedDnet);
    // Null octets are accepted only with a length of 0.
    bool SetPortInfo(const std::uint8_t* portInfo, std::uint8_t portInfoLength);
    void SetPortId(std::uint8_t portId) { portId_ = portId; }

    std::uint16_t GetConnectedDnet() const { return connectedDnet_; }
    std::uint8_t GetPortId() const { return portId_; }
    std::uint8_t GetPortInfoLength() const { return portInfoLength_; }
    const std::uint8_t* GetPortInfo() const { return portInfo_.data(); }

private:
    void CopyFrom(const BACnetRoutingTableEntry& other);

    std::uint16_t connectedDnet_ = 0;
    std::uint8_t portId_ = 0;
    std::uint8_t portInfoLength_ = 0;
    std::array<std::uint8_t, 255> portInfo_{};
};

}  // namespace ZyrBACnetStack
