#pragma once

#include "stack/datatypes/BACnetAddress.h"

namespace ZyrBACnetStack {

// BACnetValueSource: where a written value came from, a CHOICE of none [0],
// object [1] or address [2]. It holds the address arm, the requester a write
// received from the network came from; a new one names no source.
class BACnetValueSource {
public:
    BACnetValueSource() = default;

    // Selects the address arm; false, naming no source, for an address that
    // is not valid.
    bool SetAddress(const BACnetAddress& address);

    bool IsAddress() const { return isAddress_; }
    const BACnetAddress& GetAddress() const { return address_; }

private:
    bool isAddress_ = false;
    BACnetAddress address_;
};

}  // namespace ZyrBACnetStack
