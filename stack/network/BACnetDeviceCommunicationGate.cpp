#include "stack/network/BACnetDeviceCommunicationGate.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetPacket.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"

namespace ZyrBACnetStack {

namespace {

// Ends a disabled state whose end time the host's clock has reached; true
// when it did.
bool EndWhenExpired(BACnetDBDevice& device, const BACnetStackCallbackTable* callbacks) {
    const std::uint64_t endTime = device.GetDeviceCommunicationControlEndTime();
    if (endTime > 0 && callbacks != nullptr && callbacks->CallbackGetSystemTime != nullptr &&
        callbacks->CallbackGetSystemTime() >= endTime) {
        device.SetDeviceCommunicationControl(BACnetEnableDisable::kEnable, 0);
        return true;
    }
    return false;
}

}  // namespace

bool BACnetDeviceCommunicationGate::AllowsReceive(BACnetDBDevice* device, const BACnetStackCallbackTable* callbacks,
                                                  const BACnetPacket& packet) {
    if (device == nullptr || !device->IsDeviceCommunicationDisabled() || EndWhenExpired(*device, callbacks)) {
        return true;
    }
    const BACnetConfirmedRequestPDU* request = packet.GetConfirmedRequestPDU();
    if (request == nullptr) {
        return false;
    }
    const std::uint8_t service = request->GetServiceChoice();
    return service == BACnetConfirmedServiceChoice::kDeviceCommunicationControl ||
           service == BACnetConfirmedServiceChoice::kReinitializeDevice;
}

bool BACnetDeviceCommunicationGate::AllowsSend(BACnetDBDevice* device, const BACnetStackCallbackTable* callbacks,
                                               const BACnetPacket& packet, BACnetLogSite site) {
    // A device whose communication is disabled altogether may not initiate
    // either: it answers only the requests that control it.
    if (device == nullptr ||
        (!device->IsDeviceCommunicationInitiationDisabled() && !device->IsDeviceCommunicationDisabled())) {
        return true;
    }
    if (EndWhenExpired(*device, callbacks)) {
        return true;
    }
    if (packet.IsBlockedByDisabledInitiation()) {
        BACNET_LOG_FYI_AT(site,
                          "Device tried to initiate a request when device communication control has disabled "
                          "initiation");
        return false;
    }
    return true;
}

}  // namespace ZyrBACnetStack
