// Winsock's headers before IP Helper's, which use their types.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>

#include <cstring>
#include <vector>

#include "platform/NetworkAdapters.h"
#include "platform/windows/WideText.h"

namespace ZyrPlatform {
namespace {

Ipv4Octets OctetsOf(const sockaddr* address) {
    Ipv4Octets octets{};
    if (address != nullptr && address->sa_family == AF_INET) {
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
        std::memcpy(octets.data(), &ipv4->sin_addr.s_addr, octets.size());
    }
    return octets;
}

Ipv4Octets MaskOf(std::uint8_t prefixLength) {
    ULONG mask = 0;
    ConvertLengthToIpv4Mask(prefixLength > 32 ? 32 : prefixLength, &mask);
    Ipv4Octets octets{};
    std::memcpy(octets.data(), &mask, octets.size());
    return octets;
}

// The IPv4 unicast addresses of every adapter but the loopback (IP Helper's
// GetAdaptersAddresses), named as the network settings show them.
class IpHelperNetworkAdapters final : public NetworkAdapters {
public:
    std::vector<AdapterAddress> ListIPv4() override {
        std::vector<AdapterAddress> list;
        constexpr ULONG kFlags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
        ULONG size = 16384;
        std::vector<unsigned char> buffer;
        ULONG result = ERROR_BUFFER_OVERFLOW;
        // The list may grow between the two calls: a few tries.
        for (int tries = 0; tries < 4 && result == ERROR_BUFFER_OVERFLOW; ++tries) {
            buffer.assign(size, 0);
            result = GetAdaptersAddresses(AF_INET, kFlags, nullptr,
                                          reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
        }
        if (result != NO_ERROR) {
            return list;
        }
        for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
             adapter = adapter->Next) {
            if (adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) {
                continue;
            }
            for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter->FirstUnicastAddress; unicast != nullptr;
                 unicast = unicast->Next) {
                const sockaddr* address = unicast->Address.lpSockaddr;
                if (address == nullptr || address->sa_family != AF_INET) {
                    continue;
                }
                AdapterAddress record;
                record.name = adapter->FriendlyName != nullptr ? Utf8Text(adapter->FriendlyName) : "";
                record.description = adapter->Description != nullptr ? Utf8Text(adapter->Description) : "";
                record.address = OctetsOf(address);
                record.mask = MaskOf(unicast->OnLinkPrefixLength);
                record.up = adapter->OperStatus == IfOperStatusUp;
                list.push_back(std::move(record));
            }
        }
        return list;
    }
};

}  // namespace

NetworkAdapters& ProcessNetworkAdapters() {
    static IpHelperNetworkAdapters adapters;
    return adapters;
}

}  // namespace ZyrPlatform
