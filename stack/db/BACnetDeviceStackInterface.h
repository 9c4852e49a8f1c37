#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetConfirmedServiceRequest;
class BACnetDataLinkLayer;
class BACnetDatabase;
class BACnetNetworkLayer;
struct BACnetClientPeer;
struct BACnetStackCallbackTable;

// The stack a device belongs to, as the device and the code working on it
// reach it: the host's callback table, the layers, and the follow-ups of a
// changed value or a moved device. BACnetInterface implements it and hands
// itself to its device (BACnetDBDevice::SetStackInterface).
class BACnetDeviceStackInterface {
public:
    // A stored or host-supplied value changed: the database revision, COV,
    // trend logs and alarms that follow it.
    virtual bool UpdateValue(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                             std::uint32_t propertyIdentifier) = 0;
    // A written Object_Identifier moved the device: the database, and the
    // data links bound to it.
    virtual bool UpdateDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance) = 0;
    virtual void UpdateDeviceInstanceInDataLinks(std::uint32_t oldInstance, std::uint32_t newInstance) = 0;
    // Sends the stack's own confirmed request to `peer`; the request's
    // ownership passes as BACnetInterface::SendConfirmedRequest states.
    virtual bool SendConfirmedRequest(std::uint8_t* invokeId, BACnetConfirmedServiceRequest** request,
                                      const BACnetClientPeer& peer, bool destinationAcceptsSegmentedRequests,
                                      std::uint8_t destinationMaxSegments) = 0;

    virtual BACnetStackCallbackTable* GetCallbacks() = 0;
    virtual BACnetDatabase* GetDatabase() = 0;
    virtual BACnetDataLinkLayer* GetDataLinkLayer() = 0;
    virtual BACnetNetworkLayer* GetNetworkLayer() = 0;

protected:
    BACnetDeviceStackInterface() = default;
    BACnetDeviceStackInterface(const BACnetDeviceStackInterface&) = default;
    BACnetDeviceStackInterface& operator=(const BACnetDeviceStackInterface&) = default;
    ~BACnetDeviceStackInterface() = default;
};

}  // namespace ZyrBACnetStack
