// BACnetDBDevice: the Access Credential, Access User, Access Rights, Access
// Zone and Credential Data Input objects.

#include "stack/db/BACnetDBDevice.h"

#include <cstdint>

namespace ZyrBACnetStack {

void BACnetDBDevice::CreateAccessControlState(std::uint32_t /*objectIdentifier*/) {}

void BACnetDBDevice::StepAccessCredential(std::uint32_t /*objectIdentifier*/, BACnetStackObjectState* /*state*/,
                                          const LoopPass& /*pass*/) {}

}  // namespace ZyrBACnetStack
