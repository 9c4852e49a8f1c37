#include "stack/network/BACnetDeviceCommunicationGate.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetNetworkDevice.h"
#include "stack/network/BACnetPDU.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetStackClock.h"

namespace ZyrBACnetStack {

namespace {

// Enables the device again when its disabled state has an end time that the
// host's clock has reached; whether it did.
bool ReenableAtEndTime(BACnetNetworkDevice& device, const BACnetStackCallbackTable* callbacks) {
    const std::uint64_t endTime = device.GetDeviceCommunicationControlEndTime();
    if (endTime > 0 && BACnetStackClock::HasMonotonicTime(callbacks) &&
        BACnetStackClock::MonotonicSeconds(callbacks) >= endTime) {
        device.SetDeviceCommunicationControl(BACnetEnableDisable::kEnable, 0);
        return true;
    }
    return false;
}

}  // namespace

bool BACnetDeviceCommunicationGate::AllowsReceive(BACnetNetworkDevice* device,
                                                  const BACnetStackCallbackTable* callbacks,
                                                  const BACnetPacket& packet) {
    if (device == nullptr || !device->IsDeviceCommunicationDisabled() || ReenableAtEndTime(*device, callbacks)) {
        return true;
    }
    std::uint8_t choice = 0;
    return packet.GetAPDU() != nullptr && packet.GetAPDU()->GetConfirmedServiceChoice(&choice) &&
           (choice == BACnetConfirmedServiceChoice::kDeviceCommunicationControl ||
            choice == BACnetConfirmedServiceChoice::kReinitializeDevice);
}

bool BACnetDeviceCommunicationGate::AllowsSend(BACnetNetworkDevice* device, const BACnetStackCallbackTable* callbacks,
                                               const BACnetPacket& packet, BACnetLogSite site) {
    // A device whose communication is disabled altogether may not initiate
    // either: it answers only the requests that control it.
    if (device == nullptr ||
        (!device->IsDeviceCommunicationInitiationDisabled() && !device->IsDeviceCommunicationDisabled())) {
        return true;
    }
    if (ReenableAtEndTime(*device, callbacks)) {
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
