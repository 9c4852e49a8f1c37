/*
 * Runs the periodic pass over the main device's COV subscriptions and reports whether their count
 * changed; with no main device it does nothing and returns false.
 */
#include "stack/app/BACnetInterface.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/objects/BACnetStackActiveCOVSubscriptions.h"

namespace ZyrBACnetStack {

bool BACnetInterface::LoopMainDeviceCOV(std::uint64_t now) {
    BACnetDBDevice* device = database_.GetMainDevice();
    if (device == nullptr) {
        return false;
    }
    BACnetStackActiveCOVSubscriptions& store = device->GetActiveCOVSubscriptions();
    const std::uint64_t before = store.GetCount();
    store.Loop(now);
    return store.GetCount() != before;
}

}  // namespace ZyrBACnetStack
