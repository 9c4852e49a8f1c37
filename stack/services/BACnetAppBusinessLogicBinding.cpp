#include "stack/services/BACnetAppBusinessLogicBinding.h"

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/services/BACnetBusinessLogic.h"

namespace ZyrBACnetStack {

namespace {

constinit const BACnetAppBusinessLogicBinding binding;

// The stack is linked whole, so a program that links it has the binding
// registered before its first frame, with or without the stack's interface.
[[maybe_unused]] const bool registeredAtLoad = BACnetAppBusinessLogicBinding::Register();

}  // namespace

bool BACnetAppBusinessLogicBinding::Register() {
    static const bool registered = BACnetAppBusinessLogic::Register(&binding);
    return registered;
}

void BACnetAppBusinessLogicBinding::ProcessMessage(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                   BACnetPacket* incomingPacket, BACnetDataLink* dataLink,
                                                   BACnetNetworkParameters* networkParameters,
                                                   BACnetPacket* outgoingPacket) const {
    BACnetBusinessLogic::ProcessMessage(callbacks, device, incomingPacket, dataLink, networkParameters, outgoingPacket);
}

BACnetPDU* BACnetAppBusinessLogicBinding::CreateErrorPDU(const BACnetStackErrorContainer* errorContainer,
                                                         std::uint32_t serviceChoice, std::uint8_t invokeId) const {
    return BACnetBusinessLogic::CreateErrorPDU(errorContainer, serviceChoice, invokeId);
}

bool BACnetAppBusinessLogicBinding::GetPropertyUInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                    std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                    std::uint32_t* value) const {
    return BACnetBusinessLogic::GetPropertyUInt(callbacks, device, objectIdentifier, propertyIdentifier, value);
}

std::uint32_t BACnetAppBusinessLogicBinding::GetMaxAPDULength(BACnetDBDevice* device,
                                                              BACnetStackCallbackTable* callbacks,
                                                              std::uint8_t networkType,
                                                              std::uint8_t peerMaxApduCode) const {
    return BACnetBusinessLogic::GetMaxAPDULength(device, callbacks, networkType, peerMaxApduCode);
}

BACnetAppDevice* BACnetAppBusinessLogicBinding::AppDevice(BACnetDBDevice* device) const {
    return device;
}

BACnetAppDatabase* BACnetAppBusinessLogicBinding::AppDatabase(BACnetDatabase* database) const {
    return database;
}

BACnetDBDevice* BACnetAppBusinessLogicBinding::DBDevice(BACnetNetworkDevice* device) const {
    return static_cast<BACnetDBDevice*>(device);
}

}  // namespace ZyrBACnetStack
