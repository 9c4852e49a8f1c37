/*
 * Runs one pass over the main device's change-of-value subscriptions and reports whether it did
 * any work.
 */
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackActiveCOVSubscriptions.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/services/BACnetBusinessLogic.h"

namespace ZyrBACnetStack {

bool BACnetInterface::LoopMainDeviceCOV(std::uint64_t now) {
    BACnetDBDevice* device = database_.GetMainDevice();
    if (device == nullptr) {
        return false;
    }
    BACnetStackActiveCOVSubscriptions& store = device->GetActiveCOVSubscriptions();
    const std::uint64_t before = store.GetCount();
    store.Loop(now);
    // Only a changed count shows as work here: 3 before and 2 after gives true.
    bool worked = store.GetCount() != before;
    if (device->IsConfirmedServiceSupported(BACnetConfirmedServiceChoice::kSubscribeCovPropertyMultiple)) {
        // Stands left of || so that it runs even when worked is already true.
        worked = BACnetBusinessLogic::LoopCOVMultipleSubscriptions(&callbacks_, device, &dataLinkLayer_, now) || worked;
    }
    return worked;
}

}  // namespace ZyrBACnetStack
