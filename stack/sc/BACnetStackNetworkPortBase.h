#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

#include "stack/enums/BACnetNetworkEnumerations.h"

namespace ZyrBACnetStack {

// The settings every Network Port object keeps whatever its data link:
// network type, protocol level, reference port, network number and its
// quality. The device owns one per Network Port object.
//
// This is the part the network layer and the device database use so far;
// the property access, the pending network number, the routing table and
// the BACnet/IP and BACnet/SC specialisations join it with the rest of the
// BACnet/SC data link.
class BACnetStackNetworkPortBase {
    BACNET_LOG_CLASS(BACnetStackNetworkPortBase)
public:
    // The highest Network_Type the standard defines (BACnetNetworkType).
    static constexpr std::uint8_t kLastNetworkType = BACnetNetworkType::kSecureConnect;

    static constexpr std::uint32_t kReferencePortNotSet = 0xFFFFFFFF;

    BACnetStackNetworkPortBase() = default;
    // Stores the settings in order, stopping at the first one refused; the
    // later ones then keep their reset values.
    BACnetStackNetworkPortBase(std::uint8_t networkType, std::uint8_t protocolLevel, std::uint16_t networkNumber,
                               std::uint8_t networkNumberQuality, std::uint32_t referencePort);
    virtual ~BACnetStackNetworkPortBase() = default;
    BACnetStackNetworkPortBase(const BACnetStackNetworkPortBase&) = default;
    BACnetStackNetworkPortBase& operator=(const BACnetStackNetworkPortBase&) = default;

    virtual void Reset();

    // 0 to 11.
    bool SetNetworkType(std::uint8_t networkType);
    // Any number but 65535; 0 also makes the quality unknown.
    bool SetNetworkNumber(std::uint16_t networkNumber);
    // 0 to 3; a quality other than unknown needs a network number.
    bool SetNetworkNumberQuality(std::uint8_t networkNumberQuality);

    std::uint8_t GetNetworkType() const { return networkType_; }
    std::uint8_t GetProtocolLevel() const { return protocolLevel_; }
    std::uint32_t GetReferencePort() const { return referencePort_; }
    std::uint16_t GetNetworkNumber() const { return networkNumber_; }
    std::uint8_t GetNetworkNumberQuality() const { return networkNumberQuality_; }

private:
    std::uint8_t networkType_ = 0;
    std::uint8_t protocolLevel_ = 0;
    std::uint32_t referencePort_ = kReferencePortNotSet;
    std::uint16_t networkNumber_ = 0;
    std::uint8_t networkNumberQuality_ = BACnetNetworkNumberQuality::kUnknown;
};

}  // namespace ZyrBACnetStack
