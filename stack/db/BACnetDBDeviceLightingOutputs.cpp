// BACnetDBDevice: the Lighting Output objects.

#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/objects/BACnetStackLightingOutput.h"

#include <cstdint>

namespace ZyrBACnetStack {

BACnetStackLightingOutput* BACnetDBDevice::GetLightingOutput(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackLightingOutput*>(
        GetObjectState(MakeObjectIdentifier(BACnetObjectType::kLightingOutput, instance)));
}

void BACnetDBDevice::CreateLightingOutputState(std::uint32_t /*objectIdentifier*/) {}

void BACnetDBDevice::StepLightingOutput(std::uint32_t /*objectIdentifier*/, BACnetStackObjectState* /*state*/,
                                        const LoopPass& /*pass*/) {}

}  // namespace ZyrBACnetStack
