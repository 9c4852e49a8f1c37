// BACnetDBDevice: the Binary Lighting Output objects.

#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/objects/BACnetStackBinaryLightingOutput.h"

#include <cstdint>

namespace ZyrBACnetStack {

BACnetStackBinaryLightingOutput* BACnetDBDevice::GetBinaryLightingOutput(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackBinaryLightingOutput*>(
        GetObjectState(MakeObjectIdentifier(BACnetObjectType::kBinaryLightingOutput, instance)));
}

void BACnetDBDevice::CreateBinaryLightingOutputState(std::uint32_t /*objectIdentifier*/) {}

void BACnetDBDevice::StepBinaryLightingOutput(std::uint32_t /*objectIdentifier*/, BACnetStackObjectState* /*state*/,
                                              const LoopPass& /*pass*/) {}

}  // namespace ZyrBACnetStack
