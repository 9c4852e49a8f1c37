#include "stack/app/BACnetDataLink.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/app/BACnetPacket.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/services/BACnetFirstFailedSubscription.h"
#include "stack/services/BACnetStackMessageGenerator.h"
#include "stack/services/BACnetSubscribeCOVPropertyMultipleError.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

// The first of the generator's inputs that is missing, as its log text;
// null when all are there.
const char* MissingInput(const BACnetStackCallbackTable* callbacks, const BACnetDBDevice* device,
                         const BACnetDataLink* dataLink, const BACnetNetworkParameters* networkParameters) {
    return callbacks == nullptr           ? "Callback interface does not exist"
           : dataLink == nullptr          ? "DataLink does not exist"
           : device == nullptr            ? "Device does not exist"
           : networkParameters == nullptr ? "Network parameters does not exist"
                                          : nullptr;
}

// Both forms: the error in an Error PDU for service 30, in a packet of the
// request's network type, through the responding transaction of the
// request so that the transaction ends with it.
void SendErrorPdu(BACnetDBDevice* device, BACnetDataLink* dataLink, std::uint8_t invokeId,
                  const BACnetSubscribeCOVPropertyMultipleError& error, BACnetNetworkParameters* networkParameters,
                  BACnetLogSite site) {
    const std::unique_ptr<BACnetPacket> packet(BACnetPacket::CreateForNetworkType(networkParameters->GetNetworkType()));
    std::unique_ptr<BACnetErrorPDU> pdu(
        packet == nullptr || !error.IsValid() ? nullptr : new (std::nothrow) BACnetErrorPDU(error, invokeId));
    if (pdu == nullptr || !pdu->IsValid()) {
        BACNET_LOG_ERROR_AT(site, "Unable to create an outgoing packet");
        return;
    }
    packet->InsertAPDUAndTakeOwnership(pdu.release());
    dataLink->TransmitOutgoingPacket(device, networkParameters, packet.get(), false);
}

}  // namespace

void BACnetStackMessageGenerator::SendSubscribeCOVPropertyMultipleError(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLink* dataLink, std::uint8_t invokeId,
    std::uint32_t errorClass, std::uint32_t errorCode, BACnetNetworkParameters* networkParameters) {
    if (const char* missing = MissingInput(callbacks, device, dataLink, networkParameters); missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    const BACnetSubscribeCOVPropertyMultipleError error(errorClass, errorCode);
    SendErrorPdu(device, dataLink, invokeId, error, networkParameters, BACNET_LOG_SITE);
}

void BACnetStackMessageGenerator::SendSubscribeCOVPropertyMultipleErrorFirstFailedSubscription(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, BACnetDataLink* dataLink, std::uint8_t invokeId,
    std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool hasArrayIndex,
    std::uint32_t arrayIndex, std::uint32_t errorClass, std::uint32_t errorCode,
    BACnetNetworkParameters* networkParameters) {
    if (const char* missing = MissingInput(callbacks, device, dataLink, networkParameters); missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    const BACnetFirstFailedSubscription failed(BACnetPrimitiveObjectIdentifier(objectType, objectInstance),
                                               BACnetPropertyReference(propertyIdentifier, hasArrayIndex, arrayIndex),
                                               BACnetError(errorClass, errorCode));
    const BACnetSubscribeCOVPropertyMultipleError error(failed);
    SendErrorPdu(device, dataLink, invokeId, error, networkParameters, BACNET_LOG_SITE);
}

}  // namespace ZyrBACnetStack
