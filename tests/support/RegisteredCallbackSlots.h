#pragma once

#include "stack/api/BACnetStackCallbackTable.h"

namespace ZyrTest {

// What the function API's registration functions do to a callback table, for
// stand-ins of the stack: every slot the API registers and `from` fills is
// stored into `to` (slots `from` leaves null stay as they are) ...
inline void StoreRegisteredSlots(const ZyrBACnetStack::BACnetStackCallbackTable& from,
                                 ZyrBACnetStack::BACnetStackCallbackTable& to) {
#define BACNET_CALLBACK_SLOT(slot, member, type)
#define BACNET_REGISTERED_CALLBACK_SLOT(slot, member, type, registration) \
    if (from.member != nullptr) {                                         \
        to.member = from.member;                                          \
    }
#include "stack/api/BACnetStackCallbackSlots.def"
#undef BACNET_CALLBACK_SLOT
#undef BACNET_REGISTERED_CALLBACK_SLOT
}

// ... or emptied in `to`.
inline void EmptyRegisteredSlots(const ZyrBACnetStack::BACnetStackCallbackTable& from,
                                 ZyrBACnetStack::BACnetStackCallbackTable& to) {
#define BACNET_CALLBACK_SLOT(slot, member, type)
#define BACNET_REGISTERED_CALLBACK_SLOT(slot, member, type, registration) \
    if (from.member != nullptr) {                                         \
        to.member = nullptr;                                              \
    }
#include "stack/api/BACnetStackCallbackSlots.def"
#undef BACNET_CALLBACK_SLOT
#undef BACNET_REGISTERED_CALLBACK_SLOT
}

}  // namespace ZyrTest
