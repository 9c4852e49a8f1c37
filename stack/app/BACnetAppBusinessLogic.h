#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetAppDatabase;
class BACnetAppDevice;
class BACnetDBDevice;
class BACnetDataLink;
class BACnetDatabase;
class BACnetNetworkDevice;
class BACnetNetworkParameters;
class BACnetPDU;
class BACnetPacket;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The business logic as the data links and the responding state machine see
// it: the dispatch of a received APDU to its service, the error answer to a
// request, a device's unsigned property and the largest APDU an answer may
// use; and the device database's devices and the database itself, which the
// network layer hands on without looking into them, as this layer sees them.
// The service layer implements it (BACnetAppBusinessLogicBinding) and
// registers it once, when the stack is loaded and again from its
// initialisation; each call answers as the business logic's operation of the
// same name does. Until one is registered every call refuses (logged).
class BACnetAppBusinessLogic {
    BACNET_LOG_CLASS(BACnetAppBusinessLogic)
public:
    // Records the business logic. Refused (logged, false) for a missing one
    // and when another one is registered already; the same one again is
    // accepted.
    static bool Register(const BACnetAppBusinessLogic* logic);
    // The registered business logic, or one that refuses every call.
    static const BACnetAppBusinessLogic& Get();

    virtual void ProcessMessage(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                BACnetPacket* incomingPacket, BACnetDataLink* dataLink,
                                BACnetNetworkParameters* networkParameters, BACnetPacket* outgoingPacket) const = 0;
    // A new answer the caller owns; null when none can be made.
    virtual BACnetPDU* CreateErrorPDU(const BACnetStackErrorContainer* errorContainer, std::uint32_t serviceChoice,
                                      std::uint8_t invokeId) const = 0;
    virtual bool GetPropertyUInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                 std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                 std::uint32_t* value) const = 0;
    virtual std::uint32_t GetMaxAPDULength(BACnetDBDevice* device, BACnetStackCallbackTable* callbacks,
                                           std::uint8_t networkType, std::uint8_t peerMaxApduCode) const = 0;
    // The same device and database; null for null.
    virtual BACnetAppDevice* AppDevice(BACnetDBDevice* device) const = 0;
    virtual BACnetAppDatabase* AppDatabase(BACnetDatabase* database) const = 0;
    // The device of the database that a data link hands up as its network
    // device; null for null.
    virtual BACnetDBDevice* DBDevice(BACnetNetworkDevice* device) const = 0;

protected:
    BACnetAppBusinessLogic() = default;
    BACnetAppBusinessLogic(const BACnetAppBusinessLogic&) = default;
    BACnetAppBusinessLogic& operator=(const BACnetAppBusinessLogic&) = default;
    ~BACnetAppBusinessLogic() = default;
};

}  // namespace ZyrBACnetStack
