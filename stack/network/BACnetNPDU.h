#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/ICodable.h"
#include "stack/encoding/IRenderable.h"
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"
#include "stack/network/BACnetNetworkParameters.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// The network-layer header of ANSI/ASHRAE 135 clause 6.2 (version, control,
// destination and source specifiers, hop count) and the network-layer
// message it may carry. The APDU is not part of it: it follows the header
// in the same buffer.
class BACnetNPDU : public ICodable, public IRenderable {
    BACNET_LOG_CLASS(BACnetNPDU)
public:
    static constexpr std::uint8_t kProtocolVersion = 1;
    // Bits of the control octet.
    static constexpr std::uint8_t kControlNetworkLayerMessage = 0x80;
    static constexpr std::uint8_t kControlDestination = 0x20;
    static constexpr std::uint8_t kControlSource = 0x08;
    static constexpr std::uint8_t kControlExpectingReply = 0x04;
    static constexpr std::uint8_t kControlPriority = 0x03;
    // The hop count of a message that the virtual router relays.
    static constexpr std::uint8_t kVirtualRouterHopCount = 254;

    BACnetNPDU() = default;
    BACnetNPDU(const BACnetNPDU& other);
    // Copies the header and a clone of the network-layer message; a clone
    // that fails leaves the copy not valid.
    BACnetNPDU& operator=(const BACnetNPDU& other);
    ~BACnetNPDU() override = default;

    // The header from the start of `buffer`, and the network-layer message
    // when control bit 7 is set. Returns the octets of the header (and the
    // message); the APDU, if any, follows. Refusals are recorded as errors of
    // class communication (7) or as aborts.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;

    // Back to a local NPDU of version 1, hop count 255, without a message.
    void Reset();

    // Builders of an outgoing header; each success marks the NPDU valid.
    bool SetDestination(std::uint16_t dnet, const std::uint8_t* dadr, std::uint8_t dlen, std::uint8_t hopCount);
    bool SetSource(std::uint16_t snet, const std::uint8_t* sadr, std::uint8_t slen);
    void SetExpectingReply(bool expectingReply);
    // ORs `priority` (0 to 3) into the control octet.
    void SetPriority(std::uint8_t priority);
    // Takes `message` over; without a message nothing changes.
    void SetNetworkLayerMessageAndTakeControl(std::uint8_t messageType, BACnetNetworkLayerProtocolMessage* message);
    void SetValid(bool valid);
    // The destination of an outgoing message from its record: a global
    // broadcast, the sender of a received message (a broadcast on its
    // network when the message came as one) or the target of a request. An
    // `answer` (to a transaction of the record's peer) goes to the sender
    // alone, whatever the destination of what it answers: its SNET and SADR,
    // or none for a sender on the local network.
    // `relayedByVirtualRouter` gives the hop count 254 instead of 255.
    bool SetFromNetworkParameters(const BACnetNetworkParameters& networkParameters, bool relayedByVirtualRouter,
                                  bool answer);
    // The header of an answer sent for the addressed network when no
    // sending device is known: the received message's destination becomes
    // the source and its source the destination. What was sent to every
    // network is answered to its sender alone, never to every network.
    bool SetFromOnlyNetworkParameters(const BACnetNetworkParameters* networkParameters);

    std::uint16_t GetDestinationNetwork() const { return dnet_; }
    const std::uint8_t* GetDestinationAddress() const { return dlen_ == 0 ? nullptr : dadr_.data(); }
    std::uint8_t GetDestinationAddressLength() const { return dlen_; }
    std::uint16_t GetSourceNetwork() const { return snet_; }
    const std::uint8_t* GetSourceAddress() const { return slen_ == 0 ? nullptr : sadr_.data(); }
    std::uint8_t GetSourceAddressLength() const { return slen_; }
    std::uint8_t GetHopCount() const { return hopCount_; }
    std::uint8_t GetPriority() const { return control_ & kControlPriority; }
    std::uint8_t GetControl() const { return control_; }
    std::uint8_t GetNetworkLayerMessageType() const { return messageType_; }
    BACnetNetworkLayerProtocolMessage* GetNetworkLayerMessage() const { return message_.get(); }
    bool HasDestination() const { return (control_ & kControlDestination) != 0; }
    bool HasSource() const { return (control_ & kControlSource) != 0; }
    bool IsExpectingReply() const { return (control_ & kControlExpectingReply) != 0; }
    bool IsNetworkLayerMessage() const { return (control_ & kControlNetworkLayerMessage) != 0; }
    bool IsValid() const { return (flags_ & kFlagValid) != 0; }
    // Whether the last decode found a DLEN or SLEN out of range.
    bool HasAddressingError() const { return (flags_ & kFlagAddressingError) != 0; }

    // The network priority of an event notification: 0..63 life safety (3),
    // 64..127 critical equipment (2), 128..191 urgent (1), else normal (0).
    static std::uint8_t NetworkPriorityFromEventPriority(std::uint8_t eventPriority);

    std::string GetName() const override { return "NPDU"; }
    // "version" and "control".
    bool GetAttributes(RenderableAttributes& attributes) const override;
    // The specifiers present and the network-layer message.
    bool GetElements(RenderableElementList& elements) const override;

private:
    static constexpr std::uint8_t kFlagNetworkLayerMessage = 0x01;
    static constexpr std::uint8_t kFlagValid = 0x02;
    static constexpr std::uint8_t kFlagAddressingError = 0x04;

    // The specifiers, hop count and message after the first two octets;
    // `consumed` counts what they took.
    bool DecodeAfterControl(const std::uint8_t* octets, std::uint32_t length, BACnetStackErrorContainer* errorContainer,
                            std::uint32_t& consumed);
    bool DecodeNetworkLayerMessage(const std::uint8_t* octets, std::uint32_t length,
                                   BACnetStackErrorContainer* errorContainer, std::uint32_t& consumed);
    // Writes one specifier (network, length, address) at `position`.
    static bool EncodeSpecifier(std::uint8_t* buffer, std::uint16_t capacity, std::uint32_t& position,
                                std::uint16_t network, const std::uint8_t* address, std::uint8_t length, bool isSource,
                                BACnetStackErrorContainer* errorContainer);

    std::uint8_t version_ = kProtocolVersion;
    std::uint8_t control_ = 0;
    std::uint16_t dnet_ = 0;
    std::uint8_t dlen_ = 0;
    std::array<std::uint8_t, BACNET_NPDU_MAX_DLEN> dadr_{};
    std::uint16_t snet_ = 0;
    std::uint8_t slen_ = 0;
    std::array<std::uint8_t, BACNET_NPDU_MAX_SLEN> sadr_{};
    std::uint8_t hopCount_ = BACnetNetworkParameters::kDefaultHopCount;
    std::uint8_t messageType_ = 0;
    std::unique_ptr<BACnetNetworkLayerProtocolMessage> message_;
    std::uint8_t flags_ = 0;
};

}  // namespace ZyrBACnetStack
