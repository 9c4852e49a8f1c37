/*
 * Runs the alarm and event check again for objects that devices have queued, and answers whether
 * one of those checks returned true. One pass walks every device and names Reliability as the
 * changed property; the other takes the main device alone and names the property monitored for the
 * object's type.
 */
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackCOVSubscription.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/services/BACnetBusinessLogic.h"

#include <cstddef>
#include <cstdint>
#include <set>

namespace ZyrBACnetStack {

bool BACnetInterface::EvaluatePendingReliability() {
    bool sent = false;
    for (std::size_t index = 0; index < database_.GetDeviceCount(); ++index) {
        BACnetDBDevice* device = database_.GetDeviceByIndex(index);
        if (device == nullptr) {
            continue;
        }
        // An object deleted since it was queued has no record any more and
        // is passed over by the check.
        for (const std::uint32_t objectIdentifier : device->TakePendingReliabilityQueue()) {
            // The call stands left of the || so that it runs even when sent is already true;
            // swapped, the first success would skip the remaining objects.
            sent = BACnetBusinessLogic::CheckForAlarmsAndEvents(&callbacks_, device, &dataLinkLayer_, objectIdentifier,
                                                                BACnetPropertyIdentifier::kReliability) ||
                   sent;
        }
    }
    return sent;
}

bool BACnetInterface::EvaluatePendingAlarmsAndEvents() {
    BACnetDBDevice* device = database_.GetMainDevice();
    if (device == nullptr) {
        return false;
    }
    const auto& pending = device->GetAlarmAndEventPendingQueue();
    bool sent = false;
    // The body advances the iterator itself, before the check, so the continue below cannot loop
    // on the same entry.
    for (auto entry = pending.begin(); entry != pending.end();) {
        // The check may drop the entry it is given.
        const std::uint32_t objectIdentifier = (entry++)->first;
        const std::int32_t monitored =
            GetMonitoredPropertyForObjectType(BACnetObjectIdentifier(objectIdentifier).GetObjectType());
        // A negative result means no property to check for this type; the loop leaves the entry
        // queued.
        if (monitored < 0) {
            continue;
        }
        sent = BACnetBusinessLogic::CheckForAlarmsAndEvents(&callbacks_, device, &dataLinkLayer_, objectIdentifier,
                                                            static_cast<std::uint32_t>(monitored)) ||
               sent;
    }
    return sent;
}

}  // namespace ZyrBACnetStack
