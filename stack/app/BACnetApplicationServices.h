#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetAppDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetPDU;
class BACnetPacket;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The services the application layer dispatches to, as the application
// entry and the responding state machine of one stack instance call them:
// the dispatch of a received APDU to its service, the error answer to a
// request, a device's unsigned property and the largest APDU an answer may
// use. Every device passed is one the instance's application database
// handed out. The service layer implements it
// (BACnetApplicationServicesBinding); the stack instance hands it to its
// data link layer, which hands it on.
class BACnetApplicationServices {
public:
    // What answers where none is handed in yet: every call refused (logged).
    static const BACnetApplicationServices& Refusing();

    virtual void ProcessMessage(BACnetStackCallbackTable* callbacks, BACnetAppDevice* device,
                                BACnetPacket* incomingPacket, BACnetDataLink* dataLink,
                                BACnetNetworkParameters* networkParameters, BACnetPacket* outgoingPacket) const = 0;
    // A new answer the caller owns; null when none can be made.
    virtual BACnetPDU* CreateErrorPDU(const BACnetStackErrorContainer* errorContainer, std::uint32_t serviceChoice,
                                      std::uint8_t invokeId) const = 0;
    virtual bool GetPropertyUInt(BACnetStackCallbackTable* callbacks, BACnetAppDevice* device,
                                 std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                 std::uint32_t* value) const = 0;
    virtual std::uint32_t GetMaxAPDULength(BACnetAppDevice* device, BACnetStackCallbackTable* callbacks,
                                           std::uint8_t networkType, std::uint8_t peerMaxApduCode) const = 0;

protected:
    BACnetApplicationServices() = default;
    BACnetApplicationServices(const BACnetApplicationServices&) = default;
    BACnetApplicationServices& operator=(const BACnetApplicationServices&) = default;
    ~BACnetApplicationServices() = default;
};

}  // namespace ZyrBACnetStack
