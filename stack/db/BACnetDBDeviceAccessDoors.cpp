// BACnetDBDevice: the Access Door objects.

#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/objects/BACnetStackAccessDoor.h"

#include <cstdint>

namespace ZyrBACnetStack {

BACnetStackAccessDoor* BACnetDBDevice::GetAccessDoor(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackAccessDoor*>(
        GetObjectState(MakeObjectIdentifier(BACnetObjectType::kAccessDoor, instance)));
}

void BACnetDBDevice::CreateAccessDoorState(std::uint32_t /*objectIdentifier*/) {}

void BACnetDBDevice::StepAccessDoor(std::uint32_t /*objectIdentifier*/, BACnetStackObjectState* /*state*/,
                                    const LoopPass& /*pass*/) {}

}  // namespace ZyrBACnetStack
