#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetStackNetworkPortBase.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The properties of a BACnet/IP Network Port (network type 5): those of
// every port and BACnet_IP_Mode.
class BACnetStackNetworkPortIpv4 : public BACnetStackNetworkPortBase {
    BACNET_LOG_CLASS(BACnetStackNetworkPortIpv4)
public:
    BACnetStackNetworkPortIpv4() = default;
    // The base with network type 5, then the mode (a refused mode leaves
    // normal).
    BACnetStackNetworkPortIpv4(std::uint8_t protocolLevel, std::uint8_t bacnetIpMode, std::uint16_t networkNumber,
                               std::uint8_t networkNumberQuality, std::uint32_t referencePort);

    // BACnet_IP_Mode, else the base's properties.
    bool GetNetworkPortProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                BACnetStackErrorContainer* errorContainer,
                                BACnetAbstractSyntaxType* value) const override;
    void Reset() override;

    // 0 normal, 1 foreign, 2 bbmd.
    bool SetBacnetIpMode(std::uint8_t mode);
    std::uint8_t GetBacnetIpMode() const { return bacnetIpMode_; }

private:
    std::uint8_t bacnetIpMode_ = BACnetIPMode::kNormal;
};

}  // namespace ZyrBACnetStack
