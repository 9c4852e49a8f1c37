#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetPacket.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

// The packet of MS/TP (network type 1). The host frames it; the stack sees
// only the NPDU and its APDU. Its max APDU length is 480 octets.
class BACnetMSTPPacket : public BACnetPacket {
    BACNET_LOG_CLASS(BACnetMSTPPacket)
public:
    static constexpr std::uint16_t kMaxApduLength = 480;

    BACnetMSTPPacket();
    ~BACnetMSTPPacket() override;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // A new MS/TP packet with the max APDU length of MS/TP, whatever this
    // one's is.
    BACnetPacket* Clone() const override;
    BACnetPacket* CreateEmpty() const override { return CreateEmptyOf<BACnetMSTPPacket>(); }
    void Reset() override;
    std::uint8_t GetNetworkType() const override { return 1; }
    std::uint16_t DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                               const std::vector<BACnetNetworkDevice*>& devices,
                                               BACnetStackErrorContainer* errorContainer) override;

private:
    bool CheckDecodeArguments(const std::uint8_t* buffer, std::uint16_t length,
                              BACnetStackErrorContainer* errorContainer, BACnetLogSite site);
};

}  // namespace ZyrBACnetStack
