#pragma once

#include "stack/network/BACnetIAmSource.h"

namespace ZyrBACnetStack {

// The I-Am of a device of the database, as the Who-Is processor fills it,
// for the data links that announce their device.
class BACnetIAmMaker final : public BACnetIAmSource {
public:
    // `device` is one of the database's devices, as every device a stack
    // instance hands to its data links is.
    BACnetPDU* MakeIAm(BACnetStackCallbackTable* callbacks, BACnetNetworkDevice& device) const override;
};

}  // namespace ZyrBACnetStack
