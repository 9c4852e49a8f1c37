// BACnetDBDevice: the Channel and Group objects.

#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/objects/BACnetStackChannel.h"

#include <cstdint>

namespace ZyrBACnetStack {

BACnetStackChannel* BACnetDBDevice::GetChannel(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackChannel*>(
        GetObjectState(MakeObjectIdentifier(BACnetObjectType::kChannel, instance)));
}

void BACnetDBDevice::CreateChannelOrGroupState(std::uint32_t /*objectIdentifier*/) {}

}  // namespace ZyrBACnetStack
