/*
 * Fills the object factory registry with the classes for the stack's datatypes and reports whether
 * the set is complete.
 */
#include "stack/encoding/BACnetObjectFactoryClasses.h"

#include "stack/encoding/BACnetObjectFactoryRegistry.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/network/BACnetRouterEntry.h"
#include "stack/sc/BACnetBDTEntry.h"
#include "stack/sc/BACnetDeviceAddressProxyTableEntry.h"
#include "stack/sc/BACnetFDTEntry.h"
#include "stack/sc/BACnetHealth.h"
#include "stack/sc/BACnetSCDirectConnection.h"
#include "stack/sc/BACnetSCFailedConnectionRequest.h"
#include "stack/sc/BACnetSCHubConnection.h"
#include "stack/sc/BACnetSCHubFunctionConnection.h"
#include "stack/sc/BACnetVMACEntry.h"

namespace ZyrBACnetStack {

bool BACnetObjectFactoryClasses::RegisterAll() {
    // The lambda runs on the first call only; its result is kept, so a failed registration is not
    // tried again.
    static const bool registered = [] {
        bool all = RegisterValueClasses();
// The call stands left of && all, so one refused class does not keep the next ones from being
// registered.
#define BACNET_FACTORY_CLASS(Class, datatype) \
    all = BACnetObjectFactoryRegistry::RegisterClass<Class>(BACnetStackDatatype::datatype) && all;
#include "stack/sc/BACnetSCFactoryClasses.def"
#undef BACNET_FACTORY_CLASS
        if (const unsigned missing = BACnetObjectFactoryRegistry::CountMissing(); missing != 0) {
            BACNET_LOG_ERROR(
                "the object factory lacks the classes of %u datatypes: their values would decode as unknown", missing);
            return false;
        }
        if (!all) {
            BACNET_LOG_ERROR("a class of the object factory was refused");
        }
        return all;
    }();
    return registered;
}

}  // namespace ZyrBACnetStack
