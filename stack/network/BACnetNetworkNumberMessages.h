#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// What-Is-Network-Number (0x12): asks the local network for its number. It
// has no body.
class BACnetWhatIsNetworkNumber : public BACnetNetworkLayerProtocolMessage {
    BACNET_LOG_CLASS(BACnetWhatIsNetworkNumber)
public:
    // Only an empty body is accepted (result 0, nothing recorded).
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override {}
    BACnetNetworkLayerProtocolMessage* Clone() const override;
    std::uint8_t GetMessageType() const override { return BACnetNetworkMessageType::kWhatIsNetworkNumber; }

    std::string GetName() const override { return "WhatIsNetworkNumber"; }
};

// Network-Number-Is (0x13): the number of the local network, learned or
// configured.
class BACnetNetworkNumberIs : public BACnetNetworkLayerProtocolMessage {
    BACNET_LOG_CLASS(BACnetNetworkNumberIs)
public:
    static constexpr std::uint8_t kFlagLearned = 0;
    static constexpr std::uint8_t kFlagConfigured = 1;

    BACnetNetworkNumberIs() = default;
    // `networkNumberQuality` in the numbering of a Network Port's
    // Network_Number_Quality: 1 learned gives the flag learned, 2
    // learned-configured and 3 configured give configured.
    BACnetNetworkNumberIs(std::uint32_t networkNumber, std::uint32_t networkNumberQuality);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;
    BACnetNetworkLayerProtocolMessage* Clone() const override;
    std::uint8_t GetMessageType() const override { return BACnetNetworkMessageType::kNetworkNumberIs; }

    std::string GetName() const override { return "NetworkNumberIs"; }
    // "networkNumber" and "flag" ("learned" or "configured").
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // 1 to 65534.
    bool SetNetworkNumber(std::uint16_t networkNumber);
    // kFlagLearned or kFlagConfigured.
    bool SetFlag(std::uint8_t flag);
    // 0 while not set.
    std::uint16_t GetNetworkNumber() const { return networkNumber_; }
    std::uint8_t GetFlag() const { return flag_; }

private:
    std::uint16_t networkNumber_ = 0;
    std::uint8_t flag_ = kFlagLearned;
};

}  // namespace ZyrBACnetStack
