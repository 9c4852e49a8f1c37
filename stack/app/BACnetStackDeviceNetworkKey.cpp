#include "stack/app/BACnetStackDeviceNetworkKey.h"

#include "stack/network/BACnetNetworkParameters.h"

namespace ZyrBACnetStack {

BACnetStackDeviceNetworkKey::BACnetStackDeviceNetworkKey(std::uint32_t deviceInstance,
                                                         const BACnetNetworkParameters* networkParameters)
    : BACnetStackNetworkKey(networkParameters == nullptr ? nullptr : networkParameters->GetConnectionString(),
                            networkParameters == nullptr ? 0 : networkParameters->GetConnectionStringLength(),
                            networkParameters == nullptr ? 0 : networkParameters->GetNetworkType(),
                            networkParameters == nullptr ? 0 : networkParameters->GetSourceNetwork(),
                            networkParameters == nullptr ? nullptr : networkParameters->GetSourceAddress(),
                            networkParameters == nullptr ? 0 : networkParameters->GetSourceAddressLength()),
      deviceInstance_(deviceInstance) {}

void BACnetStackDeviceNetworkKey::Reset() {
    BACnetStackNetworkKey::Reset();
    deviceInstance_ = 0;
}

bool BACnetStackDeviceNetworkKey::operator<(const BACnetStackDeviceNetworkKey& other) const {
    if (deviceInstance_ != other.deviceInstance_) {
        return deviceInstance_ < other.deviceInstance_;
    }
    return BACnetStackNetworkKey::operator<(other);
}

}  // namespace ZyrBACnetStack
