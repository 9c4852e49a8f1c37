#pragma once

#include "stack/app/BACnetApplicationServices.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The business logic (BACnetBusinessLogic) as the application layer of a
// stack instance reaches it: each call is the operation of the same name,
// on the device of the database the application layer handed up.
class BACnetApplicationServicesBinding final : public BACnetApplicationServices {
public:
    constexpr BACnetApplicationServicesBinding() = default;

    void ProcessMessage(BACnetStackCallbackTable* callbacks, BACnetAppDevice* device, BACnetPacket* incomingPacket,
                        BACnetDataLink* dataLink, BACnetNetworkParameters* networkParameters,
                        BACnetPacket* outgoingPacket) const override;
    BACnetPDU* CreateErrorPDU(const BACnetStackErrorContainer* errorContainer, std::uint32_t serviceChoice,
                              std::uint8_t invokeId) const override;
    bool GetPropertyUInt(BACnetStackCallbackTable* callbacks, BACnetAppDevice* device, std::uint32_t objectIdentifier,
                         std::uint32_t propertyIdentifier, std::uint32_t* value) const override;
    std::uint32_t GetMaxAPDULength(BACnetAppDevice* device, BACnetStackCallbackTable* callbacks,
                                   std::uint8_t networkType, std::uint8_t peerMaxApduCode) const override;
};

}  // namespace ZyrBACnetStack
