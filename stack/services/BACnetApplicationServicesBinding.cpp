#include "stack/services/BACnetApplicationServicesBinding.h"

#include "stack/db/BACnetDBDevice.h"
#include "stack/services/BACnetBusinessLogic.h"

namespace ZyrBACnetStack {

void BACnetApplicationServicesBinding::ProcessMessage(BACnetStackCallbackTable* callbacks, BACnetAppDevice* device,
                                                      BACnetPacket* incomingPacket, BACnetDataLink* dataLink,
                                                      BACnetNetworkParameters* networkParameters,
                                                      BACnetPacket* outgoingPacket) const {
    BACnetBusinessLogic::ProcessMessage(callbacks, BACnetDBDevice::Of(device), incomingPacket, dataLink,
                                        networkParameters, outgoingPacket);
}

BACnetPDU* BACnetApplicationServicesBinding::CreateErrorPDU(const BACnetStackErrorContainer* errorContainer,
                                                            std::uint32_t serviceChoice, std::uint8_t invokeId) const {
    return BACnetBusinessLogic::CreateErrorPDU(errorContainer, serviceChoice, invokeId);
}

bool BACnetApplicationServicesBinding::GetPropertyUInt(BACnetStackCallbackTable* callbacks, BACnetAppDevice* device,
                                                       std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                       std::uint32_t* value) const {
    return BACnetBusinessLogic::GetPropertyUInt(callbacks, BACnetDBDevice::Of(device), objectIdentifier,
                                                propertyIdentifier, value);
}

std::uint32_t BACnetApplicationServicesBinding::GetMaxAPDULength(BACnetAppDevice* device,
                                                                 BACnetStackCallbackTable* callbacks,
                                                                 std::uint8_t networkType,
                                                                 std::uint8_t peerMaxApduCode) const {
    return BACnetBusinessLogic::GetMaxAPDULength(BACnetDBDevice::Of(device), callbacks, networkType, peerMaxApduCode);
}

}  // namespace ZyrBACnetStack
