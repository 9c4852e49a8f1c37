#pragma once

#include "stack/db/BACnetDBDevice.h"

#include <type_traits>
#include <utility>

namespace ZyrBACnetStack {

// The members of BACnetDBDevice that its part files in objects/, events/
// and services/ define and that the device's generic part files call: one
// entry per row of BACnetDBDeviceHooks.def. The stack's initialisation fills
// it through BACnetDBDevice::RegisterObjectHooks, RegisterEventHooks and
// RegisterServiceHooks; an entry nobody registered is null, and a call of it
// does nothing (and answers the result's empty value).
class BACnetDBDeviceHooks {
public:
#define BACNET_DEVICE_HOOK(member) decltype(&BACnetDBDevice::member) member = nullptr;
#define BACNET_OBJECTS_HOOK BACNET_DEVICE_HOOK
#define BACNET_EVENTS_HOOK BACNET_DEVICE_HOOK
#define BACNET_SERVICES_HOOK BACNET_DEVICE_HOOK
#include "stack/db/BACnetDBDeviceHooks.def"
#undef BACNET_SERVICES_HOOK
#undef BACNET_EVENTS_HOOK
#undef BACNET_OBJECTS_HOOK
#undef BACNET_DEVICE_HOOK

    // The table the device calls through.
    static const BACnetDBDeviceHooks& Get();
    // The same table, for the registrations at the stack's initialisation.
    static BACnetDBDeviceHooks& ToRegister();

    // The member in `entry` of the table, run on `device` with `arguments`;
    // without a registered member, nothing runs and the result is its
    // type's empty value.
    template <typename Entry, typename Device, typename... Arguments>
    static auto Call(Entry BACnetDBDeviceHooks::*entry, Device* device, Arguments&&... arguments) {
        const Entry member = Get().*entry;
        using Result = decltype((device->*member)(std::forward<Arguments>(arguments)...));
        if (member == nullptr) {
            if constexpr (std::is_void_v<Result>) {
                return;
            } else {
                return Result{};
            }
        }
        return (device->*member)(std::forward<Arguments>(arguments)...);
    }
};

}  // namespace ZyrBACnetStack
