#pragma once

#include "stack/network/BACnetNetworkDevice.h"

#include <cstdint>

namespace ZyrBACnetStack {

// What the application layer (the data links' transactions and the
// responding state machine) uses of a device beyond the network layer's
// view: its segmentation settings. The device database's device
// (BACnetDBDevice) implements it.
class BACnetAppDevice : public BACnetNetworkDevice {
public:
    // The device a data link hands up as its network device; null for
    // null. Every device the data links of a stack instance hand up is one
    // its application database handed them, so the conversion names that
    // contract rather than checking it.
    static BACnetAppDevice* Of(BACnetNetworkDevice* device) { return static_cast<BACnetAppDevice*>(device); }

    // A BACnetSegmentation value.
    virtual std::uint8_t GetSegmentationSupported() const = 0;
    virtual std::uint32_t GetMaxSegmentsAccepted() const = 0;
    // Milliseconds; 0 when the device has none.
    virtual std::uint32_t GetApduSegmentTimeout() const = 0;
    virtual std::uint8_t GetProposedWindowSize() const = 0;
    virtual std::uint8_t GetActualWindowSize() const = 0;
    virtual std::uint8_t GetMaxSegmentsToSend() const = 0;

protected:
    BACnetAppDevice() = default;
    BACnetAppDevice(const BACnetAppDevice&) = default;
    BACnetAppDevice& operator=(const BACnetAppDevice&) = default;
};

}  // namespace ZyrBACnetStack
