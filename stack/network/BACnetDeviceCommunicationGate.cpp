#include "stack/network/BACnetDeviceCommunicationGate.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetPacket.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"

namespace ZyrBACnetStack {

bool BACnetDeviceCommunicationGate::AllowsSend(BACnetDBDevice* device, const BACnetStackCallbackTable* callbacks,
                                               const BACnetPacket& packet, BACnetLogSite site) {
    // A device whose communication is disabled altogether may not initiate
    // either: it answers only the requests that control it.
    if (device == nullptr ||
        (!device->IsDeviceCommunicationInitiationDisabled() && !device->IsDeviceCommunicationDisabled())) {
        return true;
    }
    const std::uint64_t endTime = device->GetDeviceCommunicationControlEndTime();
    if (endTime > 0 && callbacks != nullptr && callbacks->CallbackGetSystemTime != nullptr &&
        callbacks->CallbackGetSystemTime() >= endTime) {
        device->SetDeviceCommunicationControl(BACnetEnableDisable::kEnable, 0);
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
