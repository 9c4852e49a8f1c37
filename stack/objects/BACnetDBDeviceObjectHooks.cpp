// BACnetDBDevice: the entries of BACnetDBDeviceHooks whose members the part
// files of this folder define.

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBDeviceHooks.h"

namespace ZyrBACnetStack {

void BACnetDBDevice::RegisterObjectHooks(BACnetDBDeviceHooks& hooks) {
#define BACNET_OBJECTS_HOOK(member) hooks.member = &BACnetDBDevice::member;
#define BACNET_EVENTS_HOOK(member)
#define BACNET_SERVICES_HOOK(member)
#include "stack/db/BACnetDBDeviceHooks.def"
#undef BACNET_SERVICES_HOOK
#undef BACNET_OBJECTS_HOOK
#undef BACNET_EVENTS_HOOK
}

}  // namespace ZyrBACnetStack
