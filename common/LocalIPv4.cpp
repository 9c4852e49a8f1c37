/*
 * Picks the computer's address by taking the first suitable one in the order the adapters are
 * listed.
 */
#include "common/LocalIPv4.h"

namespace ZyrCommon {

namespace {

constexpr std::uint8_t kLoopbackFirstOctet = 127;

}  // namespace

bool GetLocalIPv4(ZyrPlatform::NetworkAdapters& adapters, ZyrPlatform::Ipv4Octets& address,
                  ZyrPlatform::Ipv4Octets& mask) {
    for (const ZyrPlatform::AdapterAddress& adapter : adapters.ListIPv4()) {
        if (!adapter.up || adapter.address == ZyrPlatform::Ipv4Octets{} ||
            adapter.address[0] == kLoopbackFirstOctet) {
            continue;
        }
        address = adapter.address;
        mask = adapter.mask;
        return true;
    }
    // The caller's address and mask are still as they were passed in.
    return false;
}

}  // namespace ZyrCommon
