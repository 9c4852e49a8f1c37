/*
 * Builds a Simple-ACK in a packet suited to the requester's network type and transmits it through
 * the data link's application entry. Missing arguments and failed construction are logged and
 * nothing is sent; the caller gets no result either way.
 */
#include "stack/services/BACnetStackMessageGenerator.h"

#include "stack/app/BACnetApplicationEntry.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/sc/BACnetPacketForNetworkType.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

void BACnetStackMessageGenerator::SendSimpleAck(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                BACnetDataLink* dataLink, std::uint32_t serviceChoice,
                                                std::uint8_t invokeId, BACnetNetworkParameters* networkParameters) {
    const char* missing = callbacks == nullptr           ? "Callback interface does not exist"
                          : dataLink == nullptr          ? "DataLink does not exist"
                          : device == nullptr            ? "Device does not exist"
                          : networkParameters == nullptr ? "Network parameters does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    const std::unique_ptr<BACnetPacket> packet(NewPacketForNetworkType(networkParameters->GetNetworkType()));
    // A missing packet also yields a null `simpleAck`, so the test below stops before it
    // dereferences `packet`. Once inserted, the PDU belongs to the packet.
    auto* simpleAck = packet == nullptr ? nullptr : new (std::nothrow) BACnetSimpleACKPDU(serviceChoice, invokeId);
    if (simpleAck == nullptr || !packet->InsertAPDUAndTakeOwnership(simpleAck)) {
        BACNET_LOG_ERROR("unable to create an outgoing packet");
        return;
    }
    // Without an application entry nothing is sent. The entry gets a plain pointer, as the packet
    // stays owned here and is destroyed on return.
    if (BACnetApplicationEntry* entry = BACnetApplicationEntry::Of(*dataLink)) {
        entry->TransmitOutgoingPacket(*dataLink, device, networkParameters, packet.get(), false);
    }
}

}  // namespace ZyrBACnetStack
