/*
 * Copies a peer's VMAC and UUID as raw octets; the text methods give an empty string until `known`
 * is set.
 */
#include "hub/transport/ScDeviceIds.h"

#include <algorithm>

#include "hub/transport/BvlcScPeek.h"

namespace ZyrSc {

// Reads 22 octets, 6 then 16, so the caller checks the length first.
ScDeviceIds ScDeviceIds::FromConnectPayload(const std::uint8_t* octets) {
    ScDeviceIds ids;
    std::copy_n(octets, kVmacLength, ids.vmac.begin());
    std::copy_n(octets + kVmacLength, kUuidLength, ids.uuid.begin());
    ids.known = true;
    return ids;
}

std::string ScDeviceIds::VmacText() const {
    return known ? HexOctets(vmac.data(), vmac.size(), ":") : std::string();
}

std::string ScDeviceIds::UuidText() const {
    return known ? FormatUuid(uuid.data()) : std::string();
}

}  // namespace ZyrSc
