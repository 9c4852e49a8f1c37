#pragma once

#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// What I-Am-Router-To-Network, Router-Busy-To-Network and
// Router-Available-To-Network share: a body that is a list of network
// numbers, two octets each, in wire order.
class BACnetNetworkNumberListMessage : public BACnetNetworkLayerProtocolMessage {
public:
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override { networkNumbers_.clear(); }

    // One element "NetworkNumbers" with the attribute "count" and a child
    // "NetworkNumber" per entry.
    bool GetElements(RenderableElementList& elements) const override;

    bool AddNetworkNumber(std::uint16_t networkNumber);
    // Appends every entry.
    bool AddNetworkNumbers(const std::vector<std::uint16_t>& networkNumbers);
    std::size_t GetCount() const { return networkNumbers_.size(); }
    // False when the index is out of range or `networkNumber` is null.
    bool GetNetworkNumber(std::size_t index, std::uint16_t* networkNumber) const;
    const std::vector<std::uint16_t>& GetNetworkNumbers() const { return networkNumbers_; }

protected:
    // `logScope` is the class's log scope, under which the lines are logged;
    // `emptyMeansAll` is whether an empty list is a legal body (it then means
    // every network).
    BACnetNetworkNumberListMessage(const char* logScope, bool emptyMeansAll)
        : logScope_(logScope), emptyMeansAll_(emptyMeansAll) {}

private:
    const char* logScope_;
    bool emptyMeansAll_;
    std::vector<std::uint16_t> networkNumbers_;
};

// I-Am-Router-To-Network (0x01): the networks a router reaches; at least one.
class BACnetIAmRouterToNetwork
    : public BACnetValue<BACnetIAmRouterToNetwork, BACnetNetworkMessageType::kIAmRouterToNetwork,
                         BACnetNetworkNumberListMessage> {
    BACNET_LOG_CLASS(BACnetIAmRouterToNetwork)
public:
    BACnetIAmRouterToNetwork() : BACnetValue(kLogScope, false) {}
    // A null pointer with a count above 0 is logged and leaves the list empty.
    BACnetIAmRouterToNetwork(const std::uint16_t* networkNumbers, std::uint16_t count);

    std::string GetName() const override { return "IAmRouterToNetwork"; }
};

// Router-Busy-To-Network (0x04): the networks a router stops accepting
// traffic for; an empty list means all of them.
class BACnetRouterBusyToNetwork
    : public BACnetValue<BACnetRouterBusyToNetwork, BACnetNetworkMessageType::kRouterBusyToNetwork,
                         BACnetNetworkNumberListMessage> {
    BACNET_LOG_CLASS(BACnetRouterBusyToNetwork)
public:
    BACnetRouterBusyToNetwork() : BACnetValue(kLogScope, true) {}
    explicit BACnetRouterBusyToNetwork(const std::vector<std::uint16_t>& networkNumbers);

    std::string GetName() const override { return "RouterBusyToNetwork"; }
};

// Router-Available-To-Network (0x05): the networks a router accepts traffic
// for again; an empty list means all of them.
class BACnetRouterAvailableToNetwork
    : public BACnetValue<BACnetRouterAvailableToNetwork, BACnetNetworkMessageType::kRouterAvailableToNetwork,
                         BACnetNetworkNumberListMessage> {
    BACNET_LOG_CLASS(BACnetRouterAvailableToNetwork)
public:
    BACnetRouterAvailableToNetwork() : BACnetValue(kLogScope, true) {}
    explicit BACnetRouterAvailableToNetwork(const std::vector<std::uint16_t>& networkNumbers);

    std::string GetName() const override { return "RouterAvailableToNetwork"; }
};

}  // namespace ZyrBACnetStack
