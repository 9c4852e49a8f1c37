#pragma once

#include "platform/NetworkAdapters.h"

namespace ZyrCommon {

// The first usable IPv4 address of the computer and its mask: the first
// address of an adapter that is up that is neither 0.0.0.0 nor in 127/8.
// False when there is none.
bool GetLocalIPv4(ZyrPlatform::NetworkAdapters& adapters, ZyrPlatform::Ipv4Octets& address,
                  ZyrPlatform::Ipv4Octets& mask);

}  // namespace ZyrCommon
