#pragma once

namespace ZyrBACnetStack {

class BACnetNetworkDevice;
class BACnetPDU;
struct BACnetStackCallbackTable;

// Where a BACnet/IP data link gets the I-Am it sends for its device as a
// foreign device: the device's I-Am, made by the layer that knows the
// device's properties and handed to the data links of a stack instance.
class BACnetIAmSource {
public:
    virtual ~BACnetIAmSource() = default;

    // A new I-Am of `device`, owned by the caller; null when it cannot be
    // made.
    virtual BACnetPDU* MakeIAm(BACnetStackCallbackTable* callbacks, BACnetNetworkDevice& device) const = 0;

protected:
    BACnetIAmSource() = default;
    BACnetIAmSource(const BACnetIAmSource&) = default;
    BACnetIAmSource& operator=(const BACnetIAmSource&) = default;
};

}  // namespace ZyrBACnetStack
