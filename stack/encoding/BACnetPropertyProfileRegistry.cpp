#include "stack/encoding/BACnetPropertyProfileRegistry.h"

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

namespace {

// Constant-initialised, so it is empty before the registration runs, whatever
// the order in which the program's globals are constructed.
constinit BACnetPropertyProfileRegistry::Lookup registeredLookup = nullptr;

}  // namespace

bool BACnetPropertyProfileRegistry::Register(Lookup lookup) {
    if (lookup == nullptr) {
        BACNET_LOG_ERROR("no property profile lookup given");
        return false;
    }
    if (registeredLookup != nullptr && registeredLookup != lookup) {
        BACNET_LOG_ERROR("another property profile lookup is registered already");
        return false;
    }
    registeredLookup = lookup;
    return true;
}

bool BACnetPropertyProfileRegistry::Find(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                         BACnetPropertyValueProfile& profile) {
    profile = BACnetPropertyValueProfile();
    if (registeredLookup == nullptr || !registeredLookup(objectType, propertyIdentifier, profile)) {
        profile = BACnetPropertyValueProfile();
        return false;
    }
    return true;
}

}  // namespace ZyrBACnetStack
