/*
 * Lists the IPv4 addresses of the network interfaces, loopback left out, by copying entries from
 * the list getifaddrs allocates before freeing it. An interface with two IPv4 addresses gives two
 * records, and a failed query gives an empty list.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

#include "platform/NetworkAdapters.h"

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

class PosixNetworkAdapters final : public NetworkAdapters {
public:
    std::vector<AdapterAddress> ListIPv4() override {
        std::vector<AdapterAddress> list;
        ifaddrs* first = nullptr;
        if (getifaddrs(&first) != 0) {
            return list;
        }
        for (const ifaddrs* entry = first; entry != nullptr; entry = entry->ifa_next) {
            if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
                (entry->ifa_flags & IFF_LOOPBACK) != 0) {
                continue;
            }
            AdapterAddress record;
            record.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
            record.address = OctetsOf(entry->ifa_addr);
            record.mask = OctetsOf(entry->ifa_netmask);
            // Interfaces that are down stay in the list, marked by this flag.
            record.up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
            list.push_back(std::move(record));
        }
        freeifaddrs(first);
        return list;
    }
};

}  // namespace

NetworkAdapters& ProcessNetworkAdapters() {
    static PosixNetworkAdapters adapters;
    return adapters;
}

}  // namespace ZyrPlatform
