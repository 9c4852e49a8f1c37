#pragma once

#include <cstdint>

#include "stack/encoding/BACnetValueNameMap.h"

namespace ZyrBACnetStack {

// The service choices, one constant for each row of BACnetServiceNames.def:
// BACnetConfirmedServiceChoice::kReadProperty, BACnetUnconfirmedServiceChoice::kWhoIs.
#define BACNET_NAME_MAP_TABLE "stack/enums/BACnetServiceNames.def"
#include "stack/encoding/BACnetNameMapConstants.h"

// Names of the confirmed service choices (BACnetConfirmedServiceChoice): the
// shared map, and its builder.
const BACnetValueNameMap& ConfirmedServiceNames();
BACnetValueNameMap& ConfirmedServiceNames(BACnetValueNameMap& map);

// Names of the unconfirmed service choices (BACnetUnconfirmedServiceChoice):
// the shared map, and its builder.
const BACnetValueNameMap& UnconfirmedServiceNames();
BACnetValueNameMap& UnconfirmedServiceNames(BACnetValueNameMap& map);

}  // namespace ZyrBACnetStack
