#pragma once

#include "stack/encoding/BACnetValueNameMap.h"

namespace ZyrBACnetStack {

// Names of the confirmed service choices (BACnetConfirmedServiceChoice): the
// shared map, and its builder.
const BACnetValueNameMap& ConfirmedServiceNames();
BACnetValueNameMap& ConfirmedServiceNames(BACnetValueNameMap& map);

// Names of the unconfirmed service choices (BACnetUnconfirmedServiceChoice):
// the shared map, and its builder.
const BACnetValueNameMap& UnconfirmedServiceNames();
BACnetValueNameMap& UnconfirmedServiceNames(BACnetValueNameMap& map);

}  // namespace ZyrBACnetStack
