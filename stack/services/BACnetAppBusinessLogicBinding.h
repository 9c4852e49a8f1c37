#pragma once

#include "stack/app/BACnetAppBusinessLogic.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The business logic (BACnetBusinessLogic) as the data links and the
// responding state machine reach it: each call is the operation of the same
// name. Register records it with BACnetAppBusinessLogic; it runs when the
// stack is loaded and from the stack's initialisation.
class BACnetAppBusinessLogicBinding final : public BACnetAppBusinessLogic {
    BACNET_LOG_CLASS(BACnetAppBusinessLogicBinding)
public:
    constexpr BACnetAppBusinessLogicBinding() = default;

    // Registers the one binding; later calls answer as the first did.
    static bool Register();

    void ProcessMessage(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetPacket* incomingPacket,
                        BACnetDataLink* dataLink, BACnetNetworkParameters* networkParameters,
                        BACnetPacket* outgoingPacket) const override;
    BACnetPDU* CreateErrorPDU(const BACnetStackErrorContainer* errorContainer, std::uint32_t serviceChoice,
                              std::uint8_t invokeId) const override;
    bool GetPropertyUInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint32_t objectIdentifier,
                         std::uint32_t propertyIdentifier, std::uint32_t* value) const override;
    std::uint32_t GetMaxAPDULength(BACnetDBDevice* device, BACnetStackCallbackTable* callbacks,
                                   std::uint8_t networkType, std::uint8_t peerMaxApduCode) const override;
    BACnetAppDevice* AppDevice(BACnetDBDevice* device) const override;
    BACnetAppDatabase* AppDatabase(BACnetDatabase* database) const override;
    // Every device a stack instance hands to its data links is one of its
    // database's.
    BACnetDBDevice* DBDevice(BACnetNetworkDevice* device) const override;
};

}  // namespace ZyrBACnetStack
