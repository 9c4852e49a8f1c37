#include "stack/db/BACnetDBDeviceHooks.h"

namespace ZyrBACnetStack {

namespace {

constinit BACnetDBDeviceHooks hooks;

}  // namespace

const BACnetDBDeviceHooks& BACnetDBDeviceHooks::Get() {
    return hooks;
}

BACnetDBDeviceHooks& BACnetDBDeviceHooks::ToRegister() {
    return hooks;
}

}  // namespace ZyrBACnetStack
