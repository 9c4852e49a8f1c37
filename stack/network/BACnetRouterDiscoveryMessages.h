/*
 * Declares three network-layer messages concerned with finding routers and refusing traffic: a
 * query, an offer and a refusal. Each overrides Decode, Encode and Reset for its own fields and
 * exposes them through read-only getters, so a received message is filled by Decode and then
 * queried. The query and the refusal derive directly from the protocol message base and supply
 * Clone and GetMessageType themselves; the offer passes its class and message type to BACnetValue
 * instead. Fields have in-class defaults, so a default-constructed message never holds
 * indeterminate values.
 */
#pragma once

#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// Who-Is-Router-To-Network (0x00): asks which router reaches a network, or
// any network when the number is absent (an empty body).
class BACnetWhoIsRouterToNetwork : public BACnetNetworkLayerProtocolMessage {
    BACNET_LOG_CLASS(BACnetWhoIsRouterToNetwork)
public:
    BACnetWhoIsRouterToNetwork() = default;
    // Explicit, so a bare integer is not silently turned into a message where one is expected.
    explicit BACnetWhoIsRouterToNetwork(std::uint16_t networkNumber);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;
    BACnetNetworkLayerProtocolMessage* Clone() const override;
    std::uint8_t GetMessageType() const override { return BACnetNetworkMessageType::kWhoIsRouterToNetwork; }

    std::string GetName() const override { return "WhoIsRouterToNetwork"; }
    // "networkNumber" when there is one; false when absent.
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // Reads 0 on a default-constructed message, so check HasNetworkNumber before treating the
    // result as a network.
    std::uint16_t GetNetworkNumber() const { return networkNumber_; }
    bool HasNetworkNumber() const { return hasNetworkNumber_; }

private:
    std::uint16_t networkNumber_ = 0;
    // Presence is kept apart from the number, because the encoded form differs: without a number
    // the body is empty, rather than holding a 0.
    bool hasNetworkNumber_ = false;
};

// I-Could-Be-Router-To-Network (0x02): a half-router offering a network
// with its performance index.
class BACnetICouldBeRouterToNetwork
    : public BACnetValue<BACnetICouldBeRouterToNetwork, BACnetNetworkMessageType::kICouldBeRouterToNetwork,
                         BACnetNetworkLayerProtocolMessage> {
    BACNET_LOG_CLASS(BACnetICouldBeRouterToNetwork)
public:
    // The largest value the 8-bit index can hold.
    static constexpr std::uint8_t kDefaultPerformanceIndex = 255;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;

    std::string GetName() const override { return "ICouldBeRouterToNetwork"; }
    bool GetAttributes(RenderableAttributes& attributes) const override;

    std::uint16_t GetNetworkNumber() const { return networkNumber_; }
    std::uint8_t GetPerformanceIndex() const { return performanceIndex_; }

private:
    std::uint16_t networkNumber_ = 0;
    // Starts at 255 rather than 0, so an offer nobody has filled in does not read as having index
    // 0.
    std::uint8_t performanceIndex_ = kDefaultPerformanceIndex;
};

// Reject-Message-To-Network (0x03): a router's refusal of a message for a
// network, with the reason (0 to 6) and the network.
class BACnetRejectMessageToNetwork : public BACnetNetworkLayerProtocolMessage {
    BACNET_LOG_CLASS(BACnetRejectMessageToNetwork)
public:
    // A count, not the highest reason: 6 is the last legal value and 7 the first refused one.
    static constexpr std::uint8_t kReasonCount = 7;

    BACnetRejectMessageToNetwork() = default;
    // A reason of 7 or more is logged and leaves both members 0.
    BACnetRejectMessageToNetwork(std::uint8_t rejectionReason, std::uint16_t networkNumber);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;
    BACnetNetworkLayerProtocolMessage* Clone() const override;
    std::uint8_t GetMessageType() const override { return BACnetNetworkMessageType::kRejectMessageToNetwork; }

    std::string GetName() const override { return "RejectMessageToNetwork"; }
    // "rejectionReason", "rejectionReasonText" and "networkNumber".
    bool GetAttributes(RenderableAttributes& attributes) const override;

    bool SetRejectionReason(std::uint8_t rejectionReason);
    std::uint8_t GetRejectionReason() const { return rejectionReason_; }
    std::uint16_t GetNetworkNumber() const { return networkNumber_; }

    // "other", "notConnectedToDNET", ... "addressingError"; "unknown" beyond.
    static const char* RejectionReasonText(std::uint8_t rejectionReason);

private:
    // Zero is itself a legal reason ("other"), so this member alone cannot tell a
    // default-constructed message from one that carries reason 0.
    std::uint8_t rejectionReason_ = 0;
    std::uint16_t networkNumber_ = 0;
};

}  // namespace ZyrBACnetStack
