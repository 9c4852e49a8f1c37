#pragma once

#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// Establish-Connection-To-Network (0x08): asks a half-router to set up a
// connection to DNET, with the termination time as the standard gives it.
class BACnetEstablishConnectionToNetwork
    : public BACnetValue<BACnetEstablishConnectionToNetwork, BACnetNetworkMessageType::kEstablishConnectionToNetwork,
                         BACnetNetworkLayerProtocolMessage> {
    BACNET_LOG_CLASS(BACnetEstablishConnectionToNetwork)
public:
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;

    std::string GetName() const override { return "EstablishConnectionToNetwork"; }
    bool GetAttributes(RenderableAttributes& attributes) const override;

    std::uint16_t GetDnet() const { return dnet_; }
    std::uint8_t GetTerminationTime() const { return terminationTime_; }

private:
    std::uint16_t dnet_ = 0;
    std::uint8_t terminationTime_ = 0;
};

// Disconnect-Connection-To-Network (0x09): asks a half-router to end its
// connection to DNET.
class BACnetDisconnectConnectionToNetwork
    : public BACnetValue<BACnetDisconnectConnectionToNetwork, BACnetNetworkMessageType::kDisconnectConnectionToNetwork,
                         BACnetNetworkLayerProtocolMessage> {
    BACNET_LOG_CLASS(BACnetDisconnectConnectionToNetwork)
public:
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override { dnet_ = 0; }

    std::string GetName() const override { return "DisconnectConnectionToNetwork"; }
    bool GetAttributes(RenderableAttributes& attributes) const override;

    std::uint16_t GetDnet() const { return dnet_; }

private:
    std::uint16_t dnet_ = 0;
};

}  // namespace ZyrBACnetStack
