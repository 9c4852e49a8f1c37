#include "stack/services/BACnetEventReportingRecords.h"

#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/events/BACnetStackEventEnrollmentObject.h"

namespace ZyrBACnetStack {

BACnetStackAlarmAndEventObject* BACnetEventReportingRecords::Find(const BACnetDBDevice& device,
                                                                  std::uint32_t objectIdentifier) {
    return BACnetPrimitiveObjectIdentifier::GetObjectType(objectIdentifier) == BACnetObjectType::kEventEnrollment
               ? FindEnrollment(device, objectIdentifier)
               : FindIntrinsic(device, objectIdentifier);
}

BACnetStackAlarmAndEventObject* BACnetEventReportingRecords::FindIntrinsic(const BACnetDBDevice& device,
                                                                           std::uint32_t objectIdentifier) {
    return dynamic_cast<BACnetStackAlarmAndEventObject*>(device.GetAlarmAndEventObject(objectIdentifier));
}

BACnetStackAlarmAndEventObject* BACnetEventReportingRecords::FindEnrollment(const BACnetDBDevice& device,
                                                                            std::uint32_t objectIdentifier) {
    // The enrollment's run-time record is its object state; one kept with
    // the intrinsic-reporting records serves as well.
    auto* enrollment = dynamic_cast<BACnetStackEventEnrollmentObject*>(device.GetObjectState(objectIdentifier));
    if (enrollment == nullptr) {
        enrollment = dynamic_cast<BACnetStackEventEnrollmentObject*>(device.GetAlarmAndEventObject(objectIdentifier));
    }
    return enrollment != nullptr ? &enrollment->GetAlarmAndEventState() : nullptr;
}

}  // namespace ZyrBACnetStack
